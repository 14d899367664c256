/*
 * Moves bodies from an entrance to the exit that shares its portal ID, one at a time. Trigger
 * contact only raises a flag; the per-frame update then checks that the exit is clear, picks a
 * body from an overlap query and starts the coroutine that shrinks, moves and regrows it. The
 * active body, its game object and its use count describe the transfer in progress: they are set
 * before the coroutine starts, checked after its waits and cleared when it ends, which lets the
 * next body in.
 */
#include "board/objects/Portal.h"

#include <algorithm>
#include <array>

#include "board/balls/Matchable.h"
#include "board/balls/Spawnable.h"
#include "board/boosters/Booster.h"
#include "board/objects/Destroyable.h"
#include "board/objects/Lock.h"
#include "board/objects/Rescuable.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace VurOzaCore
{
namespace
{
constexpr int OVERLAP_BUFFER = 200;

void SetLook(engine::SpriteRenderer* look, bool active)
{
    if (look != nullptr)
    {
        look->GetGameObject().SetActive(active);
    }
}
} // namespace

void Portal::SetData(const PortalData& data)
{
    m_data = data;
    m_entrance = data.entrance;
    m_portalID = data.portalID;
}

void Portal::UpdateGraphics()
{
    SetLook(portalIn.Get(), m_entrance);
    SetLook(portalOut.Get(), !m_entrance);
    // One radius feeds both the trigger collider and the overlap query in GetRigidBodiesOnTop.
    m_size = m_entrance ? portalInRadius : portalOutRadius;
    if (auto* circle = GetComponent<engine::CircleCollider2D>())
    {
        circle->SetRadius(m_size);
    }
}

void Portal::OnStart()
{
    UpdateGraphics();
    if (m_entrance)
    {
        // Pairing happens once, with the first exit found under this ID, so an exit needs its data
        // by the time the entrance starts.
        for (Portal* other : GetRuntime().FindObjectsOfType<Portal>())
        {
            if (!other->m_entrance && other->m_portalID == m_portalID)
            {
                m_connectedTo = engine::Ref<Portal>(other);
                break;
            }
        }
    }
    RegisterUpdate();
}

void Portal::OnDisable()
{
    UnregisterUpdate();
    // The routine dies with the object's activity; a body still held gets its shape and motion back.
    if (engine::GameObject* object = m_activeGameObject.Get(); object != nullptr && StillOnBoard(*object))
    {
        if (engine::Rigidbody2D* body = m_activeObject.Get())
        {
            body->SetIsKinematic(false);
        }
    }
    EndTransfer();
}

void Portal::OnTriggerStay2D(engine::Collider2D& /*other*/)
{
    if (m_entrance)
    {
        m_portalActive = true;
    }
}

void Portal::OnUpdate()
{
    if (!m_entrance || !m_portalActive || m_connectedTo.Get() == nullptr || IsTransferring())
    {
        return;
    }
    // The flag stays set while the exit is occupied, so the entrance asks again each frame until
    // it clears.
    if (!m_connectedTo->GetRigidBodiesOnTop().empty())
    {
        return;
    }
    const std::vector<engine::Rigidbody2D*> bodies = GetRigidBodiesOnTop();
    if (bodies.empty())
    {
        // Stops the queries until a trigger contact sets the flag again.
        m_portalActive = false;
        return;
    }
    engine::Rigidbody2D& body = *bodies.front();
    m_activeObject = engine::Ref<engine::Rigidbody2D>(&body);
    m_activeGameObject = engine::Ref<engine::GameObject>(&body.GetGameObject());
    const auto* spawnable = body.GetGameObject().GetComponent<Spawnable>();
    m_activeUseCount = spawnable != nullptr ? spawnable->UseCount() : 0;
    StartCoroutine(Portalize(body));
}

std::vector<engine::Rigidbody2D*> Portal::GetRigidBodiesOnTop() const
{
    std::array<engine::Ref<engine::Collider2D>, OVERLAP_BUFFER> hits;
    const engine::Vector3 position = GetTransform().GetPosition();
    auto& physics = GetRuntime().GetServer<engine::Physics2D>();
    const int count = physics.OverlapCircleNonAlloc({position.x, position.y}, m_size, hits);
    std::vector<engine::Rigidbody2D*> bodies;
    for (int i = 0; i < count; ++i)
    {
        engine::Collider2D* collider = hits[static_cast<std::size_t>(i)].Get();
        if (collider == nullptr || &collider->GetGameObject() == &GetGameObject())
        {
            continue;
        }
        engine::Rigidbody2D* body = collider->GetAttachedRigidbody();
        if (body != nullptr && IsMovable(body->GetGameObject()))
        {
            // A body with two colliders in range is listed twice; OnUpdate uses only emptiness and
            // the front entry.
            bodies.push_back(body);
        }
    }
    return bodies;
}

bool Portal::IsMovable(const engine::GameObject& object) const
{
    // An object keeps its components through pool reuse, so the lookups are made once.
    auto [it, added] = m_movableKinds.try_emplace(object.GetInstanceID());
    MovableKind& kind = it->second;
    if (added)
    {
        kind.booster = object.GetComponent<Booster>();
        kind.movable = object.GetComponent<Matchable>() != nullptr || object.GetComponent<Destroyable>() != nullptr ||
                       object.GetComponent<Key>() != nullptr || object.GetComponent<Rescuable>() != nullptr;
    }
    const Booster* booster = kind.booster.Get();
    // The cached lookup settles what the object is, but merging is read on each call because it
    // can change.
    return booster != nullptr ? !booster->IsMerging : kind.movable;
}

bool Portal::StillOnBoard(const engine::GameObject& object) const
{
    if (!object.ActiveInHierarchy())
    {
        return false;
    }
    const auto* spawnable = object.GetComponent<Spawnable>();
    // With a count of 3 stored at the start, a pooled object that comes back with 4 is in another
    // life and counts as gone. Objects without a Spawnable are judged by activity alone.
    return spawnable == nullptr || spawnable->UseCount() == m_activeUseCount;
}

void Portal::EndTransfer()
{
    m_activeObject = {};
    m_activeGameObject = {};
    m_activeUseCount = 0;
}

engine::Routine Portal::Portalize(engine::Rigidbody2D& rigid)
{
    engine::Ref<engine::Rigidbody2D> body(&rigid);
    engine::Ref<engine::GameObject> object(&rigid.GetGameObject());
    engine::Transform& trans = rigid.GetTransform();
    rigid.SetVelocity({0.0f, 0.0f});
    // Kinematic while it is carried, so that gravity and contacts do not pull against the
    // positions set below.
    rigid.SetIsKinematic(true);
    const engine::Vector3 start = trans.GetPosition();
    const engine::Vector3 centre = GetTransform().GetPosition();
    const engine::Vector3 startScale = trans.GetLocalScale();
    // The floor keeps both loops running at least once for a zero or negative duration; without it
    // the body would jump to the exit within one frame.
    const float duration = std::max(inOutDuration, 1e-4f);

    // A body taken off the board mid-way ends the transfer and is left alone.
    auto gone = [this, &object]() { return object.Get() == nullptr || !StillOnBoard(*object); };
    float timer = 0.0f;
    while (timer < duration)
    {
        timer += GetRuntime().GetTime().DeltaTime();
        // With a duration of 0.4 and 0.1 elapsed, t is 0.25: the body is a quarter of the way to
        // the centre and at 0.75 of its scale.
        const float t = std::min(1.0f, timer / duration);
        trans.SetPosition(start + (centre - start) * t);
        trans.SetLocalScale(startScale * std::max(0.0f, 1.0f - timer / duration));
        co_await engine::NextFrame{};
        if (gone())
        {
            EndTransfer();
            co_return;
        }
    }
    Portal* exit = m_connectedTo.Get();
    // If the exit has gone meanwhile, the body grows back at the entrance's centre.
    trans.SetPosition(exit != nullptr ? exit->GetTransform().GetPosition() : centre);
    timer = 0.0f;
    while (timer < duration)
    {
        timer += GetRuntime().GetTime().DeltaTime();
        trans.SetLocalScale(startScale * std::min(1.0f, timer / duration));
        co_await engine::NextFrame{};
        if (gone())
        {
            EndTransfer();
            co_return;
        }
    }
    trans.SetLocalScale(startScale);
    // Physics takes the body back before it is given its exit velocity.
    body->SetIsKinematic(false);
    body->SetVelocity(exitVelocity);
    EndTransfer();
}

} // namespace VurOzaCore
