/*
 * Registers the component's events and presets with the middleware once; later calls only change
 * the parent group.
 */
#include "engine/audio/AudioGroupComponent.h"

#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"

namespace engine
{

void AudioGroupComponent::Initialise(AudioGroupComponent* parent)
{
    m_parent = parent;
    if (!m_initialised)
    {
        m_initialised = true;
        GetRuntime().GetServer<AudioMiddleware>().LoadGroup(description, clips);
    }
}

} // namespace engine
