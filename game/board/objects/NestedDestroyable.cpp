/*
 * Breaks a piece into pieces of its next form, and works out beforehand what the whole chain of
 * forms will need. DestroySelf swaps random balls for the next template, starts the fly-in of
 * nested pieces and hands them the root's guid, then lets the base class break this piece. The
 * pre-warm and count methods follow the same chain outside play, reading each template through
 * FormOf.
 */
#include "board/objects/NestedDestroyable.h"

#include "board/balls/Matchable.h"
#include "board/balls/Spawnable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/InGameFlyerManager.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/Variable.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore
{
namespace
{
// A level file's counts multiply; beyond this the pools are not filled further.
constexpr std::size_t MAX_PREWARMED = 256;
} // namespace

void NestedDestroyable::OnStart()
{
    // A guid handed down by a parent wins over the piece's own, so that later forms still report
    // under the placed root.
    if (auto* levelObject = GetComponent<LevelObject>(); levelObject != nullptr && m_parentPrefabGuid.empty())
    {
        m_parentPrefabGuid = levelObject->Data().PrefabGuid();
    }
    // This also replaces a collection guid that was set before the start.
    m_collectionGuid = m_parentPrefabGuid;
    Destroyable::OnStart();
}

void NestedDestroyable::SetParentPrefabGuid(std::string guid)
{
    m_parentPrefabGuid = std::move(guid);
    m_collectionGuid = m_parentPrefabGuid;
}

void NestedDestroyable::DestroySelf()
{
    // Without this test a second call would make a second set of pieces and report the break
    // twice.
    if (IsDestroyed())
    {
        return;
    }
    ILevelRoot* level = Level();
    SpawnableSpawner* spawner = level ? level->GetSpawner() : nullptr;
    ILevelRoot* spawnerLevel = spawner ? spawner->GetVurOzaLevel() : nullptr;
    const engine::Vector3 from = GetTransform().GetPosition();
    // The loop does nothing for the last form, for a count of zero or less, or without a spawner
    // that has a level; the piece then simply breaks.
    for (int i = 0; i < nextObjectCount && spawnerLevel != nullptr && nextObjectPrefab != nullptr; ++i)
    {
        engine::GameObject* piece = spawner->ReplaceRandomMatchableWithPrefab(*nextObjectPrefab);
        auto* destroyable = piece ? piece->GetComponent<Destroyable>() : nullptr;
        if (destroyable == nullptr)
        {
            // A failed replacement is skipped and not tried again: with a count of 3 and one
            // failure, two pieces appear.
            continue;
        }
        destroyable->SetLevel(level);
        destroyable->LevelDataLoaded(*spawnerLevel);
        if (auto* nested = dynamic_cast<NestedDestroyable*>(destroyable))
        {
            nested->AnimateFromPosition(from, *spawnerLevel);
            nested->SetParentPrefabGuid(m_parentPrefabGuid);
        }
    }
    // The new pieces exist before the event goes out, so listeners already find the next form on
    // the board.
    RaiseDestroyed(m_parentPrefabGuid, -1, false);
    // The break has just been reported under the root's guid; clearing the flag keeps the base
    // class from reporting it again.
    m_callOnDestroyedEvent = false;
    Destroyable::DestroySelf();
}

void NestedDestroyable::AnimateFromPosition(engine::Vector3 position, ILevelRoot& level)
{
    SpawnableSpawner* spawner = level.GetSpawner();
    // The flyer manager is searched for under the root of the spawner's hierarchy. If it is not
    // there, the piece stays visible at its place.
    InGameFlyerManager* flyers =
        spawner ? spawner->GetTransform().GetRoot().GetGameObject().GetComponentInChildren<InGameFlyerManager>()
                : nullptr;
    if (flyers == nullptr || m_flyer == nullptr)
    {
        return;
    }
    const engine::AnimationCurve curve =
        m_positionCurve ? m_positionCurve->CurrentValue() : engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // The piece may break and come back from its pool before the flyer lands: only this use counts.
    const engine::Ref<engine::SpriteRenderer> picture = m_renderer;
    // A piece without a Spawnable always counts as use 0, so for it the check rests on the Ref
    // alone.
    auto useOf = [](const NestedDestroyable& piece) {
        const Spawnable* spawnable = piece.GetComponent<Spawnable>();
        return spawnable ? spawnable->UseCount() : 0u;
    };
    // The use count is taken now, at launch. If it is 3 here and 4 when a callback runs, the
    // object is serving as another piece, and null tells the callback to leave its picture alone.
    auto sameUse = [self = engine::Ref<NestedDestroyable>(this), use = useOf(*this), useOf]() -> NestedDestroyable* {
        NestedDestroyable* piece = self.Get();
        return piece != nullptr && useOf(*piece) == use ? piece : nullptr;
    };
    flyers->SpawnFlyer(
        *m_flyer, GetTransform(), position, curve, nullptr, m_flightDuration, 1.0f, true, true,
        [sameUse, picture](engine::GameObject* flyer, engine::GameObject*) {
            engine::SpriteRenderer* own = picture.Get();
            auto* carried = flyer ? flyer->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
            // Leaving before the picture is hidden keeps the piece visible when the flyer has
            // nothing to show in its place.
            if (sameUse() == nullptr || own == nullptr || carried == nullptr)
            {
                return;
            }
            carried->SetSprite(own->GetSprite());
            carried->SetColor(own->GetColor());
            carried->SetEnabled(true);
            own->GetGameObject().SetActive(false);
        },
        [sameUse, picture, flyers = engine::Ref<InGameFlyerManager>(flyers)](engine::GameObject* flyer,
                                                                             engine::GameObject*) {
            engine::SpriteRenderer* own = picture.Get();
            if (sameUse() != nullptr && own != nullptr)
            {
                own->GetGameObject().SetActive(true);
                if (flyer != nullptr)
                {
                    // The picture takes over the flyer's final rotation, so it does not snap to
                    // another angle at the handover.
                    own->GetTransform().SetRotation(flyer->GetTransform().GetRotation());
                }
            }
            // This part runs even when the piece is gone, because the flyer has to be hidden and
            // disposed of either way.
            if (auto* carried = flyer ? flyer->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr)
            {
                carried->SetEnabled(false);
            }
            if (InGameFlyerManager* service = flyers.Get())
            {
                service->DisposeAfterDelay(flyer, 0.3f);
            }
        });
}

NestedDestroyable::Form NestedDestroyable::FormOf(const engine::Template& prefab)
{
    // The next form is stored on a component, so the template has to be built before it can be
    // read. The values are copied out before the sample is destroyed, since nested points into it.
    engine::GameObject& sample = GetRuntime().Instantiate(prefab);
    Form form;
    if (const auto* nested = sample.GetComponent<NestedDestroyable>())
    {
        form = {nested->nextObjectPrefab, nested->nextObjectCount, nested->m_destroyParticles, true};
    }
    GetRuntime().DestroyImmediate(&sample);
    return form;
}

std::vector<const engine::Template*> NestedDestroyable::GetPrewarmedParticles(int /*index*/, int /*extraIndex*/)
{
    std::vector<const engine::Template*> particles{m_destroyParticles};
    // Each nested form adds one entry after this piece's own. The size limit also ends a chain of
    // templates that leads back to itself.
    for (const engine::Template* next = nextObjectPrefab; next != nullptr && particles.size() < MAX_PREWARMED;)
    {
        const Form form = FormOf(*next);
        if (!form.nested)
        {
            break;
        }
        particles.push_back(form.particles);
        next = form.next;
    }
    return particles;
}

std::vector<const engine::Template*> NestedDestroyable::GetPrewarmedObjects()
{
    std::vector<const engine::Template*> objects;
    std::size_t amount = 1;
    const engine::Template* next = nextObjectPrefab;
    int count = nextObjectCount;
    while (next != nullptr)
    {
        // Counts multiply down the chain: 3 and then 2 give 3 objects of the first form and 6 of
        // the second, 9 in all. A negative count is taken as 0.
        amount *= static_cast<std::size_t>(std::max(count, 0));
        if (objects.size() + amount > MAX_PREWARMED)
        {
            Vantu::Debug::LogWarning("NestedDestroyable: pre-warming capped at " + std::to_string(MAX_PREWARMED) +
                                     " objects for " + GetGameObject().GetName());
            // Fills up to the limit exactly: with 200 listed and 100 more due, 56 are added. The
            // list is below the limit whenever the loop gets here, so the subtraction cannot wrap.
            amount = MAX_PREWARMED - objects.size();
        }
        objects.insert(objects.end(), amount, next);
        // The template is listed before this test, so a last form that is not nested is pre-warmed
        // too.
        const Form form = FormOf(*next);
        if (!form.nested || objects.size() >= MAX_PREWARMED)
        {
            break;
        }
        next = form.next;
        count = form.count;
    }
    return objects;
}

int NestedDestroyable::GetRecursiveTargetAmount()
{
    int total = 1;
    int pieces = 1;
    const engine::Template* next = nextObjectPrefab;
    int count = nextObjectCount;
    for (int depth = 0; depth < MAX_TARGET_DEPTH && next != nullptr; ++depth)
    {
        // For counts of 3 and 2 the total goes from 1 to 4 to 10. Pieces of a form that is not
        // nested are still added before the loop ends.
        pieces *= count;
        total += pieces;
        const Form form = FormOf(*next);
        if (!form.nested)
        {
            break;
        }
        next = form.next;
        count = form.count;
    }
    return total;
}

} // namespace VurOzaCore
