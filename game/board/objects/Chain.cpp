/*
 * Builds a row of hinged links between two level objects and lets go of an end when its anchor is
 * destroyed. SetData only stores ids; LevelDataLoaded resolves them, builds the links and
 * subscribes to both anchors, in that order. An anchor's callback unlinks its end, or both ends if
 * the record says so, and CheckChain then decides whether the whole chain object goes. The two
 * broken flags carry the state between these steps. Links also play a sound on collisions.
 */
#include "board/objects/Chain.h"

#include <cmath>
#include <numbers>

#include "board/ILevelRoot.h"
#include "board/objects/Destroyable.h"
#include "board/objects/Lock.h"
#include "board/services/BoardAudio.h"
#include "board/services/LevelObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/kernel/Debug.h"

namespace VurOzaCore
{
namespace
{
constexpr const char* CHAIN_SOUND = "material/chain_movement";

float AngleBetween(engine::Vector2 a, engine::Vector2 b)
{
    const float dot = engine::Vector2::Dot(a.Normalized(), b.Normalized());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos yields
    // NaN, hence the clamp. The result has no sign and lies between 0 and 180 degrees.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot))) * 180.0f / std::numbers::pi_v<float>;
}
} // namespace

void Chain::SetData(const ChainData& data)
{
    m_data = data;
    m_needsToDestroyBoth = data.needsToDestroyBoth;
    m_unlinkBoth = data.unlinkBoth;
    m_anchorOneId = data.anchorOne;
    m_anchorTwoId = data.anchorTwo;
}

void Chain::LevelDataLoaded(ILevelRoot& level)
{
    LevelObject* one = level.FindLevelObject(m_anchorOneId);
    LevelObject* two = level.FindLevelObject(m_anchorTwoId);
    // With either anchor missing, the chain keeps its existing children and subscribes to nothing.
    if (one == nullptr || two == nullptr)
    {
        return;
    }
    m_anchorOne = &one->GetGameObject();
    m_anchorTwo = &two->GetGameObject();
    engine::Transform& transform = GetTransform();
    while (transform.ChildCount() > 0)
    {
        // Must be immediate: the loop waits for the child count to fall, and a deferred destroy
        // would keep it running forever.
        GetRuntime().DestroyImmediate(&transform.GetChild(0).GetGameObject());
    }
    CreateLinks();
    Subscribe(*m_anchorOne, true);
    Subscribe(*m_anchorTwo, false);
}

void Chain::Subscribe(engine::GameObject& anchor, bool one)
{
    // The anchor keeps the callback and may outlive the chain, so it holds a Ref that is checked
    // on each call instead of a bare this pointer.
    const engine::Ref<Chain> self(this);
    // A let-go end ignores its anchor from then on.
    auto callback = [self, one] {
        Chain* chain = self.Get();
        if (chain == nullptr || (one ? chain->m_anchorOneBroken : chain->m_anchorTwoBroken))
        {
            return;
        }
        one ? chain->OnDestroyChainOne() : chain->OnDestroyChainTwo();
    };
    if (auto* destroyable = anchor.GetComponent<Destroyable>())
    {
        destroyable->onDestroyed.push_back(callback);
    }
    // An anchor with both components gets the callback twice; the broken flag makes the second
    // call do nothing.
    if (auto* lock = anchor.GetComponent<Lock>())
    {
        lock->onDestroyed.push_back(callback);
    }
}

void Chain::CreateLinks()
{
    const engine::GameObject* one = m_anchorOne.Get();
    const engine::GameObject* two = m_anchorTwo.Get();
    if (one == nullptr || two == nullptr)
    {
        return;
    }
    m_links.clear();
    if (linkPrefabs.empty())
    {
        Vantu::Debug::LogError("Chain " + GetGameObject().GetName() + " has no link templates");
        return;
    }
    const engine::Vector3 from3 = one->GetTransform().GetPosition();
    const engine::Vector3 to3 = two->GetTransform().GetPosition();
    const engine::Vector2 from{from3.x, from3.y};
    const engine::Vector2 d = engine::Vector2{to3.x, to3.y} - from;
    const engine::Vector2 dir = d.Normalized();
    const float a = AngleBetween(engine::Vector2::Right(), d);
    const float u = AngleBetween(engine::Vector2::Up(), d);
    // AngleBetween has no sign, so the angle to Up tells whether the chain runs downwards. For d =
    // (1, -1), a is 45 and u is 135, which gives -45. A vertical chain gets 90 in both directions.
    const float r = a == 90.0f ? 90.0f : (u > 90.0f ? -a : a);
    const float startOffset = linkWidth * 0.35f;
    const float length = d.Magnitude() - startOffset;
    // startOffset + length is the full anchor distance. With linkWidth 0.5, no space and a
    // distance of 2.2, four links fit; they start at 0.175 and follow every 0.506, so the spare
    // length is spread between them. Anchors closer than one step give no links.
    const int count = static_cast<int>(std::floor((startOffset + length) / (linkWidth + spaceBetweenLinks)));
    const engine::Vector2 p = from + dir * startOffset;
    const engine::Vector2 q = from + dir * (startOffset + length);
    engine::Rigidbody2D* previous = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const engine::Template* prefab = linkPrefabs[static_cast<std::size_t>(i) % linkPrefabs.size()];
        engine::GameObject& link = GetRuntime().Instantiate(*prefab, &GetTransform());
        link.GetTransform().SetAsFirstSibling();
        link.GetTransform().SetEulerAngles({0.0f, 0.0f, r});
        const engine::Vector2 at =
            engine::Vector2::LerpUnclamped(p, q, static_cast<float>(i) / static_cast<float>(count));
        link.GetTransform().SetPosition({at.x, at.y, linkZOffset});
        if (auto* sprite = link.GetComponentInChildren<engine::SpriteRenderer>(true))
        {
            // With a single template the order falls from count to 1 along the chain, so each link
            // is drawn over the next; with several templates it alternates between 0 and 1.
            sprite->SetSortingOrder(linkPrefabs.size() == 1 ? count - i : i % 2);
        }
        auto* joint = link.GetComponent<engine::HingeJoint2D>();
        // Each link hangs on the one before it. The first has no predecessor, so its joint stays
        // as the template set it, and that is the joint UnlinkAnchorOne removes.
        if (previous != nullptr && joint != nullptr)
        {
            joint->SetConnectedBody(previous);
        }
        // The last link gets an extra hinge at its far end for anchor two. If that anchor has no
        // rigidbody, the hinge is left without a connected body.
        if (i == count - 1)
        {
            auto& end = link.AddComponent<engine::HingeJoint2D>();
            end.SetAnchor({linkWidth * 0.5f + spaceBetweenLinks, 0.0f});
            if (auto* body = two->GetComponent<engine::Rigidbody2D>())
            {
                end.SetConnectedBody(body);
            }
        }
        previous = link.GetComponent<engine::Rigidbody2D>();
        m_links.emplace_back(&link);
    }
}

void Chain::UnlinkAnchorOne()
{
    BoardAudio::PostOn(CHAIN_SOUND, GetGameObject());
    if (m_anchorOne && !m_links.empty())
    {
        engine::GameObject* first = m_links.front().Get();
        if (auto* hold = first ? first->GetComponent<engine::HingeJoint2D>() : nullptr)
        {
            GetRuntime().DestroyImmediate(hold);
        }
    }
    // Set even when no joint was removed, because the callbacks and CheckChain go by the flag
    // alone.
    m_anchorOneBroken = true;
}

void Chain::UnlinkAnchorTwo()
{
    BoardAudio::PostOn(CHAIN_SOUND, GetGameObject());
    engine::GameObject* two = m_anchorTwo.Get();
    const engine::Rigidbody2D* anchorBody = two ? two->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (engine::GameObject* last = m_links.empty() ? nullptr : m_links.back().Get())
    {
        for (engine::HingeJoint2D* joint : last->GetComponents<engine::HingeJoint2D>())
        {
            const engine::Rigidbody2D* connected = joint->GetConnectedBody();
            // Picks out the hinge to anchor two, including one without a connected body, while a
            // joint to the previous link stays so that the chain hangs together.
            if (connected == nullptr || connected == anchorBody)
            {
                GetRuntime().DestroyImmediate(joint);
            }
        }
    }
    m_anchorTwoBroken = true;
}

void Chain::OnDestroyChainOne()
{
    UnlinkAnchorOne();
    // With this option one lost anchor marks both ends as broken, so CheckChain can remove the
    // chain straight away.
    if (m_unlinkBoth)
    {
        UnlinkAnchorTwo();
    }
    CheckChain();
}

void Chain::OnDestroyChainTwo()
{
    UnlinkAnchorTwo();
    if (m_unlinkBoth)
    {
        UnlinkAnchorOne();
    }
    CheckChain();
}

void Chain::CheckChain()
{
    if (m_needsToDestroyBoth)
    {
        if (m_anchorOneBroken && m_anchorTwoBroken)
        {
            UnlinkAnchorOne();
            UnlinkAnchorTwo();
        }
    }
    else
    {
        if (m_anchorOneBroken)
        {
            UnlinkAnchorOne();
        }
        if (m_anchorTwoBroken)
        {
            UnlinkAnchorTwo();
        }
    }
    // One loose end leaves the chain hanging from the other. The object goes only once both ends
    // are broken, and a chain that never got links is kept.
    if (m_anchorOneBroken && m_anchorTwoBroken && !m_links.empty())
    {
        GetRuntime().Destroy(&GetGameObject());
    }
}

void ChainLink::OnCollisionEnter2D(const engine::Collision2D& collision)
{
    // The impact speed goes to collisionSound, which decides whether this hit is heard.
    if (collisionSound.TryPlay(GetGameObject(), collision.relativeVelocity.Magnitude()))
    {
        BoardAudio::PostCollision(CHAIN_SOUND, GetGameObject(), collisionSound);
    }
}

} // namespace VurOzaCore
