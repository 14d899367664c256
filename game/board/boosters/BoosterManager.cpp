/*
 * Keeps the list of boosters on the board and takes them from a match to their removal. A large
 * enough match makes one through CreateBooster; a move, a chain or the level's end hands one to
 * ActivateBooster, whose callback runs Blast, and Finish then returns it to the pool. Blast
 * gathers the colliders in the area and HandleBlastedObjects applies the hit, picking the nearest
 * idle booster for a delayed activation that leads back to ActivateBooster. m_activeBoosters
 * counts activations in progress, and the level-end coroutine waits for it to reach zero before
 * going on. m_skipEnding cuts pending chains short.
 */
#include "board/boosters/BoosterManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "board/IBlastable.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterAnimator.h"
#include "board/objects/BirdProof.h"
#include "board/services/ParticleManager.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/physics/Physics2D.h"
#include "engine/world_input/WorldPointerInput.h"
#include "framework/pools/GameObjectPool.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore
{
namespace
{
constexpr int MAX_SIGHT_HITS = 50;

// Climbs from the play area to the scene root and searches down for the MatchManager, which holds
// the particle manager. Answers null when a step is missing, so callers test the result and do
// without particles.
ParticleManager* LevelParticles(ILevelRoot* level)
{
    engine::Transform* root = level ? level->GetPlayAreaRoot() : nullptr;
    MatchManager* matches = root ? root->GetRoot().GetGameObject().GetComponentInChildren<MatchManager>() : nullptr;
    return matches ? matches->GetParticleManager() : nullptr;
}
} // namespace

void BoosterManager::OnEnable()
{
    // Starts from an empty list, so boosters made before this enable are no longer tracked here.
    boosters.clear();
    matchablesMatchedListener.StartListening(*this);
    RegisterUpdate();
    RegisterLateUpdate();
}

void BoosterManager::OnDisable()
{
    matchablesMatchedListener.StopListening();
    UnregisterUpdate();
    UnregisterLateUpdate();
}

// Clears the counters and the skip flag but leaves the booster list alone. A blast still running
// may call Finish afterwards, which is why the decrement there stops at zero.
void BoosterManager::ResetActiveBoosters()
{
    m_activeBoosters = 0;
    m_activatedBoostersThisSequence = 0;
    maxActivatedBoosters = 0;
    m_skipEnding = false;
}

// Handles to destroyed objects read as null and can linger in the list until the level-end
// clean-up, so the size of the list may exceed this count.
int BoosterManager::BoosterCount() const
{
    return static_cast<int>(
        std::count_if(boosters.begin(), boosters.end(), [](const auto& booster) { return booster != nullptr; }));
}

bool BoosterManager::HasBoosterToTap() const
{
    return std::any_of(boosters.begin(), boosters.end(), [this](const engine::Ref<engine::GameObject>& booster) {
        return booster != nullptr && engine::WorldPointerInput::TapReachesOnBoard(GetRuntime(), *booster);
    });
}

float BoosterManager::GetLowestBoosterPosition() const
{
    // Starting at 0 makes that the upper limit of the answer: boosters at 1.5 and -2 give -2,
    // while an empty list or boosters all above 0 give 0.
    float lowest = 0.0f;
    for (const engine::Ref<engine::GameObject>& booster : boosters)
    {
        if (const engine::GameObject* object = booster.Get())
        {
            lowest = std::min(lowest, object->GetTransform().GetPosition().y);
        }
    }
    return lowest;
}

void BoosterManager::MatchablesMatched(VurOzaCore::MatchablesMatched* data)
{
    if (data && data->amount >= Booster::NormalMatch)
    {
        const engine::Vector3 position{data->position.x, data->position.y, 0.0f};
        if (ParticleManager* particles = LevelParticles(m_level.Get()); particles && formParticles)
        {
            particles->EmitParticles(formParticles, position);
        }
        // A match makes a Horizontal booster whatever its size; the amount goes to Init, which
        // answers the level. Other flags come from fusing or from direct calls to CreateBooster.
        CreateBooster(Booster::Horizontal, data->amount, position, false);
    }
}

void BoosterManager::RaiseFormed(int flags, int level)
{
    if (Vantu::GameEvent* channel = boosterFormedEvent.Get())
    {
        BoosterFormed payload = BoosterFormed::Create(Booster::KindOf(flags), level);
        channel->Raise(this, payload);
    }
}

engine::GameObject* BoosterManager::CreateBooster(Booster::BlastFlag boosterType, int matched, engine::Vector3 position,
                                                  bool preLevelBooster)
{
    // The same prefab serves each type, since the flags passed to Init decide what the booster
    // becomes.
    const engine::Template* prefab = prefabManager ? prefabManager->GetBoosterByIndex(0) : nullptr;
    engine::GameObject* object = prefab ? Vantu::GameObjectPool::New(*prefab) : nullptr;
    Booster* booster = object ? object->GetComponent<Booster>() : nullptr;
    if (!booster)
    {
        return nullptr;
    }
    if (ILevelRoot* level = m_level.Get())
    {
        level->AddVelocityLimiter(*object);
        if (engine::Transform* playArea = level->GetPlayAreaRoot())
        {
            object->GetTransform().SetParent(playArea);
        }
    }
    // Init comes before RaiseFormed because it answers the level that the event carries.
    const int level = booster->Init(*this, boosterType, matched, preLevelBooster);
    boosters.emplace_back(object);
    if (engine::Rigidbody2D* body = booster->RigidBody2D())
    {
        // Body and transform are both placed, so physics and the scene agree on the position from
        // the start. The velocity is zeroed because a pooled object may still carry motion from
        // its last use.
        body->SetPosition({position.x, position.y});
        body->SetVelocity({0.0f, 0.0f});
    }
    object->GetTransform().SetPosition(position);
    RaiseFormed(boosterType, level);
    return object;
}

// A pure test that changes nothing. Only the first booster is checked for the final form, which is
// enough because the flags must be equal: if one is a circle, so is the other. Unlike
// TryFuseBoosters it looks at IsExploding, not at IsMerging or Activated.
bool BoosterManager::AreMergable(const Booster& booster, const Booster& otherBooster) const
{
    return booster.IsActiveAndEnabled() && otherBooster.IsActiveAndEnabled() && !booster.IsFinalForm() &&
           booster.BlastFlags() == otherBooster.BlastFlags() && !booster.IsExploding && !otherBooster.IsExploding;
}

bool BoosterManager::TryFuseBoosters(Booster& booster, Booster& otherBooster)
{
    if (!booster.IsActiveAndEnabled() || !otherBooster.IsActiveAndEnabled() || booster.IsMerging ||
        otherBooster.IsMerging || booster.Activated || otherBooster.Activated || booster.IsFinalForm() ||
        booster.BlastFlags() != otherBooster.BlastFlags())
    {
        return false;
    }
    // The event announces the fused kind with the higher of the two levels, so levels 0 and 2
    // report 2. The flags are read here while both boosters still have their old ones.
    RaiseFormed(Booster::FusedFlags(booster.BlastFlags()),
                std::max(booster.BoosterLevel(), otherBooster.BoosterLevel()));
    // The other booster leaves the list as soon as the fuse is agreed, so it no longer counts and
    // the level end cannot pick it. The first one stays listed as the survivor.
    RemoveFromList(otherBooster.GetGameObject());
    return true;
}

// An initial activation is a player's move and is refused when the level allows none; chained and
// level-end activations pass that test by. With discount set, the sequence counters stay as they
// are.
void BoosterManager::ActivateBooster(Booster& booster, bool initial, bool discount)
{
    if (initial && (!m_level || !m_level->CanMakeMove()))
    {
        return;
    }
    if (!discount)
    {
        // An initial activation restarts the sequence at 1 and a chained one adds to it: a tap
        // followed by two chained boosters counts 1, 2, 3 and leaves the maximum at 3 or its
        // earlier higher value.
        m_activatedBoostersThisSequence = initial ? 1 : m_activatedBoostersThisSequence + 1;
        maxActivatedBoosters = std::max(maxActivatedBoosters, m_activatedBoostersThisSequence);
    }
    // The flag is read before Activate is called, so a booster already marked as exploding does
    // not raise the count here.
    if (!booster.IsExploding)
    {
        ++m_activeBoosters;
    }
    // The callback runs later, at the hit of the attack, when manager or booster may be gone.
    // Handles let it find that out, where a plain reference would dangle.
    engine::Ref<BoosterManager> self(this);
    engine::Ref<Booster> target(&booster);
    booster.Activate([self, target, initial] {
        if (BoosterManager* manager = self.Get(); manager && target)
        {
            manager->Blast(target, initial);
        }
    });
}

// Runs at the moment of the hit, not when the attack starts. Objects are blasted before the
// activated event is raised, so listeners see the board with the hit already applied.
void BoosterManager::Blast(engine::Ref<Booster> booster, bool initial)
{
    if (ParticleManager* particles = LevelParticles(m_level.Get()))
    {
        StartCoroutine(booster->GetBoosterActivationParticles(*particles));
        particles->EmitParticles(triggerParticles, booster->GetTransform().GetPosition());
    }
    const engine::Vector3 centre = booster->GetTransform().GetPosition();
    HandleBlastedObjects(FindBlastAreaColliders(*booster), centre);
    if (Vantu::GameEvent* channel = boosterActivatedEvent.Get())
    {
        BoosterActivated payload = BoosterActivated::Create(&booster->GetGameObject(), initial, booster->BlastFlags());
        channel->Raise(this, payload);
    }
    if (!booster)
    {
        return;
    }
    engine::Ref<BoosterManager> self(this);
    // The booster stays listed and counted until its animation is over; Finish then removes it.
    // This is what keeps the level-end loop waiting through the whole attack.
    booster->WaitForEndOfAnimation(
        [self, booster] {
            if (BoosterManager* manager = self.Get())
            {
                manager->Finish(booster);
            }
        },
        true);
}

// The animators are reset and the entry removed before Dispose, so the pool gets an object the
// list no longer refers to. The count drops even if the booster has vanished, otherwise waiting
// for zero could go on for ever.
void BoosterManager::Finish(engine::Ref<Booster> booster)
{
    if (Booster* live = booster.Get())
    {
        live->ResetAllAnimators();
        RemoveFromList(live->GetGameObject());
        Vantu::GameObjectPool::Dispose(&live->GetGameObject());
    }
    m_activeBoosters = std::max(0, m_activeBoosters - 1);
}

void BoosterManager::RemoveFromList(const engine::GameObject& object)
{
    std::erase_if(boosters, [&object](const engine::Ref<engine::GameObject>& entry) { return entry == &object; });
}

// Joins the areas of the flags the booster has, then removes what a BirdProof wall hides from the
// centre. A booster with both strip bits queries two boxes.
BoosterManager::ColliderList BoosterManager::FindBlastAreaColliders(Booster& booster)
{
    const engine::Vector3 centre = booster.GetTransform().GetPosition();
    ColliderList result;
    if (booster.HasFlags(Booster::Circle))
    {
        result = FindBlastAreaColliders(centre, Booster::Circle, booster.GetBlastSize(Booster::Circle));
    }
    for (const int strip : {static_cast<int>(Booster::Horizontal), static_cast<int>(Booster::Vertical)})
    {
        if (!booster.HasFlags(strip))
        {
            continue;
        }
        for (const engine::Ref<engine::Collider2D>& hit :
             FindBlastAreaColliders(centre, strip, booster.GetBlastSize(strip)))
        {
            // A collider near the centre lies in both strips of a cross; adding it twice would
            // blast it and count its ball twice.
            if (std::find(result.begin(), result.end(), hit) == result.end())
            {
                result.push_back(hit);
            }
        }
    }
    engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    const engine::Vector2 from{centre.x, centre.y};
    // Casting a ray for each hit is the costly part, so it is skipped when no wall is close enough
    // to block one.
    if (!AnyBirdProofNear(booster, physics))
    {
        return result;
    }
    // Walks backwards so that erasing is simple: erase answers the element after the gap, and the
    // next decrement lands on the one before it. With a, b, c and b erased, the iterator points at
    // c and then moves to a.
    for (auto it = result.end(); it != result.begin();)
    {
        --it;
        engine::Collider2D* collider = it->Get();
        // A BirdProof object is kept without a test, since the ray towards it could hit its own
        // collider and make it shield itself.
        if (!collider || collider->GetGameObject().GetComponent<BirdProof>())
        {
            continue;
        }
        const engine::Vector3 to = collider->GetTransform().GetPosition();
        const engine::Vector2 delta = engine::Vector2{to.x, to.y} - from;
        const float distance = delta.Magnitude();
        // An object exactly at the centre has no direction to cast along, and dividing by its
        // distance would be a division by zero. It stays in the result.
        if (distance <= 0.0f)
        {
            continue;
        }
        std::vector<engine::RaycastHit2D> hits = physics.RaycastAll(from, delta / distance, distance, lineOfSightMask);
        hits.resize(std::min(hits.size(), static_cast<std::size_t>(MAX_SIGHT_HITS)));
        const bool shielded = std::any_of(hits.begin(), hits.end(), [](const engine::RaycastHit2D& hit) {
            // Triggers do not block sight. The wall's collider may sit on a child object, hence
            // the search through the parents.
            const engine::Collider2D* wall = hit.collider.Get();
            return wall && !wall->IsTrigger() && wall->GetComponentInParent<BirdProof>() != nullptr;
        });
        if (shielded)
        {
            it = result.erase(it);
        }
    }
    return result;
}

bool BoosterManager::AnyBirdProofNear(const Booster& booster, engine::Physics2D& physics) const
{
    // Every sight line runs from the centre to a hit's position, inside the blast's bounds grown by
    // the largest reach of a hit's position beyond its collider: no wall there, no line to test.
    constexpr float REACH = 1.0f;
    // Takes the longest full extent over the three shapes, whatever flags the booster has, so the
    // test errs towards finding a wall. The circle's radius is doubled to match the full box
    // sides. If the largest is 2.4, the box below is 4.4 on a side, reaching 2.2 from the centre.
    const float reach =
        std::max({booster.GetBlastSize(Booster::Horizontal).x, booster.GetBlastSize(Booster::Vertical).y,
                  2.0f * booster.GetBlastSize(Booster::Circle).x});
    const engine::Vector3 centre = booster.GetTransform().GetPosition();
    std::array<engine::Ref<engine::Collider2D>, MAX_AREA_HITS> walls;
    const int count = physics.OverlapBoxNonAlloc({centre.x, centre.y}, {reach + 2.0f * REACH, reach + 2.0f * REACH},
                                                 0.0f, walls, lineOfSightMask);
    return std::any_of(walls.begin(), walls.begin() + count, [](const engine::Ref<engine::Collider2D>& wall) {
        return wall && !wall->IsTrigger() && wall->GetComponentInParent<BirdProof>() != nullptr;
    });
}

// Queries the area of a single flag. Any other value, including two bits combined, matches neither
// branch and gives an empty list, so callers split the flags first. At most MAX_AREA_HITS
// colliders are returned.
BoosterManager::ColliderList BoosterManager::FindBlastAreaColliders(engine::Vector3 position, int flag,
                                                                    engine::Vector2 blastSize)
{
    std::array<engine::Ref<engine::Collider2D>, MAX_AREA_HITS> buffer;
    engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    const engine::Vector2 centre{position.x, position.y};
    int count = 0;
    if (flag == Booster::Horizontal || flag == Booster::Vertical)
    {
        count = physics.OverlapBoxNonAlloc(centre, blastSize, 0.0f, buffer, engine::Physics2D::ALL_LAYERS);
    }
    else if (flag == Booster::Circle)
    {
        // For a circle the x of the size is the radius, and y is ignored.
        count = physics.OverlapCircleNonAlloc(centre, blastSize.x, buffer, engine::Physics2D::ALL_LAYERS);
    }
    return ColliderList(buffer.begin(), buffer.begin() + count);
}

// Blasts a circle without a booster: no sight test against BirdProof walls, no activated event and
// no change to the active count. It can still set off a booster in its area.
void BoosterManager::ManualExplosion(engine::Vector2 position, engine::Vector2 blastSize)
{
    HandleBlastedObjects(FindBlastAreaColliders({position.x, position.y, 0.0f}, Booster::Circle, blastSize),
                         {position.x, position.y, 0.0f});
}

void BoosterManager::HandleBlastedObjects(const ColliderList& colliders, engine::Vector3 position)
{
    SpawnableSpawner* spawner = m_level ? m_level->GetSpawner() : nullptr;
    const int colours = spawner ? spawner->MatchableColorCount() : 0;
    // One slot per colour. With three colours, two free balls of colour 0 and one of colour 2 give
    // {2, 0, 1}. Without a spawner there are no slots, and balls are blasted but not counted.
    std::vector<int> amounts(static_cast<std::size_t>(colours), 0);
    std::vector<std::vector<engine::Ref<engine::GameObject>>> objects(static_cast<std::size_t>(colours));
    engine::Ref<Booster> closest;
    float best = std::numeric_limits<float>::max();
    // A blast pops balls, which may disable colliders later in the list: read each through its handle.
    for (const engine::Ref<engine::Collider2D>& handle : colliders)
    {
        engine::Collider2D* collider = handle.Get();
        if (!collider)
        {
            continue;
        }
        Matchable* ball = collider->GetComponentInParent<Matchable>();
        Booster* booster = collider->GetComponentInParent<Booster>();
        IBlastable* blastable = collider->GetComponentInParent<IBlastable>();
        if (ball)
        {
            const int colour = ball->Index();
            // A chained ball is blasted but not counted. The tally is taken before OnBlast, which
            // may change or remove the ball.
            if (!ball->Chained() && colour >= 0 && colour < colours)
            {
                ++amounts[static_cast<std::size_t>(colour)];
                objects[static_cast<std::size_t>(colour)].emplace_back(&ball->GetGameObject());
            }
            ball->OnBlast();
        }
        else if (booster)
        {
            const engine::Vector3 d = booster->GetTransform().GetPosition() - position;
            // The squared distance is enough for comparing, so no root is taken.
            const float distance = d.x * d.x + d.y * d.y;
            // Boosters already going off or fusing are passed over. Of the rest only the nearest
            // is kept, so a chain runs from one booster to the next instead of setting off the
            // whole area at once.
            if (!booster->Activated && !booster->IsExploding && !booster->IsMerging && distance < best)
            {
                closest = booster;
                best = distance;
            }
        }
        else if (blastable)
        {
            blastable->OnBlast();
        }
    }
    SendCustomBlastEvent(std::move(amounts), position, std::move(objects));
    // The frame counter rises when a delayed activation begins and returns to zero in
    // OnLateUpdate, so a second blast in the same frame does not start another chain.
    if (closest && m_activatedBoostersThisFrame == 0)
    {
        StartCoroutine(DelayedBoosterActivation(closest, CHAIN_DELAY));
    }
}

void BoosterManager::SendCustomBlastEvent(std::vector<int> matchableAmounts, engine::Vector3 position,
                                          std::vector<std::vector<engine::Ref<engine::GameObject>>> sourceObjects)
{
    if (Vantu::GameEvent* channel = matchablesBlastedEvent.Get())
    {
        BlastedMatchables payload =
            BlastedMatchables::Create(std::move(matchableAmounts), {position.x, position.y}, std::move(sourceObjects));
        channel->Raise(this, payload);
    }
}

engine::Routine BoosterManager::DelayedBoosterActivation(engine::Ref<Booster> booster, float delay)
{
    if (m_skipEnding || !booster)
    {
        co_return;
    }
    ++m_activatedBoostersThisFrame;
    booster->DelayActivation();
    // Counted from the start of the delay, so the level end also waits for boosters that are due
    // to go off but have not yet attacked.
    ++m_activeBoosters;
    if (booster->IsMerging)
    {
        // The partner is remembered before the wait because the fuse may leave either booster as
        // the survivor. If this one is inactive afterwards, the activation passes to the partner.
        engine::Ref<Booster> partner = booster->MergingWith;
        if (partner)
        {
            partner->DelayActivation();
        }
        while (booster && booster->IsMerging)
        {
            co_await engine::NextFrame{};
        }
        if (!booster || !booster->GetGameObject().ActiveInHierarchy())
        {
            booster = partner;
        }
    }
    for (float timer = 0.0f; timer < delay && !m_skipEnding;)
    {
        co_await engine::NextFrame{};
        timer += GetRuntime().GetTime().DeltaTime();
    }
    // The booster may have gone during the wait. Giving up takes back the count added above,
    // without which the level end would keep waiting.
    if (m_skipEnding || !booster || !booster->GetGameObject().ActiveInHierarchy())
    {
        m_activeBoosters = std::max(0, m_activeBoosters - 1);
        co_return;
    }
    ActivateBooster(*booster, false, false);
}

bool BoosterManager::AnyInput() const
{
    const engine::InputServer& input = GetRuntime().GetServer<engine::InputServer>();
    if (!input.GetTouches().empty())
    {
        return true;
    }
    // Key codes are tried from 1 up to Count, so code 0 is not queried. A held key or touch
    // counts, not just a new press.
    for (int key = 1; key < static_cast<int>(engine::KeyCode::Count); ++key)
    {
        if (input.GetKey(static_cast<engine::KeyCode>(key)))
        {
            return true;
        }
    }
    return false;
}

// Works on the coroutine's own variables by reference. Once skip is true the body cannot run
// again, so the callback fires at most once, and not at all when the ending began as skipped.
void BoosterManager::CheckSkip(bool& skip, std::function<void()>& tapCallback)
{
    if (!skip && AnyInput())
    {
        skip = true;
        m_skipEnding = true;
        if (tapCallback)
        {
            tapCallback();
        }
    }
}

engine::Routine BoosterManager::LevelEndBlastBoostersCoroutine(bool skip, std::function<void()> tapCallback)
{
    m_skipEnding = skip;
    // Lets boosters already going off finish before a new one is picked, still watching for input
    // meanwhile.
    while (m_activeBoosters > 0)
    {
        CheckSkip(skip, tapCallback);
        co_await engine::NextFrame{};
    }
    while (true)
    {
        std::erase_if(boosters, [](const engine::Ref<engine::GameObject>& entry) { return entry == nullptr; });
        if (!boosters.empty() && !skip)
        {
            const int index = GetRuntime().GetRandom().Range(0, static_cast<int>(boosters.size()));
            if (engine::GameObject* object = boosters[static_cast<std::size_t>(index)].Get())
            {
                if (Booster* booster = object->GetComponent<Booster>(); booster && !booster->Activated)
                {
                    // The discount argument keeps the level-end blasts out of the sequence
                    // counters, though boosters they set off in turn are counted.
                    ActivateBooster(*booster, false, true);
                }
            }
            while (m_activeBoosters > 0)
            {
                co_await engine::NextFrame{};
                CheckSkip(skip, tapCallback);
            }
            m_activeBoosters = 0;
            for (float timer = 0.0f; timer < LEVEL_END_INTERVAL && !skip;)
            {
                timer += GetRuntime().GetTime().DeltaTime();
                co_await engine::NextFrame{};
                CheckSkip(skip, tapCallback);
            }
            // Starts over with a fresh list, since the blast and its chain may have removed
            // several boosters. The loop ends when none are left or the player skips.
            continue;
        }
        if (skip)
        {
            // After a skip the remaining boosters are destroyed without blasting. The list is
            // cleared only after the walk, so the iterators stay valid.
            for (auto it = boosters.rbegin(); it != boosters.rend(); ++it)
            {
                if (engine::GameObject* object = it->Get())
                {
                    GetRuntime().Destroy(object);
                }
            }
            boosters.clear();
        }
        co_return;
    }
}

void BoosterManager::OnUpdate()
{
    ILevelRoot* level = m_level.Get();
    SpawnableSpawner* spawner = level ? level->GetSpawner() : nullptr;
    if (!spawner)
    {
        return;
    }
    for (auto it = boosters.rbegin(); it != boosters.rend(); ++it)
    {
        engine::GameObject* object = it->Get();
        // Only one outside is worth the component lookup (the bounds are taken once a frame).
        if (object == nullptr || !level->IsGameObjectOutOfBounds(*object, false))
        {
            continue;
        }
        Booster* booster = object->GetComponent<Booster>();
        // A booster that went off is lifted out of the play area on purpose: it is not brought back.
        if (booster && !booster->Activated && spawner->TryMoveGameObjectToPlayArea(*object))
        {
            // Stops after one successful move, so several boosters outside the bounds return over
            // successive frames. A failed move lets the search go on.
            return;
        }
    }
}

void BoosterManager::OnLateUpdate()
{
    m_activatedBoostersThisFrame = 0;
}

} // namespace VurOzaCore
