#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

class CullTarget;

/// Hides the registered items of the scroll view above it while they are out of its viewport. A
/// scroll marks it dirty; it culls at most once a frame, in the late update after the move.
class ScrollViewCulling : public MonoBehaviour
{
public:
    /// The scroll view among its parents, or null before its first frame or when there is none.
    engine::ScrollRect* GetScrollView() const { return m_scrollView.Get(); }
    /// Adds a target to the culling passes (once).
    void Register(CullTarget& target);
    void Unregister(CullTarget& target);
    /// Looks for the scroll view when none is known; with one, culls at once.
    void Refresh();
    /// Culls every registered target now.
    void CheckCulling();

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void FindScrollView();

    engine::Ref<engine::ScrollRect> m_scrollView;
    int m_listener = 0;
    bool m_shouldUpdate = false;
    std::vector<engine::Ref<CullTarget>> m_cullTargets;
};

} // namespace Vantu
