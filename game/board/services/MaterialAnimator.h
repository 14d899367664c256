#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// The level's material animation: the shine of the bird-proof walls, a highlight band that sweeps
/// across their shared materials (its strength and position are the materials' shine properties)
/// when a blast reaches a wall. The values step once a frame on game time, whatever the number of
/// materials, and are written to each of them. The materials are left at rest when it goes.
class MaterialAnimator : public Vantu::MonoBehaviour
{
public:
    /// A value approaching its target at a fixed speed.
    struct FloatTarget
    {
        float target = 0.0f;
        float current = 0.0f;
        /// Units a second of step time.
        float speed = 1.0f;

        /// Sets both the target and the current value.
        void Set(float value);
        /// Moves the current value by speed times step towards the target, never past it.
        float Evaluate(float step);
        /// Whether the current value is (approximately) the target.
        bool IsOnTarget() const;
    };

    static constexpr float STRENGTH_OFF = 0.0f;
    static constexpr float STRENGTH_FULL = 1.0f;
    static constexpr float POSITION_REST = engine::Material::SHINE_REST;
    static constexpr float POSITION_END = -engine::Material::SHINE_REST;

    // Wired by content; any may be empty.
    std::vector<std::shared_ptr<engine::Material>> m_birdProofWallSharedMaterials;
    std::string m_birdProofWallHitSfx;
    FloatTarget m_targetBirdProofWallStrength;
    FloatTarget m_targetBirdProofWallPos;

    /// Starts the shine (posting its sound) unless one is running, which ignores the call.
    void PlayBirdProofWallShine();
    /// Puts both values at rest and writes them.
    void ResetBirdProofWall();
    bool IsPlayingShine() const { return m_playingBirdProofShine; }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    /// Steps the values by the frame's game time and writes them to every material.
    void UpdateBirdProofWall();
    void WriteBirdProofWall();
    engine::Routine PlayBirdProofWallShineSequence();

    bool m_playingBirdProofShine = false;
};

} // namespace VurOzaCore
