#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "board/balls/Spawnable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "level/data/BoosterKind.h"

class BoosterAnimator;

namespace VurOzaCore
{

class BoosterManager;
class ParticleManager;

/// The special piece a match of four or more leaves: it rolls like a ball, shows one of three
/// characters, fuses with an equal booster it touches, previews its blast area while held and, when
/// tapped or caught in another blast, attacks and blasts a strip, both strips or a circle. Its kinds
/// (`BlastFlag`) and match sizes are the plain `BoosterKind`'s.
class Booster : public Spawnable, public engine::IPhysicsCallbacks2D, public BoosterKind
{
public:
    struct BoosterParticles
    {
        BlastFlag type = None;
        /// One burst a level, level 0 first.
        std::vector<const engine::Template*> particles;
    };

    static constexpr float delayBeforeHighlight = 0.5f;
    static constexpr float highlightPulseTotalDuration = 1.0f;
    static constexpr float highlightPulseDuration = 0.4f;
    /// A tap is a release within this time of the touch.
    static constexpr double TAP_SECONDS = 0.5;
    static constexpr float FUSE_SECONDS = 0.4f;
    /// The blast lands this long after the attack when its animation has no "Hit".
    static constexpr float HIT_FALLBACK_SECONDS = 1.0f;

    /// The character (0 line, 1 cross, 2 circle) of a set of flags.
    static int KindOf(int flags);
    /// The level (0..2) of a match of that many balls.
    static int LevelFor(int matchAmount);
    /// What two equal boosters of these flags fuse into; None when they do not fuse.
    static BlastFlag FusedFlags(int flags);

    // Wired by content; may be null.
    /// Character animators by kind.
    std::array<engine::Ref<BoosterAnimator>, 3> animations;
    std::vector<BoosterParticles> particles;
    engine::Ref<BoosterManager> boosterManager;

    float m_baseExplosionWidth = 2.4f;
    float m_baseExplosionHeight = 0.6f;
    float m_levelWidthScale = 1.0f;
    float m_levelHeightScale = 0.25f;
    float m_baseExplosionRadius = 1.2f;
    float m_levelRadiusScale = 1.0f;
    bool preLevelBooster = false;

    int BoosterLevel() const { return m_boosterLevel; }
    void SetBoosterLevel(int level) { m_boosterLevel = level; }
    BlastFlag BlastFlags() const { return m_blastFlags; }
    void SetBlastFlags(BlastFlag flags) { m_blastFlags = flags; }
    /// Its character: 0 line, 1 cross, 2 circle.
    int Kind() const { return KindOf(m_blastFlags); }
    bool IsFinalForm() const { return (m_blastFlags & Circle) != 0; }
    bool HasFlags(int flags) const { return (m_blastFlags & flags) == flags; }
    engine::Collider2D* BaseCollider() const { return m_baseCollider.Get(); }
    engine::Collider2D* TriggerCollider() const { return m_triggerCollider.Get(); }

    bool IsMerging = false;
    engine::Ref<Booster> MergingWith;
    bool Activated = false;
    bool IsExploding = false;

    /// Sets the booster up after it is taken from the pool; answers its level.
    int Init(BoosterManager& manager, BlastFlag blastFlags, int matchAmount, bool isPreLevelBooster);
    using Spawnable::Init;
    /// Shows the template's own level and flags (a booster placed by the level, not made by Init).
    void ShowTemplateVisuals() { StartCoroutine(UpdateVisualsFirstTime()); }
    /// Grows the colliders in from scale over duration; blocks taps and fusing meanwhile.
    void TweenScaleFrom(float scale, float duration);
    /// The blast area for one flag: (radius, radius) for the circle, else the box.
    engine::Vector2 GetBlastSize(int forFlag) const;
    BoosterAnimator* GetActiveAnimator() const;
    void ResetAllAnimators();
    void PlayMergeAnimation();
    /// Starts the fuse with other when the manager agrees; else queues it for a retry.
    bool AttemptMergeWithBooster(Booster& other);
    /// One highlight pulse (nothing when already pulsing or without a highlight).
    void PulseHighlight();
    /// Caught by a blast: no more fusing or taps; plays the triggered animation.
    void DelayActivation();
    void Activate(std::function<void()> callback);
    /// The attack; callback (the blast) runs at the animation's "Hit", or after a second without one.
    engine::Routine ActivationCoroutine(std::function<void()> callback);
    void WaitForEndOfAnimation(std::function<void()> callback, bool stopExploding);
    engine::Routine WaitForEndOfAnimationCoroutine(std::function<void()> callback, bool stopExploding);
    /// The blast particles for the flags: one burst for a circle, bursts travelling out along the
    /// strips for the lines (four ways for a vertical bit), nothing without flags.
    engine::Routine GetBoosterActivationParticles(ParticleManager& particleManager);
    /// The manager: the wired one, else the first under the scene root; may be null.
    BoosterManager* FindManager();

    void UpdateSprite(bool firstTime);
    void UpdateSize();
    void UpdateParticles();

    /// The touch callbacks, public for tests and the bot.
    void OnTouchStarted();
    void OnTouchEnded(bool isTouching);
    bool IsTouchHeld() const { return m_touchStarted >= 0.0; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    engine::Routine UpdateVisualsFirstTime();
    engine::Routine TouchHighlightCoroutine();
    engine::Routine HighlightPulse();
    engine::Routine BoosterFuseSequence(engine::Ref<Booster> other, BlastFlag newFlags);
    void SetSmallerSortingOffset(Booster& smaller, int offset);
    /// Moves body and transform together (a kinematic body would otherwise keep its place).
    void MoveTo(engine::Vector3 position);
    double Now() const;

    int m_boosterLevel = 0;
    BlastFlag m_blastFlags = Horizontal;
    engine::Ref<engine::Collider2D> m_triggerCollider;
    engine::Ref<engine::Collider2D> m_baseCollider;
    double m_touchStarted = -1.0;
    engine::Coroutine touchHighlightCoroutine;
    bool m_pulsing = false;
    std::vector<engine::Ref<Booster>> m_mergeQueue;
};

} // namespace VurOzaCore
