#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Keeps UI elements (overlays) glued to named bones of the canvas skeleton on the same object:
/// each late update an overlay takes its bone's position, rotation and scale. An overlay parented
/// elsewhere than the skeleton gets the position converted into its parent's space; rotation and
/// scale stay the bone's own values.
class SkeletonGraphicUI : public MonoBehaviour
{
public:
    struct Overlay
    {
        engine::Ref<engine::Transform> transform;
        /// -1 when the skeleton lacks the bone: such an overlay is left where it is.
        int bone = -1;
    };

    void AddOverlay(engine::Transform& transform, const std::string& boneName);
    /// Removes the first overlay of that transform; the last one out leaves the late update.
    void RemoveOverlay(const engine::Transform& transform);
    const std::vector<Overlay>& GetOverlays() const { return m_overlays; }

    engine::SkeletonGraphic* Animator() { return m_animator.Get(); }
    /// Null without a skeleton component or data.
    engine::Skeleton* Skeleton();
    engine::SkeletonAnimationState* AnimationState();

    /// Copies the bone's skeleton-space pose onto `transform`'s local pose: position over the data's
    /// import scale (z 0), the bone's world x-axis angle, its world scale.
    static void SetLocalSpineBoneTransformUI(engine::Transform& transform, const engine::Skeleton& skeleton, int bone);

protected:
    void OnAwake() override;
    void OnLateUpdate() override;

private:
    void FindAnimator();

    engine::Ref<engine::SkeletonGraphic> m_animator;
    std::vector<Overlay> m_overlays;
};

} // namespace Vantu
