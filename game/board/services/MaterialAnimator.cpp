/*
 * Animates a shine over shared wall materials by moving two values, strength and position, towards
 * their targets and writing both to each material. A coroutine sets the targets and steps the
 * values once a frame: the band sweeps across, then fades, then returns to rest unseen. The
 * running flag keeps a second sequence from driving the same values.
 */
#include "board/services/MaterialAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"

namespace VurOzaCore
{

void MaterialAnimator::FloatTarget::Set(float value)
{
    target = value;
    current = value;
}

float MaterialAnimator::FloatTarget::Evaluate(float step)
{
    if (target > current)
    {
        // The clamp lands exactly on the target: from 0.9 towards 1 at speed 1, a step of 0.2
        // gives 1, not 1.1. Speed must be above zero, or the sequence waiting for the target would
        // not end.
        current = std::min(current + speed * step, target);
    }
    else if (target < current)
    {
        current = std::max(current - speed * step, target);
    }
    return current;
}

bool MaterialAnimator::FloatTarget::IsOnTarget() const
{
    const float scale = std::max(std::fabs(current), std::fabs(target));
    // The tolerance is relative, about 0.000001 near 1. Near zero it shrinks with the value, so a
    // fade to 0 is finished by the clamp in Evaluate and not by coming close.
    return std::fabs(current - target) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}

void MaterialAnimator::OnAwake()
{
    ResetBirdProofWall();
}

void MaterialAnimator::OnDestroy()
{
    MonoBehaviour::OnDestroy();
    // The materials are shared and can outlive this component, so a shine cut short must not leave
    // its last values in them.
    ResetBirdProofWall();
}

void MaterialAnimator::ResetBirdProofWall()
{
    m_targetBirdProofWallStrength.Set(STRENGTH_OFF);
    m_targetBirdProofWallPos.Set(POSITION_REST);
    WriteBirdProofWall();
}

void MaterialAnimator::WriteBirdProofWall()
{
    for (const std::shared_ptr<engine::Material>& material : m_birdProofWallSharedMaterials)
    {
        if (material)
        {
            material->SetFloat(engine::Material::SHINE_STRENGTH, m_targetBirdProofWallStrength.current);
            material->SetFloat(engine::Material::SHINE_POSITION, m_targetBirdProofWallPos.current);
        }
    }
}

void MaterialAnimator::UpdateBirdProofWall()
{
    const float step = GetRuntime().GetTime().DeltaTime();
    m_targetBirdProofWallStrength.Evaluate(step);
    m_targetBirdProofWallPos.Evaluate(step);
    WriteBirdProofWall();
}

void MaterialAnimator::PlayBirdProofWallShine()
{
    if (!m_playingBirdProofShine)
    {
        StartCoroutine(PlayBirdProofWallShineSequence());
    }
}

engine::Routine MaterialAnimator::PlayBirdProofWallShineSequence()
{
    m_playingBirdProofShine = true;
    if (!m_birdProofWallHitSfx.empty())
    {
        AudioWrapper::Post(m_birdProofWallHitSfx, &GetGameObject());
    }
    m_targetBirdProofWallStrength.target = STRENGTH_FULL;
    m_targetBirdProofWallPos.target = POSITION_END;
    // Strength rises during the sweep, but only position is waited for; with a slow strength speed
    // the fade starts from below full.
    while (!m_targetBirdProofWallPos.IsOnTarget())
    {
        UpdateBirdProofWall();
        co_await engine::NextFrame{};
    }
    m_targetBirdProofWallStrength.target = STRENGTH_OFF;
    while (!m_targetBirdProofWallStrength.IsOnTarget())
    {
        UpdateBirdProofWall();
        co_await engine::NextFrame{};
    }
    // The band jumps back only now that strength is zero, so the jump does not show.
    m_targetBirdProofWallPos.Set(POSITION_REST);
    WriteBirdProofWall();
    m_playingBirdProofShine = false;
}

} // namespace VurOzaCore
