/*
 * Ties a renderer's place in the rendering server's draw list to its being enabled or disabled.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"

namespace engine
{

void Renderer::OnEnable()
{
    GetRuntime().GetServer<RenderServer>().AddRenderer(*this);
}

void Renderer::OnDisable()
{
    GetRuntime().GetServer<RenderServer>().RemoveRenderer(*this);
}

} // namespace engine
