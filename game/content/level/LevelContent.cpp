/*
 * Registers the level's templates, channels and sprites, builds the core scene from them and
 * starts a level in it. RegisterLevelContent has to run first: it fills the asset and template
 * registries and leaves a builder with the scene manager, so the scene's objects are made only
 * when that scene loads. LoadBuiltInLevel checks the number against the level store, adds a
 * one-time listener to the scene manager and loads the scene. The listener finds the VurOzaLevel
 * that BuildCoreScene made and has it load the level's JSON. The event channels are shared state,
 * which other content finds by their registered names.
 */
#include "content/level/LevelContent.h"

#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "board/objects/BezierGround.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelObjectContent.h"
#include "content/level/SkyContent.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIServer.h"
#include "framework/events/GameEvent.h"
#include "framework/geometry/BezierCurve.h"
#include "framework/geometry/BezierMesh.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/Variable.h"
#include "level/data/BuiltInLevelStore.h"
#include "level/data/TemplateGuids.h"
#include "level/hud/FlyingGoalObjectManager.h"
#include "level/hud/GoalFlyTargetSetter.h"
#include "level/runtime/BackgroundSky.h"
#include "level/runtime/GoalSpriteMapping.h"
#include "level/runtime/LevelCamera.h"
#include "level/runtime/LevelGoalInfo.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/SceneContainer.h"
#include "level/runtime/ScreenRegions.h"
#include "level/runtime/VurOzaLevel.h"

using namespace VurOzaCore;
using engine::GameObject;
using engine::Runtime;
using engine::Transform;

namespace
{
// Sizes both the flyers' colour targets and the list of ball sprites, so colour indexes 0 to 5
// have an entry in each.
constexpr int BALL_COLOUR_COUNT = 6;
constexpr float MAX_BALL_SPEED = 12.0f;
constexpr float PIXELS_PER_UNIT = 100.0f;
constexpr engine::Color TOP_BAND_COLOUR{0.24f, 0.2f, 0.46f, 1.0f};
constexpr engine::Color BOTTOM_BAND_COLOUR{0.19f, 0.16f, 0.38f, 1.0f};

/// The level's event channels, created once per run.
struct LevelChannels
{
    Vantu::GameEvent* movesChanged;
    Vantu::GameEvent* movesUsed;
    Vantu::GameEvent* floatingText;
    Vantu::GameEvent* matchablesMatched;
    Vantu::GameEvent* matchablesBlasted;
    Vantu::GameEvent* matchablesRemoved;
    Vantu::GameEvent* boosterActivated;
    Vantu::GameEvent* destroyableDestroyed;
    Vantu::GameEvent* rescueAreaReached;
    Vantu::GameEvent* moreMoves;
    Vantu::GameEvent* exitLevel;
    Vantu::GameEvent* loadCoreLevel;
    Vantu::GameEvent* beforeStartLevel;
    Vantu::GameEvent* levelLoaded;
};

/// The assets the core scene is wired to.
struct LevelAssets
{
    // The scene builder keeps its own copy of this struct, so what the pointers lead to must stay
    // in place for as long as the core scene can be loaded.
    LevelChannels channels;
    PrefabManager* prefabs;
    GoalSpriteMapping* goalSprites;
    Vantu::IntVariable* hummingBirdsActive;
    Vantu::GameObjectVariable* goalFlyerService;
    const engine::Template* goalWidget;
    const engine::Template* sky;
};

// The size is given in world units and turned into pixels at the same scale the sprite is drawn
// with, so 0.8 units become 80 pixels and show 0.8 units wide again.
std::shared_ptr<engine::Sprite> Shape(const std::string& name, engine::SpriteShape shape, float units)
{
    return engine::Sprite::CreateShape(name, shape, {units * PIXELS_PER_UNIT, units * PIXELS_PER_UNIT},
                                       PIXELS_PER_UNIT);
}

// Makes a new material at each call, so two grounds built from the template do not share theirs.
std::shared_ptr<engine::Material> Colored(const std::string& name, engine::Color color)
{
    auto material = std::make_shared<engine::Material>(name);
    material->SetMainColor(color);
    return material;
}

// Registers each channel under its name plus "Event": "MovesChanged" becomes "MovesChangedEvent".
// Objects built later look channels up by that full text, so renaming one here cuts them off
// without a compile error.
LevelChannels CreateChannels(engine::AssetRegistry& assets)
{
    auto channel = [&assets](const char* name) {
        return &assets.Create<Vantu::GameEvent>(std::string(name) + "Event");
    };
    // Filled by position in the field order of LevelChannels. The fields share one type, so a
    // swapped pair would still compile and connect the wrong events. The fifth, matchablesBlasted,
    // is registered as "BlastedMatchablesEvent".
    return {channel("MovesChanged"),      channel("MovesUsed"),
            channel("FloatingText"),      channel("MatchablesMatched"),
            channel("BlastedMatchables"), channel("MatchablesRemoved"),
            channel("BoosterActivated"),  channel("DestroyableDestroyed"),
            channel("RescueAreaReached"), channel("MoreMoves"),
            channel("ExitLevel"),         channel("LoadCoreLevel"),
            channel("BeforeStartLevel"),  channel("LevelLoaded")};
}

// Callers keep the address of the returned template in prefab lists and scene assets, so they
// depend on the registry leaving it where it is.
const engine::Template& RegisterTemplate(Runtime& runtime, std::string_view name,
                                         std::function<GameObject&(Runtime&, Transform*)> build)
{
    return runtime.GetTemplates().Register({std::string(name), std::move(build)});
}

// Fills the prefab list in three steps: the basic four by assignment, then the boosters and the
// remaining level objects by appending. The assignment has to come first, since it would throw
// away entries added earlier.
void RegisterLevelObjectTemplates(Runtime& runtime, PrefabManager& prefabs)
{
    const engine::Template& wall =
        RegisterTemplate(runtime, TemplateGuids::WALL, [](Runtime& rt, Transform* parent) -> GameObject& {
            GameObject& object = rt.CreateGameObject("Wall", parent);
            object.SetLayer(LevelContent::GROUND_LAYER);
            object.AddComponent<LevelObject>();
            auto& sprite = object.AddComponent<engine::SpriteRenderer>();
            // Sprite and collider are both one unit square, so the wall stops balls where it is
            // drawn.
            sprite.SetSprite(Shape("Wall", engine::SpriteShape::Rectangle, 1.0f));
            sprite.SetColor({0.45f, 0.33f, 0.25f, 1.0f});
            object.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
            return object;
        });
    const engine::Template& ground =
        RegisterTemplate(runtime, TemplateGuids::BEZIER_GROUND, [](Runtime& rt, Transform* parent) -> GameObject& {
            GameObject& object = rt.CreateGameObject("BezierGround", parent);
            object.SetLayer(LevelContent::GROUND_LAYER);
            object.AddComponent<LevelObject>();
            // The curve is added and initialised before the mesh and BezierGround join the object.
            object.AddComponent<Vantu::BezierCurve>().Init();
            auto& mesh = object.AddComponent<Vantu::BezierMesh>();
            mesh.mainMaterial = Colored("Ground", {0.36f, 0.55f, 0.25f, 1.0f});
            mesh.secondMaterial = Colored("GroundBorder", {0.25f, 0.4f, 0.16f, 1.0f});
            mesh.borderWidth = 0.05f;
            mesh.filledCollider = true;
            // The mesh takes its layer by name where the object takes it by number. Both mean
            // layer 8, which RegisterLevelContent names before it registers the templates.
            mesh.colliderLayerName = std::string(LevelContent::GROUND_LAYER_NAME);
            object.AddComponent<BezierGround>();
            return object;
        });
    const engine::Template& ball = BoardContent::RegisterBallContent(runtime);
    const engine::Template& spawnPoint =
        RegisterTemplate(runtime, TemplateGuids::SPAWN_POINT, [](Runtime& rt, Transform* parent) -> GameObject& {
            GameObject& object = rt.CreateGameObject("SpawnPoint", parent);
            object.AddComponent<LevelObject>();
            return object;
        });
    // Replaces whatever the list held. Each row pairs the guid with the template registered for
    // it, so the two must be changed together.
    prefabs.prefabs = {
        {std::string(TemplateGuids::WALL), "Geometry", &wall},
        {std::string(TemplateGuids::BEZIER_GROUND), "Geometry", &ground},
        {std::string(TemplateGuids::BALL), "Balls", &ball},
        {std::string(TemplateGuids::SPAWN_POINT), "Spawning", &spawnPoint},
    };
    // Levels place boosters, so the level's templates know them even without the board content.
    BoardContent::RegisterBoosterContent(runtime);
    // The lookup goes by guid and relies on RegisterBoosterContent having registered these
    // templates just before.
    for (const std::string_view guid : {TemplateGuids::PLACED_LINE_BOOSTER, TemplateGuids::PLACED_CROSS_BOOSTER,
                                        TemplateGuids::PLACED_CIRCLE_BOOSTER})
    {
        prefabs.prefabs.emplace_back(std::string(guid), "Booster", runtime.GetTemplates().Find(guid));
    }
    // The placed ball's template serves as the base matchable too, so a change to it affects both
    // uses.
    prefabs.baseMatchable = &ball;
    RegisterLevelObjectContent(runtime, prefabs);
}

// Builds one goal of the HUD row: a 120 by 120 root with an 80 by 80 icon and, set 55 lower, the
// amount text. Both children give up raycasts, because either one alone would be enough to catch a
// tap.
const engine::Template& RegisterGoalWidget(Runtime& runtime)
{
    return RegisterTemplate(runtime, "GoalWidget", [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& widget = rt.CreateGameObject("Goal", parent);
        widget.AddComponent<engine::RectTransform>().SetSizeDelta({120.0f, 120.0f});
        GameObject& icon = rt.CreateGameObject("Icon", &widget.GetTransform());
        icon.AddComponent<engine::RectTransform>().SetSizeDelta({80.0f, 80.0f});
        // The goal row only shows progress: a tap over it goes through to the balls beneath.
        icon.AddComponent<engine::Image>().SetRaycastTarget(false);
        GameObject& amount = rt.CreateGameObject("Amount", &widget.GetTransform());
        auto& amountRect = amount.AddComponent<engine::RectTransform>();
        amountRect.SetSizeDelta({120.0f, 40.0f});
        amountRect.SetAnchoredPosition({0.0f, -55.0f});
        auto& amountText = amount.AddComponent<engine::RichText>();
        amountText.SetFontSize(32);
        amountText.SetRaycastTarget(false);
        // The body font, which has the check mark of a met goal; outlined, as it stands on the board.
        amountText.SetOutline(UIStyle::OUTLINE_WIDTH, UIStyle::Palette::Outline);
        return widget;
    });
}

// Connects the goals to the level in two ways: some channels are handed over as plain pointers,
// while the listeners are each given a channel to hear and, apart from the exit listener, a
// handler on the goals.
void WireGoals(LevelGoals& goals, const LevelChannels& channels)
{
    goals.movesChangedEvent = channels.movesChanged;
    goals.movesUsedEvent = channels.movesUsed;
    goals.m_floatingTextEvent = channels.floatingText;
    goals.m_5movesLeftKey = "Level/FiveMovesLeft";
    // The handler is a generic parameter, so handlers with different payload types can go through
    // the same helper.
    auto listen = [&goals](Vantu::GameEventListener& listener, Vantu::GameEvent* channel, const char* method,
                           auto handler) {
        listener.SetListenEvent(channel);
        listener.Response().Add(goals, method, handler);
    };
    listen(goals.rescueAreaReachedListener, channels.rescueAreaReached, "RescueAreaReached",
           &LevelGoals::RescueAreaReached);
    listen(goals.matchablesMatchedListener, channels.matchablesMatched, "MatchablesMatched",
           &LevelGoals::MatchablesMatched);
    listen(goals.matchablesBlastedListener, channels.matchablesBlasted, "BlastedMatchables",
           &LevelGoals::BlastedMatchables);
    listen(goals.matchablesRemovedListener, channels.matchablesRemoved, "RemovedMatchables",
           &LevelGoals::RemovedMatchables);
    listen(goals.boosterActivatedListener, channels.boosterActivated, "BoosterActivated",
           &LevelGoals::BoosterActivated);
    listen(goals.destroyableDestroyedListener, channels.destroyableDestroyed, "DestroyableDestroyed",
           &LevelGoals::DestroyableDestroyed);
    listen(goals.moreMovesEventListener, channels.moreMoves, "OnMoreMoves", &LevelGoals::OnMoreMoves);
    // Gets its channel only; no response is added to it here, unlike the listeners above.
    goals.m_exitLevelEventListener.SetListenEvent(channels.exitLevel);
}

/// A band of the HUD across the screen, between two heights given as parts of the screen's height
/// (the board camera's viewport is cut the same way), behind the HUD's controls. It takes the taps
/// over it: the board is not drawn there.
void AddHudBand(Runtime& runtime, GameObject& hud, const char* name, float fromY, float toY, engine::Color colour)
{
    GameObject& band = runtime.CreateGameObject(name, &hud.GetTransform());
    auto& rect = band.AddComponent<engine::RectTransform>();
    // The anchors span the full width and the given heights, and the zero size delta adds nothing
    // to them. The band therefore follows the window's size: 0.85 to 1 covers the top 15 percent
    // whatever the height.
    rect.SetAnchorMin({0.0f, fromY});
    rect.SetAnchorMax({1.0f, toY});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    band.AddComponent<engine::Image>().SetColor(colour);
}

// Runs at each load of the core scene and makes a fresh set of objects from the shared assets. The
// order follows the wiring: the root comes first because the camera and the goals point back to
// it, the goal row exists before the goals that refer to it, and the board services go in last,
// when the root has its parts.
void BuildCoreScene(Runtime& runtime, const LevelAssets& assets)
{
    GameObject& rootObject = runtime.CreateGameObject("VurOzaLevel");
    auto& root = rootObject.AddComponent<VurOzaLevel>();
    root.prefabManager = assets.prefabs;
    root.loadCoreLevel = assets.channels.loadCoreLevel;
    root.beforeStartLevelEvent = assets.channels.beforeStartLevel;
    root.levelLoadedEvent = assets.channels.levelLoaded;
    root.hummingBirdsActive = assets.hummingBirdsActive;
    root.m_maxRigidbodyVelocity.constantValue = MAX_BALL_SPEED;
    root.m_defaultBackgrounds = {{0.0f, assets.sky}};
    // The MoreMoves channel has two listeners in this scene: this one on the root and another on
    // LevelGoals, wired in WireGoals.
    root.m_moreMovesListener.SetListenEvent(assets.channels.moreMoves);
    root.m_moreMovesListener.Response().Add(root, "OnMovesAcquired", &VurOzaLevel::OnMovesAcquired);
    root.spawner = &rootObject.AddComponent<SpawnableSpawner>();
    root.boosters = &rootObject.AddComponent<BoosterManager>();
    root.powerUps = &rootObject.AddComponent<PowerUpManager>();

    GameObject& cameraObject = runtime.CreateGameObject("LevelCamera");
    cameraObject.SetTag(engine::Camera::MAIN_TAG);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.55f, 0.78f, 0.95f, 1.0f});
    auto& levelCamera = cameraObject.AddComponent<LevelCamera>();
    levelCamera.cam = &camera;
    levelCamera.vurOzaLevel = &root;
    levelCamera.viewport = ScreenRegions::BoardViewport();
    // The start position is read from LevelCamera itself, so changing its base offset needs no
    // second change here.
    cameraObject.GetTransform().SetPosition(levelCamera.BaseOffset);
    root.levelCamera = &levelCamera;

    GameObject& hud = runtime.CreateGameObject("CoreHUD");
    hud.AddComponent<engine::RectTransform>();
    hud.AddComponent<engine::Canvas>();
    // Laid out on the portrait reference, so the goals keep their place and size on any window.
    hud.AddComponent<engine::CanvasScaler>();
    root.m_coreHUD = &hud;
    const engine::Rect board = ScreenRegions::BoardViewport();
    // The two bands cover exactly the heights the board's viewport leaves free. A viewport from
    // 0.1 to 0.85 would give a bottom band from 0 to 0.1 and a top band from 0.85 to 1. They join
    // the HUD before the flyers and the goal row, which belong in front of them.
    AddHudBand(runtime, hud, "TopBand", board.YMax(), 1.0f, TOP_BAND_COLOUR);
    AddHudBand(runtime, hud, "BottomBand", 0.0f, board.YMin(), BOTTOM_BAND_COLOUR);
    GameObject& flyersObject = runtime.CreateGameObject("GoalFlyers", &hud.GetTransform());
    flyersObject.AddComponent<engine::RectTransform>();
    auto& flyers = flyersObject.AddComponent<FlyingGoalObjectManager>();
    flyers.ManagerVariable = assets.goalFlyerService;
    // One target for each ball colour, holding only the pattern of the goal it stands for; the
    // object to fly to is still null at this point.
    for (int colour = 0; colour < BALL_COLOUR_COUNT; ++colour)
    {
        LevelGoalsData::SingleGoal pattern;
        pattern.SetTargetId(colour);
        flyers.Targets.push_back({nullptr, pattern});
    }
    // The same rescue goal is used as a pattern in the flyers' targets and as the Goal of the
    // row's setter, so the two describe the same goal.
    LevelGoalsData::SingleGoal rescue;
    rescue.SetType(LevelGoalsData::GoalType::Rescue);
    rescue.SetTarget(LevelGoalsData::GoalTarget::Spawnable);
    flyers.Targets.push_back({nullptr, rescue});
    GameObject& rowObject = runtime.CreateGameObject("GoalRow", &hud.GetTransform());
    // Rescued eggs aim at the row until it builds a widget for their goal.
    auto& rescueAim = rowObject.AddComponent<GoalFlyTargetSetter>();
    rescueAim.Goal = rescue;
    rescueAim.FlyingObjectManager = assets.goalFlyerService;
    auto& rowRect = rowObject.AddComponent<engine::RectTransform>();
    // Hung from the middle of the screen's top edge, 110 layout units down, so the row stays
    // centred at any width.
    rowRect.SetAnchorMin({0.5f, 1.0f});
    rowRect.SetAnchorMax({0.5f, 1.0f});
    rowRect.SetAnchoredPosition({0.0f, -110.0f});
    auto& row = rowObject.AddComponent<LevelGoalInfo>();
    row.exampleGoal = assets.goalWidget;
    // Read when the scene is built and not at registration, so sprites that other content has put
    // into the mapping by then are the ones shown.
    row.matchableIcons = assets.goalSprites->matchableSprites;
    row.mapping = assets.goalSprites;
    row.m_flyingObjectManagerVariable = assets.goalFlyerService;

    GameObject& goalsObject = runtime.CreateGameObject("LevelGoals");
    auto& goals = goalsObject.AddComponent<LevelGoals>();
    goals.vurOzaLevel = &root;
    goals.m_levelGoalInfo = &row;
    WireGoals(goals, assets.channels);
    root.levelGoals = &goals;
    // Comes after the rest of the wiring, as it receives the root with its spawner, boosters,
    // camera and goals already set.
    BoardContent::InstallBoardServices(runtime, root);
}

// Asks the root for the level's text and loads it from the callback that receives the text.
// Failures are only logged, since nobody waits for an answer at that point.
void LoadLevelInto(VurOzaLevel& root, int number)
{
    // The callback holds a Ref in place of the C++ reference, so it can find out that the root has
    // gone by the time the text arrives.
    engine::Ref<VurOzaLevel> level(&root);
    root.LoadLevelJson(
        LoadCoreLevel::Create(number, std::string(), LevelType::Saga), [level, number](const std::string& text) {
            VurOzaLevel* loaded = level.Get();
            if (loaded == nullptr)
            {
                Vantu::Debug::LogError(
                    "[LevelContent] Built-in level " + std::to_string(number) + " lost its level root", true);
            }
            else if (!loaded->LoadLevelFromJson(text))
            {
                Vantu::Debug::LogError(fmt::format("[LevelContent] Built-in level {} could not be loaded: {}", number,
                                                   loaded->LoadFailure()),
                                       true);
            }
        });
}
} // namespace

// Meant to run once per run, as it creates assets under fixed names. The layers get their names
// before the templates that use them are registered, and the channels exist before the sky and the
// scene builder receive them.
void RegisterLevelContent(Runtime& runtime)
{
    auto& physics = runtime.GetServer<engine::Physics2D>();
    physics.SetLayerName(LevelContent::GROUND_LAYER, std::string(LevelContent::GROUND_LAYER_NAME));
    physics.SetLayerName(LevelContent::CHAIN_LAYER, std::string(LevelContent::CHAIN_LAYER_NAME));
    // Sorting layers back to front: the level's backgrounds stay behind the board.
    runtime.GetServer<engine::RenderServer>().SetSortingLayers({"CoreBackground", "Default"});
    // The goal row's check mark is an inline sprite; without art it is drawn as a check glyph.
    runtime.GetServer<engine::UIServer>().SetInlineSpriteText("Check", "\u2713");
    engine::AssetRegistry& registry = runtime.GetAssets();
    auto& prefabs = registry.Create<PrefabManager>("PrefabManager");
    RegisterLevelObjectTemplates(runtime, prefabs);

    auto& scenes = registry.Create<SceneContainer>("SceneContainer");
    scenes.coreSceneName = std::string(LevelContent::CORE_SCENE_NAME);
    scenes.metaSceneName = "Map";

    auto& goalSprites = registry.Create<GoalSpriteMapping>("GoalSpriteMapping");
    AddLevelObjectGoalSprites(goalSprites);
    goalSprites.genericMatchableSprite = Shape("AnyBall", engine::SpriteShape::Circle, 0.8f);
    // Plain discs until the board content gives the balls' own pictures.
    for (int colour = 0; colour < BALL_COLOUR_COUNT; ++colour)
    {
        // The position in this list is the colour index, so the sprites must go in from 0 upwards:
        // "Ball0" to "Ball5".
        goalSprites.matchableSprites.push_back(
            Shape("Ball" + std::to_string(colour), engine::SpriteShape::Circle, 0.8f));
    }

    const LevelChannels channels = CreateChannels(registry);
    // Filled by position. The last two fields have the same type, so swapping the goal widget and
    // the sky would go unnoticed by the compiler.
    LevelAssets assets{channels,
                       &prefabs,
                       &goalSprites,
                       &registry.Create<Vantu::IntVariable>("HummingBirdsActive"),
                       &registry.Create<Vantu::GameObjectVariable>("GoalFlyerService"),
                       &RegisterGoalWidget(runtime),
                       &RegisterLevelSky(runtime, channels.levelLoaded)};
    // The assets are a local variable and are captured by value, because the builder runs long
    // after this function has returned. The runtime is captured by reference and has to outlive
    // the registered scene.
    runtime.GetSceneManager().RegisterScene(LevelContent::CORE_SCENE_INDEX, std::string(LevelContent::CORE_SCENE_NAME),
                                            [&runtime, assets](engine::Scene&) { BuildCoreScene(runtime, assets); });
}

namespace LevelContent
{
// Adds a listener that waits for the core scene, removes itself and then starts the level. It must
// be added before that scene loads, or it would wait for the next one.
void LoadLevelWhenCoreSceneLoads(Runtime& runtime, int number)
{
    // The listener's id is known only after the lambda has been made, so both share this integer.
    // A plain copy in the lambda would stay 0 and remove the wrong listener.
    auto handle = std::make_shared<int>(0);
    *handle = runtime.GetSceneManager().AddSceneLoadedListener([&runtime, number, handle](engine::Scene& scene) {
        // Another scene loading first leaves the listener in place.
        if (scene.GetBuildIndex() != CORE_SCENE_INDEX)
        {
            return;
        }
        // Without this, each later load of the core scene would start this level number again.
        runtime.GetSceneManager().RemoveSceneLoadedListener(*handle);
        if (VurOzaLevel* root = runtime.FindObjectOfType<VurOzaLevel>())
        {
            LoadLevelInto(*root, number);
        }
        else
        {
            Vantu::Debug::LogError("[LevelContent] The core scene has no level root", true);
        }
    });
}

// Makes its checks before it changes anything: an unknown scene or level number returns false with
// no listener added and no scene load requested.
bool LoadBuiltInLevel(Runtime& runtime, int number)
{
    if (!runtime.GetSceneManager().HasScene(CORE_SCENE_INDEX))
    {
        return false;
    }
    // A caller walking the levels stops at the first number past the last. A number inside the list
    // whose pack is damaged still loads the scene, which then tells why the level is not played.
    // Without the level flow the level root reads the built-in packs through their own store.
    ILevelStore* store = ILevelStore::Of(runtime);
    if (store == nullptr)
    {
        store = &BuiltInLevelStore::Of(runtime);
    }
    // Only the store's answer counts here, so the callback ignores the text; the root asks for the
    // level again once the scene stands. Numbers below 1 are turned away before the store is
    // asked.
    if (number < 1 || !store->GetLevelJsonByNumber(number, [](const std::string&) {}))
    {
        Vantu::Debug::LogError(fmt::format("[LevelContent] There is no built-in level {}", number), true);
        return false;
    }
    // The listener goes in before the load is requested, so it cannot miss the scene.
    LoadLevelWhenCoreSceneLoads(runtime, number);
    return runtime.GetSceneManager().LoadScene(CORE_SCENE_INDEX);
}
} // namespace LevelContent
