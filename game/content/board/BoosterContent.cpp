/*
 * Builds the booster and hummingbird templates and connects them to a level.
 * RegisterBoosterContent sets up the trigger layer, loads the shared art and registers builder
 * functions that run later, whenever an object is made from a template. InstallBoosterService then
 * gives a level's booster manager and prefab manager those templates, the event channels, the
 * bursts and the streak source, so it has to run after registration for its lookups to find them.
 * Event channels and streak assets are found by name or created on demand, which lets the code
 * that asks first make the object that later callers share.
 */
#include <memory>
#include <string>

#include <fmt/format.h>

#include "board/balls/SpawnableSpawner.h"
#include "board/balls/TouchableObject.h"
#include "board/birds/DestroyableHummingbird.h"
#include "board/birds/HummingBird.h"
#include "board/boosters/Booster.h"
#include "board/boosters/BoosterAnimator.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/LevelObjectBooster.h"
#include "board/boosters/PreLevelBoosters.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/board/BoardContent.h"
#include "content/board/CharacterSkeletons.h"
#include "content/board/StreakBoosterSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/CustomSkeletonAnimation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/AudioEventNames.h"
#include "framework/events/GameEvent.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/data/TemplateGuids.h"
#include "level/runtime/GameSpeedManager.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/events/WinStreakEventManager.h"

using namespace VurOzaCore;
using engine::GameObject;
using engine::Runtime;
using engine::Transform;

namespace
{
// The character draws at 1005, its mark at 1006 and the highlight at 1007. The offsets are added
// where the renderers are built, so a new layer between them needs those changed too.
constexpr int BOOSTER_SORTING_ORDER = 1005;
// RegisterBoosterContent names this layer and cuts its collisions with the others, so an object
// placed on it meets nothing but booster triggers.
constexpr int BOOSTER_TRIGGER_LAYER = 10;
constexpr std::string_view BOOSTER_TRIGGER_LAYER_NAME = "BoosterTrigger";

/// The three characters' looks: line, cross, circle (their names come with their sounds).
struct Character
{
    // Becomes the shape name of the body bone in BoosterCharacterJson.
    const char* shape;
    engine::Color colour;
};
// The index is the booster's kind. The same index picks the character's name, its mark, its parsed
// skeleton and its slot in the component's animations, so entries can't be reordered here alone.
constexpr Character CHARACTERS[] = {
    {"RoundedBox", {0.95f, 0.35f, 0.3f, 1.0f}},
    {"Rectangle", {0.3f, 0.55f, 0.95f, 1.0f}},
    {"Circle", {0.75f, 0.4f, 0.9f, 1.0f}},
};

/// Keeps the parsed characters alive for every booster built from the template.
struct BoosterArt
{
    // Filled in the order of CHARACTERS; a slot is null when its skeleton text did not parse.
    std::shared_ptr<const engine::SkeletonData> characters[3];
    std::shared_ptr<engine::Sprite> highlight;
};

/// A board burst by name, looked up when a booster is built: the level content registers the
/// boosters before the board content registers the bursts (null without the board content).
const engine::Template* Burst(Runtime& rt, std::string_view name)
{
    // The names passed in carry no prefix: "BoosterBlast" is looked up as "Board/BoosterBlast".
    return rt.GetTemplates().Find(std::string(BoardContent::BURST_PREFIX) + std::string(name));
}

// Fills a booster whose component is already added but which is still inactive. Physics sits on
// the root and on two children, Collider and Trigger, while everything drawn hangs under Visuals,
// so the drawn part can be turned apart from the colliders.
void BuildBooster(Runtime& rt, GameObject& booster, const BoosterArt& art, Booster& component)
{
    booster.AddComponent<TouchableObject>();
    booster.AddComponent<engine::Rigidbody2D>();
    GameObject& collider = rt.CreateGameObject("Collider", &booster.GetTransform());
    collider.AddComponent<engine::CircleCollider2D>().SetRadius(BoardContent::BALL_RADIUS);
    GameObject& trigger = rt.CreateGameObject("Trigger", &booster.GetTransform());
    // The fusing trigger meets only other boosters' triggers, so the balls resting against a booster
    // make no trigger contacts to track and report every step.
    trigger.SetLayer(BOOSTER_TRIGGER_LAYER);
    auto& triggerCircle = trigger.AddComponent<engine::CircleCollider2D>();
    // The trigger reaches a little past the solid circle: 0.275 against 0.25. Two boosters resting
    // against each other have centres 0.5 apart, and their triggers reach 0.55 together, so they
    // overlap although the solid circles merely touch.
    triggerCircle.SetRadius(BoardContent::BALL_RADIUS * 1.1f);
    triggerCircle.SetIsTrigger(true);
    GameObject& visuals = rt.CreateGameObject("Visuals", &booster.GetTransform());
    component.fixedRotation = &visuals.GetTransform();
    // All three characters are built for each booster, whatever its flags, so the component has
    // the whole set to choose from when its kind changes.
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::string& name = AudioWrappers::CharacterNames()[kind];
        GameObject& character = rt.CreateGameObject(name, &visuals.GetTransform());
        auto& skeleton = character.AddComponent<engine::SkeletonAnimation>();
        skeleton.SetSkeletonData(art.characters[kind]);
        skeleton.SetSortingOrder(BOOSTER_SORTING_ORDER);
        // The kind's mark over the character, so that a line, a cross and a circle read apart.
        GameObject& mark = rt.CreateGameObject("Mark", &character.GetTransform());
        auto& markRenderer = mark.AddComponent<engine::SpriteRenderer>();
        markRenderer.SetSortingOrder(BOOSTER_SORTING_ORDER + 1);
        // The mark is fitted to the ball's diameter, 2 * 0.25 = 0.5 world units.
        ArtSprites::Of(rt).Show(markRenderer, ArtNames::BOOSTERS[static_cast<std::size_t>(kind)],
                                2.0f * BoardContent::BALL_RADIUS);
        auto& animator = character.AddComponent<BoosterAnimator>();
        animator.m_characterName = name;
        // The component keeps a plain pointer; the animator belongs to the character object below
        // the booster.
        component.animations[static_cast<std::size_t>(kind)] = &animator;
    }
    GameObject& highlightObject = rt.CreateGameObject("Highlight", &visuals.GetTransform());
    auto& highlight = highlightObject.AddComponent<engine::SpriteRenderer>();
    highlight.SetSprite(art.highlight);
    // Alpha starts at 0, so the highlight stays invisible until its alpha is raised through
    // highlightRenderer.
    highlight.SetColor({1.0f, 1.0f, 0.7f, 0.0f});
    highlight.SetSortingOrder(BOOSTER_SORTING_ORDER + 2);
    component.highlightRenderer = &highlight;
    const int flags[] = {Booster::Horizontal, Booster::Vertical, Booster::FourWay, Booster::Circle};
    const engine::Template* blast = Burst(rt, BoardContent::BOOSTER_BLAST_BURST);
    for (const int flag : flags)
    {
        // The four flags share one blast burst. Without the board content the pointer is null, and
        // the entry is still added.
        component.particles.push_back({static_cast<Booster::BlastFlag>(flag), {blast}});
    }
    component.SetType(Spawnable::SpawnableType::Booster);
}

// T is the component to add and has to derive from Booster, since BuildBooster takes it as one.
// The captures are copies because the builder runs long after this call has returned, and the
// copied pointer keeps the art alive with the template.
template <class T>
const engine::Template& RegisterBooster(Runtime& runtime, std::string_view name, std::shared_ptr<BoosterArt> art,
                                        Booster::BlastFlag flags, int level, bool placed)
{
    return runtime.GetTemplates().Register(
        {std::string(name), [art, flags, level, placed](Runtime& rt, Transform* parent) -> GameObject& {
             GameObject& booster = rt.CreateGameObject("Booster", parent);
             // Boosters set into a level carry a LevelObject; the plain template registered under
             // TemplateGuids::BOOSTER does without it.
             if (placed)
             {
                 booster.AddComponent<LevelObject>();
             }
             // Built inactive so the booster wakes with its children in place.
             booster.SetActive(false);
             auto& component = booster.AddComponent<T>();
             BuildBooster(rt, booster, *art, component);
             // Flags and level are set while the booster is still inactive, so they are in place
             // when it wakes.
             component.SetBlastFlags(flags);
             component.SetBoosterLevel(level);
             booster.SetActive(true);
             return booster;
         }});
}

/// A placed hummingbird: a body that falls and rests among the balls (so the camera's descent takes it
/// along), its skeleton kept at real-time speed while the game stands still, the shared speed manager
/// and busy-bird count, and the shell that a neighbouring match of any colour turns into its wake-up.
/// The bird comes before its shell, so a blast reaches the bird's own OnBlast.
void RegisterHummingBird(Runtime& runtime)
{
    // Loaded once at registration and captured by the builder, so all birds share the same
    // skeleton data.
    std::shared_ptr<const engine::SkeletonData> skeleton =
        CharacterSkeletons::Load(runtime, "Hummingbird", CharacterSkeletons::HummingbirdJson);
    runtime.GetTemplates().Register(
        {std::string(TemplateGuids::HUMMINGBIRD), [skeleton](Runtime& rt, Transform* parent) -> GameObject& {
             GameObject& bird = rt.CreateGameObject("HummingBird", parent);
             bird.AddComponent<LevelObject>();
             // Kept inactive until the speed manager, the counter and the shell are set, so the
             // bird wakes with them in place.
             bird.SetActive(false);
             auto& body = bird.AddComponent<engine::Rigidbody2D>();
             body.SetBodyType(engine::RigidbodyType2D::Dynamic);
             bird.AddComponent<engine::CircleCollider2D>().SetRadius(BoardContent::BALL_RADIUS);
             GameObject& spineObject = rt.CreateGameObject("Spine", &bird.GetTransform());
             auto& spine = spineObject.AddComponent<engine::SkeletonAnimation>();
             spine.SetSkeletonData(skeleton);
             spine.SetSortingOrder(BOOSTER_SORTING_ORDER);
             spineObject.AddComponent<engine::CustomSkeletonAnimation>();
             auto& component = bird.AddComponent<HummingBird>();
             component.SetType(Spawnable::SpawnableType::Blastable);
             component.SetPrefabGuid(std::string(TemplateGuids::HUMMINGBIRD));
             // Looked up when the bird is built, so the ball bursts may be registered after this
             // template.
             component.SetParticles(Burst(rt, "MagicPopORANGE"));
             component.SortOrderWhenAnimated = BOOSTER_SORTING_ORDER + 2;
             engine::AssetRegistry& assets = rt.GetAssets();
             // These two assets are looked up without creating them, so they have to exist before
             // a bird is built or the pointers stay null.
             component.GameSpeed = assets.Find<GameSpeedManager>("GameSpeedManager");
             component.HummingBirdsActivated = assets.Find<Vantu::IntVariable>("HummingBirdsActive");
             bird.AddComponent<DestroyableHummingbird>().SetDestroyedByMatch(true);
             bird.SetActive(true);
             return bird;
         }});
}
} // namespace

namespace BoardContent
{
void RegisterBoosterContent(Runtime& runtime)
{
    // The plain booster's template stands for the whole set: if it is there, the layer setup, the
    // skeletons and the other templates are skipped as well.
    if (runtime.GetTemplates().Find(TemplateGuids::BOOSTER))
    {
        return;
    }
    auto& physics = runtime.GetServer<engine::Physics2D>();
    physics.SetLayerName(BOOSTER_TRIGGER_LAYER, std::string(BOOSTER_TRIGGER_LAYER_NAME));
    for (int layer = 0; layer < engine::Physics2D::LAYER_COUNT; ++layer)
    {
        // The last argument is true for layers to ignore. Layer 9 gives true and is cut off; layer
        // 10 itself gives false, so triggers still meet each other.
        physics.IgnoreLayerCollision(BOOSTER_TRIGGER_LAYER, layer, layer != BOOSTER_TRIGGER_LAYER);
    }
    auto art = std::make_shared<BoosterArt>();
    for (int kind = 0; kind < 3; ++kind)
    {
        // The skeletons are named "Booster0" to "Booster2". The inner function captures kind by
        // value and turns that row of CHARACTERS into skeleton text when Load asks for it.
        art->characters[kind] = CharacterSkeletons::Load(runtime, fmt::format("Booster{}", kind), [kind] {
            return CharacterSkeletons::BoosterCharacterJson(CHARACTERS[kind].shape, CHARACTERS[kind].colour);
        });
    }
    art->highlight =
        engine::Sprite::CreateShape("BoosterHighlight", engine::SpriteShape::Circle, {64.0f, 64.0f}, 100.0f);
    // The four templates share one BoosterArt. Just the first is registered as not placed; its
    // horizontal flag and level 0 are the values a new booster starts with.
    RegisterBooster<Booster>(runtime, TemplateGuids::BOOSTER, art, Booster::Horizontal, 0, false);
    RegisterBooster<LevelObjectBooster>(runtime, TemplateGuids::PLACED_LINE_BOOSTER, art, Booster::Horizontal, 0, true);
    RegisterBooster<LevelObjectBooster>(runtime, TemplateGuids::PLACED_CROSS_BOOSTER, art, Booster::FourWay, 1, true);
    RegisterBooster<LevelObjectBooster>(runtime, TemplateGuids::PLACED_CIRCLE_BOOSTER, art, Booster::Circle, 1, true);
    RegisterHummingBird(runtime);
}

// Finds or creates the asset, so callers get a usable manager whether or not the event's own
// content has registered one.
TamselMeta::WinStreakEventManager& WinStreak(Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    auto* found = assets.Find<TamselMeta::WinStreakEventManager>("WinStreakEventManager");
    return found ? *found : assets.Create<TamselMeta::WinStreakEventManager>("WinStreakEventManager");
}

// The link to the win-streak manager is set again on every call, so the source is complete
// whichever caller creates it.
StreakBoosterSource& StreakSource(Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    auto* found = assets.Find<StreakBoosterSource>("StreakBoosterSource");
    StreakBoosterSource& source = found ? *found : assets.Create<StreakBoosterSource>("StreakBoosterSource");
    source.winStreak = &WinStreak(runtime);
    return source;
}

void SetWinStreak(Runtime& runtime, int streak)
{
    // A negative streak is stored as 0, so -3 means no boosters. The value sits on a shared asset,
    // which lets it be set before a level exists.
    StreakSource(runtime).fixedStreak = streak < 0 ? 0 : streak;
}

// Meant to run once per level, since a call adds a response to the listener and a PreLevelBoosters
// component to the level's object.
void InstallBoosterService(Runtime& runtime, VurOzaLevel& level)
{
    BoosterManager* manager = level.Boosters();
    PrefabManager* prefabs = level.prefabManager.Get();
    // Without both services nothing is installed, and the level gets no pre-level boosters either.
    if (!manager || !prefabs)
    {
        return;
    }
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    // A list the level already filled is left as it is.
    if (prefabs->boosters.empty())
    {
        prefabs->boosters.emplace_back(std::string(TemplateGuids::BOOSTER), "Booster",
                                       templates.Find(TemplateGuids::BOOSTER));
    }
    for (const std::string_view guid : {TemplateGuids::PLACED_LINE_BOOSTER, TemplateGuids::PLACED_CROSS_BOOSTER,
                                        TemplateGuids::PLACED_CIRCLE_BOOSTER, TemplateGuids::HUMMINGBIRD})
    {
        // A guid the level already knows keeps its own entry, which also prevents duplicates.
        if (!prefabs->GetPrefabGameObjectByGuid(guid))
        {
            const char* kind = guid == TemplateGuids::HUMMINGBIRD ? "HummingBird" : "Booster";
            prefabs->prefabs.emplace_back(std::string(guid), kind, templates.Find(guid));
        }
    }
    engine::AssetRegistry& assets = runtime.GetAssets();
    // Returns the event of that name, creating it if needed, so sender and listener share one
    // object whichever is set up first.
    auto channel = [&assets](const std::string& name) {
        Vantu::GameEvent* found = assets.Find<Vantu::GameEvent>(name);
        return found ? found : &assets.Create<Vantu::GameEvent>(name);
    };
    manager->prefabManager = prefabs;
    // Unlike the boosters' own bursts, these are looked up right now, so the bursts must be
    // registered before this call or the manager gets null.
    manager->triggerParticles = Burst(runtime, BoardContent::BOOSTER_BLAST_BURST);
    manager->formParticles = Burst(runtime, BoardContent::BOOSTER_FORM_BURST);
    manager->boosterFormedEvent = channel("BoosterFormedEvent");
    manager->boosterActivatedEvent = channel("BoosterActivatedEvent");
    manager->matchablesBlastedEvent = channel("BlastedMatchablesEvent");
    manager->lineOfSightMask = runtime.GetServer<engine::Physics2D>().GetMask({"Ground", "Chain"});
    // Listening stops before the event is swapped, so the listener isn't left subscribed to the
    // old one.
    manager->matchablesMatchedListener.StopListening();
    manager->matchablesMatchedListener.SetListenEvent(channel("MatchablesMatchedEvent"));
    manager->matchablesMatchedListener.Response().Add(*manager, "MatchablesMatched",
                                                      &BoosterManager::MatchablesMatched);
    // Subscribes at once if the manager is already running; for an inactive manager the listener
    // is just configured here.
    if (manager->IsActiveAndEnabled())
    {
        manager->matchablesMatchedListener.StartListening(*manager);
    }
    auto& preLevel = level.GetGameObject().AddComponent<PreLevelBoosters>();
    // The streak comes through the StreakBoosterSource rather than straight from the event
    // manager, so a streak fixed by SetWinStreak reaches the level.
    preLevel.m_winStreakEventManager = &StreakSource(runtime);
    preLevel.m_level = &level;
    preLevel.m_boosterManager = manager;
    preLevel.m_streakParticles = Burst(runtime, "MagicPopORANGE");
    level.preLevelBoosters = &preLevel;
}
} // namespace BoardContent
