#pragma once

#include <vector>

#include "board/IData.h"
#include "board/services/CollisionSoundGate.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/ChainData.h"

namespace VurOzaCore
{

/// A row of hinge-jointed links hung between two placed anchors (destroyables or locks). When an anchor
/// goes, the chain lets go at that end (or both, with unlinkBoth); once both ends are free it vanishes.
class Chain : public Vantu::MonoBehaviour, public IData<ChainData>
{
public:
    using ChainData = VurOzaCore::ChainData;

    // Wired by content; without link templates a chain makes no links.
    std::vector<const engine::Template*> linkPrefabs;
    float linkWidth = 1.0f;
    float spaceBetweenLinks = 0.05f;
    float linkZOffset = 0.05f;

    ChainData& Data() override { return m_data; }
    /// Takes the flags and the anchors' instance ids.
    void SetData(const ChainData& data) override;
    /// Finds the anchors, makes the links and listens for the anchors' destruction.
    void LevelDataLoaded(ILevelRoot& level) override;

    /// Makes the links from anchor one to anchor two.
    void CreateLinks();
    void UnlinkAnchorOne();
    void UnlinkAnchorTwo();
    /// Lets go again where free and vanishes once both ends are free.
    void CheckChain();
    void OnDestroyChainOne();
    void OnDestroyChainTwo();

    const std::vector<engine::Ref<engine::GameObject>>& Links() const { return m_links; }
    bool AnchorOneBroken() const { return m_anchorOneBroken; }
    bool AnchorTwoBroken() const { return m_anchorTwoBroken; }

private:
    void Subscribe(engine::GameObject& anchor, bool one);

    ChainData m_data;
    bool m_needsToDestroyBoth = true;
    bool m_unlinkBoth = false;
    int m_anchorOneId = -1;
    int m_anchorTwoId = -1;
    engine::Ref<engine::GameObject> m_anchorOne;
    engine::Ref<engine::GameObject> m_anchorTwo;
    std::vector<engine::Ref<engine::GameObject>> m_links;
    bool m_anchorOneBroken = false;
    bool m_anchorTwoBroken = false;
};

/// One link of a chain: its collision sound.
class ChainLink : public Vantu::MonoBehaviour, public engine::IPhysicsCallbacks2D
{
public:
    CollisionSoundGate collisionSound{0.2f, 0.5};

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace VurOzaCore
