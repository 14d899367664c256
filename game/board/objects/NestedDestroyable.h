#pragma once

#include <string>
#include <vector>

#include "board/objects/Destroyable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/kernel/Variable.h"

namespace VurOzaCore
{

/// A destroyable that comes back in its next form: a broken piece turns random balls into pieces of
/// the next form. Every piece of the tree reports its destruction under its placed root's guid.
class NestedDestroyable : public Destroyable
{
public:
    /// How deep the editor count looks below a piece.
    static constexpr int MAX_TARGET_DEPTH = 5;

    // Wired by content; the last form has no next template.
    const engine::Template* nextObjectPrefab = nullptr;
    int nextObjectCount = 0;
    /// Flight path of a new piece; a straight line without one.
    engine::Ref<Vantu::AnimationCurveVariable> m_positionCurve;
    /// Flight time of a new piece in seconds.
    float m_flightDuration = 0.5f;
    /// The flyer that carries a new piece's sprite on its way in; without one the piece just appears.
    const engine::Template* m_flyer = nullptr;

    /// The guid under which this piece counts for goals (its root's).
    const std::string& CollectionGuid() const { return m_collectionGuid; }
    void SetCollectionGuid(std::string guid) { m_collectionGuid = std::move(guid); }
    /// The root's guid; a piece made during play takes its parent's.
    const std::string& ParentPrefabGuid() const { return m_parentPrefabGuid; }
    void SetParentPrefabGuid(std::string guid);

    /// Makes the next form's pieces, reports the root's guid, then breaks as any destroyable.
    void DestroySelf() override;
    std::vector<const engine::Template*> GetPrewarmedObjects() override;
    std::vector<const engine::Template*> GetPrewarmedParticles(int index, int extraIndex) override;
    /// The fly-in of a new piece, already at its place, from a world position: a flyer carries its
    /// sprite there while the piece's own picture is hidden.
    void AnimateFromPosition(engine::Vector3 position, ILevelRoot& level);
    /// 1 + the pieces the tree makes, at most MAX_TARGET_DEPTH levels down: what a goal on the root
    /// can count.
    int GetRecursiveTargetAmount();

protected:
    void OnStart() override;

private:
    /// The nested piece a template builds, read from a throwaway instance (null when it has none).
    struct Form
    {
        const engine::Template* next = nullptr;
        int count = 0;
        const engine::Template* particles = nullptr;
        bool nested = false;
    };
    Form FormOf(const engine::Template& prefab);

    std::string m_parentPrefabGuid;
    std::string m_collectionGuid;
};

} // namespace VurOzaCore
