#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

class IPreWarmable;
class VurOzaLevel;

/// Grows the object pools and warms the particle systems the level will need, in one frame behind
/// the start transitions, so that the first spawns and bursts of a level do not stall a frame.
/// Every instance goes back to its pool at the end of that frame.
class PreWarmer : public Vantu::MonoBehaviour
{
public:
    /// What one level start warms up: templates with duplicates counted, particles once each.
    struct Plan
    {
        std::vector<const engine::Template*> objects;
        std::vector<const engine::Template*> particles;
    };

    /// Where particles are emitted: far outside any view.
    static constexpr float PARTICLE_OFFSET_X = -10000.0f;

    // Wired by content; may be null.
    engine::Ref<VurOzaLevel> m_level;
    /// Bound to the level's before-start channel: runs OnLevelStart.
    Vantu::GameEventListener m_beforeLevelStartListener;
    /// Warmed for every level, one instance each.
    std::vector<const engine::Template*> m_staticPreWarmObjects;
    std::vector<const engine::Template*> m_staticPreWarmParticles;

    void OnLevelStart();
    /// The plan for the level root's current level; a missing reference is a warning and skips only
    /// its own step.
    Plan FindDynamicPrewarmables();
    /// Next frame: takes the static and the planned instances from their pools (stacked at y 1, 2,
    /// ...) and emits each particle system once; they are pooled again at the end of that frame.
    engine::Routine CreatePrewarmed(Plan plan);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Looks inside templates once per plan: each is built under an inactive holder.
    class TemplateProbe
    {
    public:
        explicit TemplateProbe(engine::Runtime& runtime);
        ~TemplateProbe();
        TemplateProbe(const TemplateProbe&) = delete;
        TemplateProbe& operator=(const TemplateProbe&) = delete;

        /// The template's pre-warm answers; null for a null template or one without them.
        const IPreWarmable* Find(const engine::Template* prefab);

    private:
        engine::Runtime& m_runtime;
        engine::GameObject& m_holder;
    };

    void Take(const std::vector<const engine::Template*>& templates, int& n,
              std::vector<engine::Ref<engine::GameObject>>& taken);
    void Emit(const std::vector<const engine::Template*>& particles);
    engine::Routine DisposeAtEndOfFrame(std::vector<engine::Ref<engine::GameObject>> instances);
};

} // namespace VurOzaCore
