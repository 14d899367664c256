/*
 * Runs a booster's life on the board, from set-up and touch through merging to its blast and
 * removal. Touches and trigger overlaps come in as events; the booster manager decides whether a
 * tap activates it or a pair may fuse, and coroutines carry the slow steps. The blast flags and
 * the level together choose the animator, scale, particles and blast size, so both must be set
 * before the visuals are refreshed. IsMerging, IsExploding and Activated keep taps, fusions and
 * blasts from overlapping, and Init clears them for the next life of a pooled booster.
 */
#include "board/boosters/Booster.h"

#include <algorithm>

#include "board/balls/Matchable.h"
#include "board/balls/TouchableObject.h"
#include "board/boosters/BoosterAnimator.h"
#include "board/boosters/BoosterManager.h"
#include "board/objects/Destroyable.h"
#include "board/services/ParticleManager.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "framework/kernel/Debug.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore
{

int Booster::KindOf(int flags)
{
    if ((flags & Circle) != 0)
    {
        return 2;
    }
    // The mask test needs every FourWay bit, so flags holding just some of them fall to kind 0.
    // The circle is tested first and wins over any strip bits.
    return (flags & FourWay) == FourWay ? 1 : 0;
}

int Booster::LevelFor(int matchAmount)
{
    // The larger threshold has to be tested first, as a big match also passes the medium test.
    if (matchAmount >= BigMatch)
    {
        return 2;
    }
    return matchAmount >= MediumMatch ? 1 : 0;
}

Booster::BlastFlag Booster::FusedFlags(int flags)
{
    // The result depends on this booster's flags alone, not on the partner's. Flags without a
    // case, Circle among them, give None.
    switch (flags)
    {
    case Horizontal: return FourWay;
    case Vertical: return Horizontal;
    case FourWay: return Circle;
    default: return None;
    }
}

void Booster::OnAwake()
{
    if (auto* touch = GetComponent<TouchableObject>())
    {
        // The touch callbacks hold a Ref instead of a bare this, so a touch that arrives after the
        // booster is gone finds null and does nothing.
        engine::Ref<Booster> self(this);
        touch->OnTouchStarted.push_back([self] {
            if (Booster* booster = self.Get())
            {
                booster->OnTouchStarted();
            }
        });
        touch->OnTouchEnded.push_back([self](bool inside) {
            if (Booster* booster = self.Get())
            {
                booster->OnTouchEnded(inside);
            }
        });
    }
    // Only direct children are searched, and by exact name: renaming "Trigger" or "Collider" in
    // the content leaves the matching collider unset, which turns off merging by overlap or the
    // scale-in.
    for (int i = 0; i < GetTransform().ChildCount(); ++i)
    {
        engine::GameObject& child = GetTransform().GetChild(i).GetGameObject();
        if (child.GetName() == "Trigger")
        {
            m_triggerCollider = child.GetComponent<engine::Collider2D>();
        }
        else if (child.GetName() == "Collider")
        {
            m_baseCollider = child.GetComponent<engine::Collider2D>();
        }
    }
    if (engine::SpriteRenderer* highlight = highlightRenderer.Get())
    {
        highlight->SetEnabled(false);
    }
    m_mergeQueue.clear();
}

int Booster::Init(BoosterManager& manager, BlastFlag blastFlags, int matchAmount, bool isPreLevelBooster)
{
    boosterManager = &manager;
    m_blastFlags = blastFlags;
    preLevelBooster = isPreLevelBooster;
    m_boosterLevel = LevelFor(matchAmount);
    // The flags, the level and preLevelBooster must be set before this line, since the coroutine
    // reads them to pick the size, the particles and the first animation.
    StartCoroutine(UpdateVisualsFirstTime());
    IsExploding = false;
    Activated = false;
    IsMerging = false;
    // A pooled booster can come back with its colliders partly scaled by TweenScaleFrom and its
    // trigger switched off by a fusion or DelayActivation, so both are restored here.
    for (const engine::Ref<engine::Collider2D>& collider : {m_triggerCollider, m_baseCollider})
    {
        if (engine::Collider2D* c = collider.Get())
        {
            c->GetTransform().SetLocalScale(engine::Vector3::One());
        }
    }
    if (engine::Collider2D* trigger = m_triggerCollider.Get())
    {
        trigger->SetEnabled(true);
    }
    return m_boosterLevel;
}

void Booster::TweenScaleFrom(float scale, float duration)
{
    // Leaves before IsMerging is set: without both colliders no tween would complete to clear it,
    // and the booster would ignore taps from then on.
    if (!m_triggerCollider || !m_baseCollider)
    {
        return;
    }
    IsMerging = true;
    engine::Ref<Booster> self(this);
    for (const engine::Ref<engine::Collider2D>& collider : {m_triggerCollider, m_baseCollider})
    {
        engine::Transform& transform = collider->GetTransform();
        transform.SetLocalScale({scale, scale, scale});
        auto& tween = engine::Tweens::Scale(transform, 1.0f, duration);
        tween.SetEase(engine::Ease::InQuint);
        // Both tweens last equally long, so only the base collider's ends the merging state. Until
        // then OnTouchEnded refuses to activate the booster.
        if (collider == m_baseCollider)
        {
            tween.OnComplete([self] {
                if (Booster* booster = self.Get())
                {
                    booster->IsMerging = false;
                }
            });
        }
    }
}

engine::Vector2 Booster::GetBlastSize(int forFlag) const
{
    const float level = static_cast<float>(m_boosterLevel);
    if ((forFlag & Circle) != 0)
    {
        // A circle returns its radius in both components, not its diameter, whereas the strips
        // below return full width and height. Callers must tell the two apart by the flag.
        const float radius = m_baseExplosionRadius + level * m_levelRadiusScale;
        return {radius, radius};
    }
    const float width = m_baseExplosionWidth + level * m_levelWidthScale;
    const float height = m_baseExplosionHeight + level * m_levelHeightScale;
    // A vertical strip is the horizontal one with its sides swapped. Flags with both bits stop
    // here, so they get the vertical size.
    if ((forFlag & Vertical) != 0)
    {
        return {height, width};
    }
    if ((forFlag & Horizontal) != 0)
    {
        return {width, height};
    }
    return {0.0f, 0.0f};
}

BoosterAnimator* Booster::GetActiveAnimator() const
{
    // The kind is used directly as an index, so the animations must stand in the order of KindOf:
    // 0 for a single strip, 1 for four-way, 2 for circle. An empty slot gives null, which the
    // callers check.
    return animations[static_cast<std::size_t>(Kind())].Get();
}

void Booster::ResetAllAnimators()
{
    for (const engine::Ref<BoosterAnimator>& animator : animations)
    {
        if (BoosterAnimator* a = animator.Get())
        {
            a->ResetAnimations();
        }
    }
}

void Booster::PlayMergeAnimation()
{
    if (BoosterAnimator* animator = GetActiveAnimator())
    {
        animator->Merge();
    }
}

void Booster::UpdateSize()
{
    // Levels 0, 1 and 2 give scales of 1.25, 1.5 and 1.75.
    const float scale = 1.25f + 0.25f * static_cast<float>(m_boosterLevel);
    GetTransform().SetLocalScale({scale, scale, scale});
}

void Booster::UpdateParticles()
{
    for (const BoosterParticles& entry : particles)
    {
        if (entry.type == m_blastFlags)
        {
            if (!entry.particles.empty())
            {
                // The level is clamped to the last entry, so a shorter list still works: level 2
                // with two entries takes index 1. An empty list keeps the particles set before.
                const std::size_t index =
                    std::min(static_cast<std::size_t>(m_boosterLevel), entry.particles.size() - 1);
                SetParticles(entry.particles[index]);
            }
            return;
        }
    }
}

void Booster::UpdateSprite(bool firstTime)
{
    for (std::size_t kind = 0; kind < animations.size(); ++kind)
    {
        if (BoosterAnimator* animator = animations[kind].Get())
        {
            // Just the animator of the current kind stays active, so after a fusion changes the
            // flags the old look disappears as the new one is shown.
            animator->GetGameObject().SetActive(static_cast<int>(kind) == Kind());
        }
    }
    if (BoosterAnimator* animator = GetActiveAnimator())
    {
        if (firstTime && preLevelBooster)
        {
            animator->Streak();
        }
        else
        {
            animator->Created();
        }
    }
}

engine::Routine Booster::UpdateVisualsFirstTime()
{
    UpdateSize();
    UpdateParticles();
    // Waits until the active animator is initialized before any animation is played on it. The
    // animator is fetched again each frame, so the wait also ends if it goes away.
    for (BoosterAnimator* animator = GetActiveAnimator(); animator && !animator->HasInitialized();
         animator = GetActiveAnimator())
    {
        co_await engine::NextFrame{};
    }
    UpdateSprite(true);
}

BoosterManager* Booster::FindManager()
{
    // The lookup through the scene root runs only while no manager is known; the result is kept
    // for later calls.
    if (!boosterManager)
    {
        boosterManager = GetTransform().GetRoot().GetGameObject().GetComponentInChildren<BoosterManager>();
    }
    return boosterManager.Get();
}

void Booster::MoveTo(engine::Vector3 position)
{
    if (engine::Rigidbody2D* body = RigidBody2D())
    {
        // The body is moved along with the transform so that physics and the picture agree on the
        // position; the body takes x and y only.
        body->SetPosition({position.x, position.y});
    }
    GetTransform().SetPosition(position);
}

double Booster::Now() const
{
    return GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
}

void Booster::OnTouchStarted()
{
    m_touchStarted = Now();
    // Stops the highlight loop of an earlier touch, so that two loops never pulse side by side.
    StopCoroutine(touchHighlightCoroutine);
    touchHighlightCoroutine = StartCoroutine(TouchHighlightCoroutine());
}

void Booster::OnTouchEnded(bool isTouching)
{
    // An end without a recorded start counts as TAP_SECONDS long, which the test below rejects as
    // a tap. Resetting the start to -1 makes a repeated end event fall into the same case.
    const double elapsed = m_touchStarted >= 0.0 ? Now() - m_touchStarted : TAP_SECONDS;
    m_touchStarted = -1.0;
    if (!isTouching || elapsed >= TAP_SECONDS)
    {
        return;
    }
    if (BoosterManager* manager = FindManager(); manager && !Activated && !IsExploding && !IsMerging)
    {
        manager->ActivateBooster(*this, true, false);
    }
}

engine::Routine Booster::TouchHighlightCoroutine()
{
    // A touch released before this delay is over shows no highlight, as the loop condition is
    // checked only afterwards.
    co_await engine::WaitForSeconds{delayBeforeHighlight};
    while (IsTouchHeld())
    {
        if (BoosterManager* manager = FindManager())
        {
            std::vector<Matchable*> balls;
            std::vector<Destroyable*> destroyables;
            std::vector<Booster*> boosters;
            for (const engine::Ref<engine::Collider2D>& collider : manager->FindBlastAreaColliders(*this))
            {
                if (engine::Collider2D* c = collider.Get())
                {
                    if (auto* ball = c->GetComponentInParent<Matchable>())
                    {
                        balls.push_back(ball);
                    }
                    if (auto* destroyable = c->GetComponentInParent<Destroyable>())
                    {
                        destroyables.push_back(destroyable);
                    }
                    if (auto* booster = c->GetComponentInParent<Booster>())
                    {
                        boosters.push_back(booster);
                    }
                }
            }
            // Pulsing starts only after the whole area has been sorted into lists. A booster with
            // several colliders can be listed more than once; PulseHighlight ignores the repeats
            // because its pulse is already running.
            std::for_each(balls.begin(), balls.end(), [](Matchable* b) { b->PulseHighlight(); });
            std::for_each(destroyables.begin(), destroyables.end(), [](Destroyable* d) { d->PulseHighlight(); });
            std::for_each(boosters.begin(), boosters.end(), [](Booster* b) { b->PulseHighlight(); });
        }
        co_await engine::WaitForSeconds{highlightPulseTotalDuration};
    }
}

void Booster::PulseHighlight()
{
    if (engine::SpriteRenderer* highlight = highlightRenderer.Get(); highlight && !highlight->IsEnabled() && !m_pulsing)
    {
        StartCoroutine(HighlightPulse());
    }
}

engine::Routine Booster::HighlightPulse()
{
    m_pulsing = true;
    engine::SpriteRenderer* highlight = highlightRenderer.Get();
    highlight->SetEnabled(true);
    // A highlight time left over counts again while the pulse shows.
    ResumeLateUpdate();
    const float half = highlightPulseDuration * 0.5f;
    engine::Color color = highlight->GetColor();
    for (float t = 0.0f; t < highlightPulseDuration; t += GetRuntime().GetTime().DeltaTime())
    {
        // Alpha climbs from 0 to 1 over the first half and falls back over the second. With a
        // duration of 0.4, half is 0.2: at t = 0.1 alpha is 0.5, at 0.3 it is 0.5 again.
        color.a = t < half ? t / half : 1.0f - (t - half) / half;
        highlight->SetColor(color);
        co_await engine::NextFrame{};
    }
    color.a = 0.0f;
    highlight->SetColor(color);
    highlight->SetEnabled(false);
    m_pulsing = false;
}

void Booster::OnTriggerEnter2D(engine::Collider2D& other)
{
    Booster* booster = other.GetComponentInParent<Booster>();
    if (booster && booster != this)
    {
        AttemptMergeWithBooster(*booster);
    }
}

void Booster::OnTriggerExit2D(engine::Collider2D& other)
{
    if (m_mergeQueue.empty())
    {
        return;
    }
    if (Booster* booster = other.GetComponentInParent<Booster>())
    {
        // A partner that moves out of reach is dropped from the queue, so OnUpdate does not fuse
        // the pair at a distance.
        std::erase_if(m_mergeQueue, [booster](const engine::Ref<Booster>& queued) { return queued == booster; });
    }
}

bool Booster::AttemptMergeWithBooster(Booster& other)
{
    BoosterManager* manager = FindManager();
    if (!manager)
    {
        return false;
    }
    // The exploding checks come first so that TryFuseBoosters is not asked about a booster already
    // going off. On success this booster survives and the other is absorbed.
    if (!IsExploding && !other.IsExploding && manager->TryFuseBoosters(*this, other))
    {
        Vantu::Debug::Log(fmt::format("Merging Boosters, this: {}, other: {}", GetGameObject().GetInstanceID(),
                                      other.GetGameObject().GetInstanceID()));
        StartCoroutine(BoosterFuseSequence(engine::Ref<Booster>(&other), FusedFlags(m_blastFlags)));
        return true;
    }
    // OnUpdate retries with a booster that is still in the queue, so without this check each
    // failed retry would add it once more.
    const bool queued = std::any_of(m_mergeQueue.begin(), m_mergeQueue.end(),
                                    [&other](const engine::Ref<Booster>& b) { return b == &other; });
    if (manager->AreMergable(*this, other) && !queued)
    {
        m_mergeQueue.emplace_back(&other);
        RegisterUpdate();
    }
    return false;
}

void Booster::OnUpdate()
{
    Spawnable::OnUpdate();
    if (m_mergeQueue.empty())
    {
        // Updates run only while something is queued; AttemptMergeWithBooster registers again when
        // it adds a partner.
        UnregisterUpdate();
        return;
    }
    Booster* first = m_mergeQueue.front().Get();
    BoosterManager* manager = FindManager();
    if (first && manager && manager->AreMergable(*this, *first))
    {
        AttemptMergeWithBooster(*first);
    }
    else
    {
        // Drops a front entry that is gone or no longer mergeable, one per update, so the next in
        // line gets its try on the following update.
        m_mergeQueue.erase(m_mergeQueue.begin());
    }
}

void Booster::SetSmallerSortingOffset(Booster& smaller, int offset)
{
    for (const engine::Ref<BoosterAnimator>& animator : smaller.animations)
    {
        if (BoosterAnimator* a = animator.Get())
        {
            if (engine::SkeletonAnimation* skeleton = a->GetSkeletonAnimation())
            {
                skeleton->SetSortingOrder(skeleton->GetSortingOrder() + offset);
            }
        }
    }
}

engine::Routine Booster::BoosterFuseSequence(engine::Ref<Booster> other, BlastFlag newFlags)
{
    IsMerging = true;
    other->IsMerging = true;
    MergingWith = other;
    other->MergingWith = this;
    if (engine::Collider2D* trigger = m_triggerCollider.Get())
    {
        // With the trigger off, no further booster can enter and start a second fusion during this
        // one.
        trigger->SetEnabled(false);
    }
    PlayMergeAnimation();
    other->PlayMergeAnimation();
    // The lower level is drawn one step behind while the two overlap. On equal levels the other
    // booster counts as the smaller.
    engine::Ref<Booster> smaller(m_boosterLevel < other->m_boosterLevel ? this : other.Get());
    SetSmallerSortingOffset(*smaller, -1);
    for (Booster* booster : {this, other.Get()})
    {
        if (engine::Rigidbody2D* body = booster->RigidBody2D())
        {
            // Kinematic bodies with no velocity leave the movement to MoveTo; gravity would
            // otherwise pull against it.
            body->SetBodyType(engine::RigidbodyType2D::Kinematic);
            body->SetVelocity({0.0f, 0.0f});
        }
    }
    const engine::Vector3 start = GetTransform().GetPosition();
    const engine::Vector3 otherStart = other->GetTransform().GetPosition();
    // Each booster covers half the gap. With this one at x = 0 and the other at 4, half is -2, so
    // start - half and otherStart + half both end at 2.
    const engine::Vector3 half = (start - otherStart) * 0.5f;
    float t = 0.0f;
    while (t < FUSE_SECONDS)
    {
        const float share = t / FUSE_SECONDS;
        MoveTo(start - half * share);
        // The partner is looked up again after each wait, since it may have been destroyed
        // meanwhile; this booster then finishes the fusion alone.
        if (Booster* partner = other.Get())
        {
            partner->MoveTo(otherStart + half * share);
        }
        co_await engine::NextFrame{};
        t += GetRuntime().GetTime().DeltaTime();
    }
    // The loop ends before a share of 1 is drawn, so the exact midpoint is set here.
    MoveTo(start - half);
    if (Booster* s = smaller.Get())
    {
        SetSmallerSortingOffset(*s, 1);
    }
    if (engine::Rigidbody2D* body = RigidBody2D())
    {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    IsMerging = false;
    if (engine::Collider2D* trigger = m_triggerCollider.Get())
    {
        trigger->SetEnabled(true);
    }
    m_blastFlags = newFlags;
    if (Booster* partner = other.Get())
    {
        if (engine::Rigidbody2D* body = partner->RigidBody2D())
        {
            body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        }
        partner->IsMerging = false;
        partner->IsExploding = false;
        // The survivor keeps the higher level of the two, read before the partner goes back to the
        // pool. The visuals are refreshed after this, as they depend on both the new flags and the
        // level.
        m_boosterLevel = std::max(m_boosterLevel, partner->m_boosterLevel);
        partner->ResetAllAnimators();
        Vantu::GameObjectPool::Dispose(&partner->GetGameObject());
    }
    UpdateSprite(false);
    UpdateSize();
    UpdateParticles();
}

void Booster::DelayActivation()
{
    if (engine::Collider2D* trigger = m_triggerCollider.Get())
    {
        // Switching off the trigger and setting IsExploding keeps the booster from fusing or being
        // tapped while it waits for its blast. Init undoes both.
        trigger->SetEnabled(false);
    }
    IsExploding = true;
    if (BoosterAnimator* animator = GetActiveAnimator())
    {
        animator->Trigger();
    }
}

void Booster::Activate(std::function<void()> callback)
{
    // Set before the coroutine starts, so a further tap is already refused while the attack
    // animation plays.
    Activated = true;
    StartCoroutine(ActivationCoroutine(std::move(callback)));
}

engine::Routine Booster::ActivationCoroutine(std::function<void()> callback)
{
    // The flag lives as long as this activation: a later "Hit" (a later life of the pooled booster)
    // finds it gone and does nothing.
    auto waiting = std::make_shared<bool>(true);
    if (BoosterAnimator* animator = GetActiveAnimator())
    {
        animator->Attack(m_boosterLevel);
        animator->AddTrackEntryEventHandler("Hit", [flag = std::weak_ptr<bool>(waiting)] {
            if (const std::shared_ptr<bool> live = flag.lock())
            {
                *live = false;
            }
        });
    }
    // The callback runs even if no "Hit" arrives, for example with no active animator: the wait
    // ends once the fallback time has run out.
    float timer = HIT_FALLBACK_SECONDS;
    while (*waiting && timer >= 0.0f)
    {
        timer -= GetRuntime().GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    callback();
}

void Booster::WaitForEndOfAnimation(std::function<void()> callback, bool stopExploding)
{
    StartCoroutine(WaitForEndOfAnimationCoroutine(std::move(callback), stopExploding));
}

engine::Routine Booster::WaitForEndOfAnimationCoroutine(std::function<void()> callback, bool stopExploding)
{
    co_await engine::NextFrame{};
    for (BoosterAnimator* animator = GetActiveAnimator(); animator && !animator->CurrentAnimationEnded();
         animator = GetActiveAnimator())
    {
        co_await engine::NextFrame{};
    }
    if (stopExploding)
    {
        IsExploding = false;
    }
    // The booster leaves its place on the board a frame before the callback runs, while its object
    // still exists.
    MoveTo(GetTransform().GetPosition() + engine::Vector3{0.0f, 1000.0f, 0.0f});
    co_await engine::NextFrame{};
    callback();
}

engine::Routine Booster::GetBoosterActivationParticles(ParticleManager& particleManager)
{
    const engine::Vector3 centre = GetTransform().GetPosition();
    const engine::Template* burst = Particles();
    if ((m_blastFlags & Circle) != 0)
    {
        particleManager.EmitParticles(burst, centre);
        co_await engine::NextFrame{};
        co_return;
    }
    std::vector<engine::Vector3> directions;
    float distance = 0.0f;
    if ((m_blastFlags & Vertical) != 0)
    {
        // The vertical case sends bursts all four ways and the horizontal one only sideways. Each
        // takes half of the strip's long side, y or x, as the distance from the centre.
        directions = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
        distance = GetBlastSize(m_blastFlags).y * 0.5f;
    }
    else if ((m_blastFlags & Horizontal) != 0)
    {
        directions = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
        distance = GetBlastSize(m_blastFlags).x * 0.5f;
    }
    // Bursts travel out along the strips over 0.2 s: one at each quarter of the way.
    constexpr float TRAVEL_SECONDS = 0.2f;
    float emittedShare = 0.0f;
    for (float timer = 0.0f; !directions.empty() && emittedShare < 1.0f;)
    {
        timer += GetRuntime().GetTime().DeltaTime();
        const float share = std::min(1.0f, timer / TRAVEL_SECONDS);
        // Frames of 0.03 s add 0.15 to the share each, so bursts come at 0.30, 0.60, 0.90 and 1.0.
        // The second test guarantees the burst at the very end, even when less than a quarter is
        // left.
        if (share - emittedShare >= 0.25f || share >= 1.0f)
        {
            for (const engine::Vector3& direction : directions)
            {
                particleManager.EmitParticles(burst, centre + direction * (distance * share));
            }
            emittedShare = share;
        }
        co_await engine::NextFrame{};
    }
}

} // namespace VurOzaCore
