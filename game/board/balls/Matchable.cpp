/*
 * Runs one ball from set-up through touch, highlight and sound to its blast. Colour, magic and
 * chain are plain state, and UpdateVisuals turns that state into icons, pop burst and chain
 * overlay, so the state has to be set before it is called. Touches arrive through callbacks hooked
 * up in OnAwake; a tap goes to the match manager, while a held touch runs a coroutine that asks
 * the same manager for the group and pulses every ball in it. Blasts and recolour flights also go
 * through the manager, which is looked up lazily and may be null. Balls are pooled, so Init clears
 * leftovers of the last use and delayed callbacks check the use count.
 */
#include "board/balls/Matchable.h"

#include <algorithm>

#include "board/ILevelRoot.h"
#include "board/balls/MatchManager.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/balls/TouchableObject.h"
#include "board/services/BoardAudio.h"
#include "board/services/InGameFlyerManager.h"
#include "board/services/LevelObject.h"
#include "board/services/ParticleManager.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"

namespace VurOzaCore
{
namespace
{
template <class T>
const T* AtIndex(const std::vector<T>& table, int index)
{
    // The sign is tested before the cast, because -1 would turn into a huge unsigned index. The
    // result points at the table's entry, so a non-null answer can still lead to an entry that is
    // itself null.
    return index >= 0 && index < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(index)] : nullptr;
}
} // namespace

Matchable::MatchableData& Matchable::Data()
{
    if (!m_data)
    {
        m_data = std::make_unique<MatchableData>();
    }
    return *m_data;
}

void Matchable::SetData(const MatchableData& data)
{
    // The old record is freed here, so a reference obtained earlier from Data() ends with this
    // call. Icons and burst do not follow until UpdateVisuals or Init runs.
    m_data = std::make_unique<MatchableData>(data);
    SetIndex(data.matchableId);
    SetChained(data.isChained);
    m_isMagic = data.isMagic;
}

void Matchable::LevelDataLoaded(ILevelRoot& level)
{
    // Only a ball that is also a level object is initialised from its record, but the spawner gets
    // the ball either way.
    if (GetComponent<LevelObject>() != nullptr)
    {
        Init(Data().matchableId, engine::Color::White(), Data().isChained, Data().isMagic, true);
    }
    if (SpawnableSpawner* spawner = level.GetSpawner())
    {
        spawner->AddLevelObjectSpawnable(*this);
    }
}

void Matchable::OnAwake()
{
    Spawnable::OnAwake();
    // Gathered once; ShowHighlight moves exactly these renderers, so one added later would stay at
    // its old sorting place.
    for (engine::SpriteRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    {
        m_renderers.emplace_back(renderer);
    }
    if (auto* touchable = GetComponent<TouchableObject>())
    {
        // The callbacks hold a Ref rather than a bare pointer, so a touch that arrives after the
        // ball is gone does nothing.
        engine::Ref<Matchable> self(this);
        touchable->OnTouchStarted.push_back([self] {
            if (Matchable* ball = self.Get())
            {
                ball->OnTouchStarted();
            }
        });
        touchable->OnTouchEnded.push_back([self](bool inside) {
            if (Matchable* ball = self.Get())
            {
                ball->OnTouchEnded(inside);
            }
        });
    }
}

void Matchable::OnEnable()
{
    Spawnable::OnEnable();
    RegisterUpdate();
}

void Matchable::OnDisable()
{
    Spawnable::OnDisable();
    UnregisterUpdate();
}

void Matchable::Init(int matchIndex, engine::Color /*color*/, bool chained, bool magic, bool isPrePlaced)
{
    // Magic, index and chain are all stored before UpdateVisuals reads them; drawing earlier would
    // show the icon of the ball's previous use.
    m_isMagic = magic;
    SetPrePlaced(isPrePlaced);
    SetIndex(matchIndex);
    SetChained(chained);
    UpdateVisuals();
    if (engine::Transform* colliderChild = GetTransform().Find("Collider"))
    {
        m_circleCollider = colliderChild->GetGameObject().GetComponent<engine::CircleCollider2D>();
    }
    if (engine::GameObject* mud = m_mudParticleSystem.Get())
    {
        mud->SetActive(false);
    }
    // A reused ball starts with no mud contact; a leftover count would keep the next contact from
    // being taken as the first.
    m_mudLevel = 0.0f;
    m_mudTouchCount = 0;
    if (engine::SpriteRenderer* blast = m_blastHighlight.Get())
    {
        blast->SetEnabled(false);
    }
}

void Matchable::SetChained(bool chained)
{
    m_isChained = chained;
    if (engine::SpriteRenderer* overlay = chain.Get())
    {
        overlay->SetEnabled(chained);
    }
}

void Matchable::SetIndexAndColor(int matchIndex)
{
    SetIndex(matchIndex);
    UpdateVisuals();
}

void Matchable::UpdateVisuals()
{
    const int index = Index();
    for (std::size_t i = 0; i < ballIcons.size(); ++i)
    {
        if (engine::GameObject* icon = ballIcons[i].Get())
        {
            // At most one icon in the two tables is on: a plain ball of index 2 shows ballIcons[2]
            // and hides every magic icon. An index outside the table hides them all.
            icon->SetActive(!m_isMagic && static_cast<int>(i) == index);
        }
    }
    for (std::size_t i = 0; i < magicIcons.size(); ++i)
    {
        if (engine::GameObject* icon = magicIcons[i].Get())
        {
            icon->SetActive(m_isMagic && static_cast<int>(i) == index);
        }
    }
    // An index without an entry leaves the burst set earlier in place.
    if (const engine::Template* const* burst = AtIndex(m_isMagic ? magicParticles : particles, index))
    {
        SetParticles(*burst);
    }
    SetChained(m_isChained);
}

engine::Vector2 Matchable::WorldPosition2D() const
{
    if (const engine::Rigidbody2D* body = RigidBody2D())
    {
        return body->GetPosition();
    }
    const engine::Vector3 position = GetTransform().GetPosition();
    return {position.x, position.y};
}

float Matchable::Radius() const
{
    const engine::CircleCollider2D* collider = m_circleCollider.Get();
    if (collider == nullptr)
    {
        // Before Init has stored the collider, it is searched for on each call. A radius of 0.5 at
        // a world scale of 1.2 gives 0.6.
        collider = GetGameObject().GetComponentInChildren<engine::CircleCollider2D>(true);
    }
    return collider ? collider->GetRadius() * collider->GetTransform().GetLossyScale().x : 0.0f;
}

std::shared_ptr<engine::Sprite> Matchable::GetMatchableSprite(int matchIndex, bool magic) const
{
    const engine::Ref<engine::GameObject>* icon = AtIndex(magic ? magicIcons : ballIcons, matchIndex);
    const engine::GameObject* object = icon ? icon->Get() : nullptr;
    const engine::SpriteRenderer* renderer =
        object ? object->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
    return renderer ? renderer->GetSprite() : nullptr;
}

MatchManager* Matchable::GetMatchManager()
{
    // Only a found manager is kept; after a failed search the next call looks again.
    if (!m_matchManager)
    {
        m_matchManager = GetTransform().GetRoot().GetGameObject().GetComponentInChildren<MatchManager>();
    }
    return m_matchManager.Get();
}

double Matchable::Now() const
{
    return GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
}

void Matchable::OnTouchStarted()
{
    // The start time is set before the coroutine starts, because its loop runs only while
    // IsTouchHeld() is true. The earlier coroutine is stopped so that two loops never pulse the
    // same ball.
    m_touchStarted = Now();
    StopCoroutine(m_touchHighlightCoroutine);
    m_touchHighlightCoroutine = StartCoroutine(TouchHighlight());
}

void Matchable::OnTouchEnded(bool isTouching)
{
    // An end without a start counts as TAP_SECONDS and so is no tap. A touch from 10.0 to 10.3
    // lasts 0.3 and asks for a match; one from 10.0 to 10.5 does not.
    const double elapsed = m_touchStarted >= 0.0 ? Now() - m_touchStarted : TAP_SECONDS;
    // Cleared before the early return, so the highlight loop ends at its next check however the
    // touch ended.
    m_touchStarted = -1.0;
    if (!isTouching || elapsed >= TAP_SECONDS || m_isChained)
    {
        return;
    }
    if (MatchManager* matches = GetMatchManager())
    {
        matches->TryMatch(*this);
    }
}

engine::Routine Matchable::TouchHighlight()
{
    // A tap is over before this delay is, so it never highlights the group.
    co_await engine::WaitForSeconds{DELAY_BEFORE_HIGHLIGHT};
    while (IsTouchHeld())
    {
        // The group is searched afresh for each pulse, since balls move while the touch is held.
        // It stays empty for a chained ball or without a manager, and then the ball pulses alone.
        std::vector<Matchable*> group;
        MatchManager* matches = GetMatchManager();
        if (matches != nullptr && !m_isChained)
        {
            matches->FindTouchingMatchables(*this, group);
        }
        if (group.empty())
        {
            ShowHighlight(true);
        }
        for (Matchable* ball : group)
        {
            ball->ShowHighlight(true);
        }
        co_await engine::WaitForSeconds{HIGHLIGHT_PULSE_TOTAL_DURATION};
    }
}

void Matchable::ShowHighlight(bool enable)
{
    const engine::SpriteRenderer* highlight = highlightRenderer.Get();
    // The early return keeps lift and drop in pairs: an order of 3 goes to 8 and back to 3, while
    // a repeated enable cannot raise it to 13.
    if (highlight == nullptr || highlight->IsEnabled() == enable)
    {
        return;
    }
    Spawnable::ShowHighlight(enable);
    for (const engine::Ref<engine::SpriteRenderer>& entry : m_renderers)
    {
        if (engine::SpriteRenderer* renderer = entry.Get())
        {
            renderer->SetSortingOrder(renderer->GetSortingOrder() +
                                      (enable ? HIGHLIGHT_SORTING_LIFT : -HIGHLIGHT_SORTING_LIFT));
        }
    }
    // The coroutine is stopped only on enable, because the pulse itself calls this method with
    // false as its last step.
    if (enable)
    {
        StopCoroutine(m_highlightCoroutine);
        m_highlightCoroutine = StartCoroutine(HighlightPulse());
    }
}

engine::Routine Matchable::HighlightPulse()
{
    auto setAlpha = [this](float alpha) {
        if (engine::SpriteRenderer* highlight = highlightRenderer.Get())
        {
            engine::Color colour = highlight->GetColor();
            // On the way up t can pass the half time: 0.05 gives alpha 0.25, but 0.21 would give
            // 1.05 and is held at 1.
            colour.a = std::min(alpha, 1.0f);
            highlight->SetColor(colour);
        }
    };
    setAlpha(0.0f);
    float t = 0.0f;
    while (t < HIGHLIGHT_PULSE_HALF)
    {
        co_await engine::WaitForSeconds{GetRuntime().GetTime().DeltaTime()};
        t += GetRuntime().GetTime().DeltaTime();
        setAlpha(t / HIGHLIGHT_PULSE_HALF);
    }
    while (t > 0.0f)
    {
        co_await engine::WaitForSeconds{GetRuntime().GetTime().DeltaTime()};
        t -= GetRuntime().GetTime().DeltaTime();
        setAlpha(t / HIGHLIGHT_PULSE_HALF);
    }
    ShowHighlight(false);
}

void Matchable::OnUpdate()
{
    const engine::Rigidbody2D* body = RigidBody2D();
    const float speed = body ? body->GetVelocity().Magnitude() : 0.0f;
    // A drop of more than 1 between two updates counts as a hit: 5 to 3.5 plays, 5 to 4.2 does
    // not. The speed before the drop is passed on, as it tells how hard the hit was.
    if (speed < m_previousVelocityMagnitude - 1.0f)
    {
        PlayCollisionSound(m_previousVelocityMagnitude);
    }
    m_previousVelocityMagnitude = speed;
    // Asleep, the speed stays as just read until the body wakes.
    if (m_updateWatch.MayRest(body != nullptr && !body->IsAwake()))
    {
        SuspendUpdate();
    }
}

void Matchable::OnBecameAwake()
{
    Spawnable::OnBecameAwake();
    m_updateWatch.Woke();
    ResumeUpdate();
}

void Matchable::PlayCollisionSound(float previousSpeed)
{
    if (m_collisionSound.TryPlay(GetGameObject(), previousSpeed))
    {
        BoardAudio::PostCollision("gameplay/matchable_to_matchable", GetGameObject(), m_collisionSound);
    }
}

void Matchable::OnBlast()
{
    AudioWrapper::Post(m_isMagic ? "gameplay/magicball_explosion" : "gameplay/matchable_pop", &GetGameObject());
    MatchManager* matches = GetMatchManager();
    // The chain absorbs the blast and the ball stays on the board, so popping it takes a second
    // one. Without a manager the chain still goes, just without its burst.
    if (m_isChained)
    {
        SetChained(false);
        if (ParticleManager* particleService = matches ? matches->GetParticleManager() : nullptr)
        {
            particleService->EmitParticles(m_chainBreakParticle, GetTransform().GetPosition());
        }
        return;
    }
    if (matches == nullptr)
    {
        return;
    }
    // The attack is queued before Dispose, while the ball is still on the board and its position
    // is the flyer's start.
    if (m_isMagic)
    {
        matches->MagicMatchableAttack(*this);
    }
    matches->Dispose(*this);
}

void Matchable::AnimateFromPosition(engine::Vector3 position, int newMatchIndex, bool isMagic)
{
    // A negative index keeps both colour and magic, and isMagic is then ignored. The recolouring
    // takes effect at once, even when no flyer can be sent.
    if (newMatchIndex >= 0)
    {
        m_isMagic = isMagic;
        SetIndexAndColor(newMatchIndex);
    }
    MatchManager* matches = GetMatchManager();
    InGameFlyerManager* flyers = matches ? matches->GetComponent<InGameFlyerManager>() : nullptr;
    if (flyers == nullptr || m_flyerPrefab == nullptr)
    {
        return;
    }
    const engine::AnimationCurve curve =
        m_positionCurve ? m_positionCurve->CurrentValue() : engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // The ball may pop and come back from its pool before the flyer lands: only this use counts.
    const unsigned use = UseCount();
    auto sameUse = [self = engine::Ref<Matchable>(this), use]() -> Matchable* {
        Matchable* ball = self.Get();
        return ball != nullptr && ball->UseCount() == use ? ball : nullptr;
    };
    flyers->SpawnFlyer(
        *m_flyerPrefab, GetTransform(), position, curve, nullptr, RECOLOUR_FLIGHT_SECONDS, 1.0f, false, false,
        [sameUse](engine::GameObject* flyer, engine::GameObject*) {
            Matchable* ball = sameUse();
            if (ball == nullptr || flyer == nullptr)
            {
                return;
            }
            AudioWrapper::Post("gameplay/magicball_fly", flyer);
            // The ball's own visuals are hidden during the flight, so that only the flyer shows
            // the new colour until it lands.
            if (engine::Transform* visuals = ball->m_visualsRoot.Get())
            {
                visuals->GetGameObject().SetActive(false);
            }
            if (auto* sprite = flyer->GetComponentInChildren<engine::SpriteRenderer>())
            {
                sprite->SetSprite(ball->GetMatchableSprite(ball->Index(), ball->IsMagic()));
            }
        },
        [sameUse, flyers = engine::Ref<InGameFlyerManager>(flyers)](engine::GameObject* flyer, engine::GameObject*) {
            if (Matchable* ball = sameUse())
            {
                if (engine::Transform* visuals = ball->m_visualsRoot.Get())
                {
                    visuals->GetGameObject().SetActive(true);
                }
            }
            // Outside the same-use test on purpose: the flyer is handed back even when its ball
            // has popped meanwhile.
            if (InGameFlyerManager* service = flyers.Get())
            {
                service->DisposeAfterDelay(flyer, 0.0f);
            }
        });
}

void Matchable::ToggleMudParticles(bool active)
{
    if (active)
    {
        if (++m_mudTouchCount == 1)
        {
            m_mudLevel = 1.0f;
        }
        return;
    }
    // The count is read before it is lowered, so 1 means the last area is leaving. With two areas
    // touching, the first to leave takes it from 2 to 1 and the level stays at 1; a surplus leave
    // stops at 0.
    if (m_mudTouchCount == 1)
    {
        if (engine::GameObject* mud = m_mudParticleSystem.Get())
        {
            mud->SetActive(false);
        }
        m_mudLevel = 0.0f;
    }
    m_mudTouchCount = std::max(0, m_mudTouchCount - 1);
}

std::vector<const engine::Template*> Matchable::GetPrewarmedParticles(int index, int extraIndex) const
{
    bool chained = ExtraIndexChained(extraIndex);
    bool magic = ExtraIndexMagic(extraIndex);
    // A negative index replaces the decoded flags too. Otherwise an extra index of 3 means chained
    // and magic, giving the chain burst followed by the magic burst of that colour.
    if (index < 0)
    {
        index = Index();
        chained = m_isChained;
        magic = m_isMagic;
    }
    std::vector<const engine::Template*> result;
    if (chained)
    {
        result.push_back(m_chainBreakParticle);
    }
    if (const engine::Template* const* burst = AtIndex(magic ? magicParticles : particles, index))
    {
        result.push_back(*burst);
    }
    return result;
}

} // namespace VurOzaCore
