#pragma once

#include "engine/core/Template.h"
#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class GameObject;
}

namespace Vantu::UI
{

/// Stands in a scene or template for an instance of another template: at creation it puts an
/// instance of m_prefab in its place (same parent, sibling index, name and local placement) and
/// destroys its own object.
class PrefabPlaceholder : public MonoBehaviour
{
public:
    const engine::Template* m_prefab = nullptr;

protected:
    void OnAwake() override;
    /// Copies the placeholder's placement onto the instance, already under the same parent.
    virtual void CopyPlacement(engine::GameObject& instance);
};

} // namespace Vantu::UI
