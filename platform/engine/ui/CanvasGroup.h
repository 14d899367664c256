#pragma once

#include "engine/core/Component.h"

namespace engine
{

/// Fades and gates a whole UI subtree: alpha multiplies the subtree's graphics, interactable gates
/// its selectables, blocksRaycasts lets pointers through when false. Groups multiply up the
/// hierarchy unless ignoreParentGroups. A disabled group has no effect.
class CanvasGroup : public Component
{
public:
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = Mathf::Clamp01(alpha); }
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool GetBlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    /// The product of the enabled groups' alphas from object up (stopping at one that ignores its parents).
    static float EffectiveAlpha(const GameObject& object);
    /// Whether every enabled group from object up is interactable.
    static bool EffectiveInteractable(const GameObject& object);
    /// Whether every enabled group from object up blocks raycasts.
    static bool EffectiveBlocksRaycasts(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace engine
