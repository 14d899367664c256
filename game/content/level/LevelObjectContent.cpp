/*
 * Registers the templates that build the level's obstacles, geometry, keys, locks and eggs, and
 * lists them by guid for the prefab manager. Registering only stores a build function; the objects
 * are made later, when a template is built. Channels, flight curve and flyer are therefore looked
 * up by name inside the build functions, and must exist by the first build but not yet at
 * registration: the level's channels are created after this code has run. Most obstacles share
 * AddDestroyable and AddSprite, and the characters share AddSkeleton. The goal pictures for the
 * same guids are added separately by AddLevelObjectGoalSprites.
 */
#include "content/level/LevelObjectContent.h"

#include <memory>
#include <string>

#include "audio/RotatingPlatformAudio.h"
#include "board/balls/Spawnable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/objects/BirdProof.h"
#include "board/objects/Chain.h"
#include "board/objects/Destroyable.h"
#include "board/objects/DynamicPlatform.h"
#include "board/objects/FerrObject.h"
#include "board/objects/GlassPane.h"
#include "board/objects/Jelly.h"
#include "board/objects/Lock.h"
#include "board/objects/NestedDestroyable.h"
#include "board/objects/PaintBall.h"
#include "board/objects/PaintObject.h"
#include "board/objects/Portal.h"
#include "board/objects/Rescuable.h"
#include "board/objects/RescueArea.h"
#include "board/objects/TrappedMatchable.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/board/BoardMaterials.h"
#include "content/board/CharacterSkeletons.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/animation/SpineAnimator.h"
#include "level/data/TemplateGuids.h"
#include "level/runtime/GoalSpriteMapping.h"
#include "pathterrain/PathTerrain.h"

using namespace VurOzaCore;
using engine::GameObject;
using engine::Runtime;
using engine::Transform;

namespace
{
constexpr float PIXELS_PER_UNIT = 100.0f;
// Side of the shared obstacle box and its sprites in world units. The paint spinner uses it as a
// radius, which makes the spinner one unit wide.
constexpr float OBSTACLE_SIZE = 0.5f;
constexpr float PAINT_DROP_SIZE = 0.2f;
// The other orders are set around this one: a trapped ball is drawn at 4, obstacles at 5,
// highlights, lock counters and paint trails at 6, paint drops at 7 and glass panes at 10.
constexpr int OBSTACLE_SORTING_ORDER = 5;
constexpr float NESTED_FLIGHT_SECONDS = 0.5f;

using Build = std::function<GameObject&(Runtime&, Transform*)>;

// The guid is copied into the registry. Callers keep the address of the returned template, so it
// has to stay where it is.
const engine::Template& Register(Runtime& runtime, std::string_view guid, Build build)
{
    return runtime.GetTemplates().Register({std::string(guid), std::move(build)});
}

std::shared_ptr<engine::Sprite> Shape(const std::string& name, engine::SpriteShape shape, float units)
{
    return engine::Sprite::CreateShape(name, shape, {units * PIXELS_PER_UNIT, units * PIXELS_PER_UNIT},
                                       PIXELS_PER_UNIT);
}

/// A square of one colour, for looks that come from their sprite rather than their renderer's tint.
std::shared_ptr<engine::Sprite> Square(const std::string& name, engine::Color colour)
{
    constexpr int PIXELS = 16;
    // The buffer starts fully clear, and the loops then write each of its pixels.
    auto texture = std::make_shared<engine::Texture2D>(name, engine::PixelBuffer::Filled(PIXELS, PIXELS, 0, 0, 0, 0));
    for (int y = 0; y < PIXELS; ++y)
    {
        for (int x = 0; x < PIXELS; ++x)
        {
            texture->SetPixel(x, y, colour);
        }
    }
    texture->Apply();
    // 16 pixels over 0.5 units give 32 pixels per unit, so the square is as large as an obstacle.
    return engine::Sprite::Create(name, texture, {0.0f, 0.0f, PIXELS, PIXELS}, {0.5f, 0.5f}, PIXELS / OBSTACLE_SIZE);
}

// Puts the picture on a child object, so one parent can carry several renderers with their own
// order and tint. The sprite may be null when it is chosen later, as for the paint flyer's drop.
engine::SpriteRenderer& AddSprite(Runtime& runtime, GameObject& parent, const std::string& name,
                                  std::shared_ptr<engine::Sprite> sprite, engine::Color colour, int order)
{
    GameObject& child = runtime.CreateGameObject(name, &parent.GetTransform());
    auto& renderer = child.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetColor(colour);
    renderer.SetSortingOrder(order);
    return renderer;
}

/// The parts every destroyable shares: its body (off until the level has loaded), box collider,
/// sprite, highlight and the destroyed channel.
template <class Kind>
Kind& AddDestroyable(Runtime& runtime, GameObject& object, engine::SpriteShape shape, engine::Color colour,
                     const char* art = nullptr)
{
    // Obstacles move no faster than the balls beside them: discrete contacts hold them.
    object.AddComponent<engine::Rigidbody2D>().SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
    // The box stays square whatever shape is asked for: the shape goes to the pictures only, so a
    // round rock still collides as a half-unit box.
    object.AddComponent<engine::BoxCollider2D>().SetSize({OBSTACLE_SIZE, OBSTACLE_SIZE});
    auto& destroyable = object.AddComponent<Kind>();
    destroyable.m_renderer =
        &AddSprite(runtime, object, "Sprite", Shape("Obstacle", shape, OBSTACLE_SIZE), colour, OBSTACLE_SORTING_ORDER);
    // Kinds without an art name, such as mud and jelly, keep the plain shape and its tint.
    if (art != nullptr)
    {
        ArtSprites::Of(runtime).Show(*destroyable.m_renderer, art);
    }
    // Has the obstacle's own shape and size and sits one order above it, at 6 over 5, so it covers
    // the obstacle exactly.
    destroyable.m_highlightRenderer = &AddSprite(runtime, object, "Highlight", Shape("Highlight", shape, OBSTACLE_SIZE),
                                                 engine::Color::White(), OBSTACLE_SORTING_ORDER + 1);
    // Found by its registered name when the obstacle is built. The channel does not exist yet when
    // the templates are registered, so this lookup cannot move out to the registration.
    destroyable.onDestroyedEvent = runtime.GetAssets().Find<Vantu::GameEvent>("DestroyableDestroyedEvent");
    return destroyable;
}

// Registers a placed obstacle that needs nothing beyond the shared parts; Kind chooses the
// component. The name and art are captured as bare pointers, so callers must pass strings that
// last for the whole run, as literals do.
template <class Kind = Destroyable>
const engine::Template& PlacedDestroyable(Runtime& runtime, std::string_view guid, const char* name,
                                          engine::SpriteShape shape, engine::Color colour, const char* art = nullptr)
{
    return Register(runtime, guid, [name, shape, colour, art](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject(name, parent);
        object.AddComponent<LevelObject>();
        AddDestroyable<Kind>(rt, object, shape, colour, art);
        return object;
    });
}

// The renderer's tint is white because the colour comes from the sprites; any other tint would be
// mixed into them.
const engine::Template& RegisterJelly(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::JELLY, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("Jelly", parent);
        object.AddComponent<LevelObject>();
        auto& jelly = AddDestroyable<Jelly>(rt, object, engine::SpriteShape::Rectangle, engine::Color::White());
        // Jelly reaches its picture through a second field, which points to the same renderer that
        // the shared destroyable code uses.
        jelly.m_sprite = jelly.m_renderer;
        // One sprite for each entry of the colour table, in table order, so a colour index picks
        // its sprite directly. The alpha of 0.8 is part of the pixels and lets a little of the
        // background through.
        for (const SpawnableSpawner::MatchableInfo& info : SpawnableSpawner::MatchableInfos)
        {
            jelly.m_colorSprites.push_back(
                Square("Jelly" + info.name, {info.color.r, info.color.g, info.color.b, 0.8f}));
        }
        return object;
    });
}

// Combines a spawnable and a destroyable on one object: the trap can be destroyed, while the
// Spawnable beside it makes the object known as one of the Destroyable type.
const engine::Template& RegisterTrappedBall(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::TRAPPED_BALL, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("TrappedBall", parent);
        object.AddComponent<LevelObject>();
        auto& spawnable = object.AddComponent<Spawnable>();
        spawnable.SetType(Spawnable::SpawnableType::Destroyable);
        auto& trap = AddDestroyable<TrappedMatchable>(rt, object, engine::SpriteShape::Rectangle,
                                                      {0.5f, 0.75f, 0.9f, 0.5f}, ArtNames::TRAP);
        // The Spawnable is added first so that the trap can be given a pointer to it. Both live on
        // the same object.
        trap.m_spawnableComponent = &spawnable;
        // The ball is drawn at order 4, behind the trap at 5, and at 0.4 units it fits inside the
        // trap's 0.5.
        trap.m_matchableRenderer = &AddSprite(rt, object, "Ball", Shape("Ball", engine::SpriteShape::Circle, 0.4f),
                                              engine::Color::White(), OBSTACLE_SORTING_ORDER - 1);
        return object;
    });
}

// The rock that the spawner brings in, as opposed to the one placed in a level. It carries a
// Spawnable and no LevelObject, and is listed among the spawnables under its own guid.
const engine::Template& RegisterSpawnedRock(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::ROCK_SPAWNABLE, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("RockSpawned", parent);
        object.AddComponent<Spawnable>().SetType(Spawnable::SpawnableType::Destroyable);
        auto& rock = AddDestroyable<Destroyable>(rt, object, engine::SpriteShape::Circle, {0.5f, 0.5f, 0.52f, 1.0f},
                                                 ArtNames::ROCK);
        // Set for the spawned rock only; the template of the placed rock leaves this setting as
        // the component has it.
        rock.SetDestroyedByMatch(true);
        return object;
    });
}

// Builds a see-through pane that lies over the board's objects without stopping them.
const engine::Template& RegisterGlassPane(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::GLASS_PANE, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("GlassPane", parent);
        object.AddComponent<LevelObject>();
        // A trigger, so the balls behind the pane roll freely.
        object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        auto& glass = object.AddComponent<engine::SpriteRenderer>();
        glass.SetSprite(Shape("Glass", engine::SpriteShape::Rectangle, 1.0f));
        ArtSprites::Of(rt).Show(glass, ArtNames::GLASS);
        // Set after the art, so this pale tint with an alpha of 0.35 is the one that stays and the
        // balls behind remain visible.
        object.GetComponent<engine::SpriteRenderer>()->SetColor({0.8f, 0.9f, 1.0f, 0.35f});
        // Order 10 puts the pane in front of obstacles at 5, highlights at 6 and flying paint
        // drops at 7.
        object.GetComponent<engine::SpriteRenderer>()->SetSortingOrder(OBSTACLE_SORTING_ORDER + 5);
        object.AddComponent<GlassPane>();
        return object;
    });
}

// A solid wall on the ground layer, with collider and sprite both one unit square, so it blocks
// where it is drawn.
const engine::Template& RegisterBlastWall(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::BLAST_WALL, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("BirdProof", parent);
        object.SetLayer(LevelContent::GROUND_LAYER);
        object.AddComponent<LevelObject>();
        object.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(Shape("BlastWall", engine::SpriteShape::Rectangle, 1.0f));
        sprite.SetColor({0.3f, 0.32f, 0.4f, 1.0f});
        // Taken from the board's materials when a wall is built, so those must have been set up by
        // then.
        sprite.SetMaterial(Vantu::SingletonRegistry::Of(rt).Value<BoardMaterials>().birdProofWall);
        object.AddComponent<BirdProof>();
        return object;
    });
}

// Adds no collider or sprite of its own here, only the terrain component and then FerrObject.
const engine::Template& RegisterPathTerrain(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::PATH_TERRAIN, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("PathTerrain", parent);
        object.SetLayer(LevelContent::GROUND_LAYER);
        object.AddComponent<LevelObject>();
        object.AddComponent<pathterrain::PathTerrain>();
        object.AddComponent<FerrObject>();
        return object;
    });
}

// Builds a moving platform that also listens for matches. Its channel is found and its response
// added at build time, so each platform reacts by itself.
const engine::Template& RegisterPlatform(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::MOVING_PLATFORM, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("DynamicPlatform", parent);
        object.SetLayer(LevelContent::GROUND_LAYER);
        object.AddComponent<LevelObject>();
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        // A kinematic body is moved by code: gravity and the weight of balls resting on it do not
        // shift it.
        body.SetIsKinematic(true);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
        object.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(Shape("Platform", engine::SpriteShape::Rectangle, 1.0f));
        sprite.SetColor({0.55f, 0.4f, 0.3f, 1.0f});
        auto& platform = object.AddComponent<DynamicPlatform>();
        object.AddComponent<AudioWrappers::RotatingPlatformAudio>();
        platform.matchablesMatchedListener.SetListenEvent(
            rt.GetAssets().Find<Vantu::GameEvent>("MatchablesMatchedEvent"));
        // The response is bound to this platform, so one match on the shared channel reaches each
        // platform's own handler.
        platform.matchablesMatchedListener.Response().Add(platform, "MatchablesMatched",
                                                          &DynamicPlatform::MatchablesMatched);
        return object;
    });
}
// The egg has no LevelObject: it is listed among the spawnables, not with the placed prefabs.
const engine::Template& RegisterEgg(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::EGG, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("Egg", parent);
        object.AddComponent<engine::Rigidbody2D>();
        // A radius of 0.3 matches the 0.6 wide circle drawn for the egg.
        object.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        auto& egg = object.AddComponent<Rescuable>();
        // Marks the egg as a rescuable, which sets it apart from the spawnables of the Destroyable
        // type.
        egg.SetType(Spawnable::SpawnableType::Rescuable);
        egg.m_rescued_audio_event = "material/egg_rescued";
        ArtSprites::Of(rt).Show(AddSprite(rt, object, "Sprite", Shape("Egg", engine::SpriteShape::Circle, 0.6f),
                                          {0.98f, 0.95f, 0.85f, 1.0f}, OBSTACLE_SORTING_ORDER),
                                ArtNames::EGG);
        return object;
    });
}

// Builds the zone that reports rescues through the RescueAreaReached channel, which LevelGoals
// listens to.
const engine::Template& RegisterRescueArea(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::RESCUE_AREA, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("RescueArea", parent);
        object.AddComponent<LevelObject>();
        // A trigger notices what enters without pushing it back, so eggs can pass into the area.
        object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(Shape("RescueArea", engine::SpriteShape::Rectangle, 1.0f));
        sprite.SetColor({0.4f, 0.9f, 0.4f, 0.3f});
        object.AddComponent<RescueArea>().rescueAreaReachedEvent =
            rt.GetAssets().Find<Vantu::GameEvent>("RescueAreaReachedEvent");
        return object;
    });
}
// Builds both ends of a portal on one object, as two child sprites that the Portal component
// refers to.
const engine::Template& RegisterPortal(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::PORTAL, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("Portal", parent);
        object.AddComponent<LevelObject>();
        // A trigger, so a ball can move into the portal and does not bounce off it.
        object.AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
        auto& portal = object.AddComponent<Portal>();
        // The name serves both the child object and its shape. The sorting order of 1 keeps the
        // two ends behind the obstacles at 5.
        const auto look = [&rt, &object](const char* name, engine::Color color) {
            return engine::Ref<engine::SpriteRenderer>(
                &AddSprite(rt, object, name, Shape(name, engine::SpriteShape::Circle, 1.0f), color, 1));
        };
        portal.portalIn = look("PortalIn", {0.45f, 0.3f, 0.95f, 0.8f});
        portal.portalOut = look("PortalOut", {0.95f, 0.6f, 0.2f, 0.8f});
        // One unit per second straight down, as the y axis points up.
        portal.exitVelocity = {0.0f, -1.0f};
        return object;
    });
}
// A random-colour jar's look (and its goal picture's).
constexpr engine::Color PAINT_JAR_PLAIN{0.95f, 0.9f, 0.75f, 1.0f};

// Builds a jar of paint from the shared destroyable parts. Its colours can change later, so it is
// given the tints for all colour indexes as well as the plain one.
const engine::Template& RegisterPaintJar(Runtime& runtime)
{
    return Register(runtime, TemplateGuids::PAINT_JAR, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("PaintJar", parent);
        object.AddComponent<LevelObject>();
        auto& jar =
            AddDestroyable<PaintBall>(rt, object, engine::SpriteShape::Circle, PAINT_JAR_PLAIN, ArtNames::PAINT_JAR);
        jar.m_amount = 3;
        // The same colour the renderer starts with, so a jar returned to its plain look matches a
        // newly built one.
        jar.plainTint = PAINT_JAR_PLAIN;
        // The tints go in by table order, so the colour index is also the position in the list.
        for (const SpawnableSpawner::MatchableInfo& info : SpawnableSpawner::MatchableInfos)
        {
            jar.colorTints.push_back(info.color);
        }
        return object;
    });
}

// Registers two templates: the single link first, under a name of its own, and then the chain that
// refers to it. Only the chain has a guid for levels to place.
const engine::Template& RegisterChain(Runtime& runtime)
{
    const engine::Template& link = runtime.GetTemplates().Register(
        {"Board/ChainLink", [](Runtime& rt, Transform* parent) -> GameObject& {
             GameObject& object = rt.CreateGameObject("ChainLink", parent);
             // Links have a layer apart from the ground's, so collision rules can treat them
             // differently from the level's geometry.
             object.SetLayer(LevelContent::CHAIN_LAYER);
             object.AddComponent<engine::Rigidbody2D>().SetCollisionDetectionMode(
                 engine::CollisionDetectionMode2D::Discrete);
             // One unit by 0.15, the same size as the picture: 100 by 15 pixels at 100 pixels per
             // unit.
             object.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 0.15f});
             // The link's box runs from -0.5 to 0.5 around its centre, so this anchor lies at its
             // left end. Joined there, links hang end to end and turn at their tips.
             object.AddComponent<engine::HingeJoint2D>().SetAnchor({-0.5f, 0.0f});
             object.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::CreateShape(
                 "ChainLink", engine::SpriteShape::RoundedBox, {100.0f, 15.0f}, PIXELS_PER_UNIT, 7.0f));
             object.GetComponent<engine::SpriteRenderer>()->SetColor({0.6f, 0.6f, 0.65f, 1.0f});
             object.AddComponent<ChainLink>();
             return object;
         }});
    // The build function keeps this pointer for the rest of the run, so the link's template has to
    // stay in the registry.
    const engine::Template* linkTemplate = &link;
    return Register(runtime, TemplateGuids::CHAIN, [linkTemplate](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("Chain", parent);
        object.AddComponent<LevelObject>();
        object.AddComponent<Chain>().linkPrefabs = {linkTemplate};
        return object;
    });
}
/// A nested piece flies in on the board's flyer along the board's flight curve (both made by the board
/// content, looked up when a piece is built).
NestedDestroyable& AddNestedPiece(Runtime& runtime, GameObject& object, engine::Color colour)
{
    // Uses the shared obstacle parts and then adds what the flight needs. Both the large and the
    // small block are built through here, so they fly alike and take the same time.
    auto& nested = AddDestroyable<NestedDestroyable>(runtime, object, engine::SpriteShape::Rectangle, colour);
    nested.m_flyer = runtime.GetTemplates().Find("Board/RecolourFlyer");
    nested.m_positionCurve = runtime.GetAssets().Find<Vantu::AnimationCurveVariable>("BoardFlightCurve");
    nested.m_flightDuration = NESTED_FLIGHT_SECONDS;
    return nested;
}

// Registers a large block that leads to three small ones. The small template comes first because
// the large one keeps a pointer to it. Next object and count are set only on the large block, so
// the small pieces name no further stage here.
const engine::Template& RegisterNestedBlock(Runtime& runtime)
{
    constexpr int SMALL_BLOCKS = 3;
    const engine::Template& small = runtime.GetTemplates().Register(
        {"Board/NestedBlockSmall", [](Runtime& rt, Transform* parent) -> GameObject& {
             GameObject& object = rt.CreateGameObject("NestedBlockSmall", parent);
             object.AddComponent<LevelObject>();
             // The small pieces are spawnables as well, unlike the large block, and a match can
             // destroy them.
             object.AddComponent<Spawnable>().SetType(Spawnable::SpawnableType::Destroyable);
             AddNestedPiece(rt, object, {0.95f, 0.6f, 0.8f, 1.0f}).SetDestroyedByMatch(true);
             // Scales the shared half-unit box and sprite together: 0.6 of 0.5 leaves a piece 0.3
             // units across.
             object.GetTransform().SetLocalScale({0.6f, 0.6f, 1.0f});
             return object;
         }});
    const engine::Template* next = &small;
    return Register(runtime, TemplateGuids::NESTED_BLOCK, [next](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("NestedBlock", parent);
        object.AddComponent<LevelObject>();
        auto& nested = AddNestedPiece(rt, object, {0.9f, 0.45f, 0.7f, 1.0f});
        nested.nextObjectPrefab = next;
        nested.nextObjectCount = SMALL_BLOCKS;
        return object;
    });
}
// The skeleton data is shared and read-only, so objects of one kind use a single loaded copy while
// each has its own animation. The animation is returned so that callers can reach its child object
// and add an animator to it.
engine::SkeletonAnimation& AddSkeleton(Runtime& runtime, GameObject& parent,
                                       std::shared_ptr<const engine::SkeletonData> data)
{
    GameObject& child = runtime.CreateGameObject("Skeleton", &parent.GetTransform());
    auto& skeleton = child.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetSkeletonData(std::move(data));
    skeleton.SetSortingOrder(OBSTACLE_SORTING_ORDER);
    return skeleton;
}

/// A round drop of one colour: the paint spinner's flyer shows the drop of its paint.
std::shared_ptr<engine::Sprite> Drop(const std::string& name, engine::Color colour)
{
    constexpr int PIXELS = 16;
    constexpr float CENTRE = (PIXELS - 1) * 0.5f;
    auto texture = std::make_shared<engine::Texture2D>(name, engine::PixelBuffer::Filled(PIXELS, PIXELS, 0, 0, 0, 0));
    for (int y = 0; y < PIXELS; ++y)
    {
        for (int x = 0; x < PIXELS; ++x)
        {
            // Distances are measured from the middle of the 16 pixel grid, 7.5. At the corner (0,
            // 0) the sum is 112.5, above the limit of 56.25, so it stays clear; at (1, 7) it is
            // 42.5, so it is painted.
            const float dx = static_cast<float>(x) - CENTRE;
            const float dy = static_cast<float>(y) - CENTRE;
            // Pixels outside the disc keep the paint's colour with zero alpha, so smoothing along
            // the rim does not mix in black.
            texture->SetPixel(x, y, dx * dx + dy * dy <= CENTRE * CENTRE ? colour : colour.WithAlpha(0.0f));
        }
    }
    texture->Apply();
    // 16 pixels over 0.2 units give 80 pixels per unit.
    return engine::Sprite::Create(name, texture, {0.0f, 0.0f, PIXELS, PIXELS}, {0.5f, 0.5f}, PIXELS / PAINT_DROP_SIZE);
}

/// The paint spinner's flyer: a drop with a trail, both dressed in the paint's colour at departure.
const engine::Template& RegisterPaintFlyer(Runtime& runtime)
{
    // Registered under a plain name and not a guid, since levels do not place it; the spinner
    // keeps a pointer to it.
    return runtime.GetTemplates().Register({"Board/PaintFlyer", [](Runtime& rt, Transform* parent) -> GameObject& {
                                                GameObject& object = rt.CreateGameObject("PaintFlyer", parent);
                                                // Starts without a sprite, because the paint's
                                                // colour is known only at departure. Order 7 keeps
                                                // the drop in front of its trail at 6.
                                                AddSprite(rt, object, "Drop", nullptr, engine::Color::White(),
                                                          OBSTACLE_SORTING_ORDER + 2);
                                                auto& trail = object.AddComponent<engine::TrailRenderer>();
                                                trail.SetTime(0.25f);
                                                // The trail starts as wide as the drop and narrows
                                                // to nothing at its tail.
                                                trail.SetWidth(PAINT_DROP_SIZE, 0.0f);
                                                trail.SetSortingOrder(OBSTACLE_SORTING_ORDER + 1);
                                                return object;
                                            }});
}

// Prepares what all spinners share, the skins, the skeleton data and the flyer template, once at
// registration; the build function keeps its own copies. Each spinner built then gets its own
// object and its own lists of names, colours and drops.
const engine::Template& RegisterPaintSpinner(Runtime& runtime)
{
    std::vector<std::pair<std::string, engine::Color>> skins;
    for (const SpawnableSpawner::MatchableInfo& info : SpawnableSpawner::MatchableInfos)
    {
        skins.emplace_back(info.name, info.color);
    }
    // The lambda only borrows the local list, so it has to be called before this function returns.
    std::shared_ptr<const engine::SkeletonData> art = CharacterSkeletons::Load(
        runtime, "PaintSpinner", [&skins] { return CharacterSkeletons::PaintSpinnerJson(skins); });
    const engine::Template* flyer = &RegisterPaintFlyer(runtime);
    return Register(runtime, TemplateGuids::PAINT_SPINNER,
                    [art, skins, flyer](Runtime& rt, Transform* parent) -> GameObject& {
                        GameObject& object = rt.CreateGameObject("PaintSpinner", parent);
                        object.AddComponent<LevelObject>();
                        object.AddComponent<engine::CircleCollider2D>().SetRadius(OBSTACLE_SIZE);
                        auto& spinner = object.AddComponent<PaintObject>();
                        // The animator goes on the child that carries the skeleton, not on the
                        // spinner's own object.
                        spinner.m_spineAnimator =
                            &AddSkeleton(rt, object, art).GetGameObject().AddComponent<Vantu::SpineAnimator>();
                        spinner.m_flyerPrefab = flyer;
                        // The three lists are filled together, so one colour index gives the
                        // matching skin, fly colour and drop. Adding to only one of them would
                        // shift the rest.
                        for (const auto& [name, colour] : skins)
                        {
                            spinner.m_indexSkinNames.push_back(name);
                            spinner.m_indexFlyColors.push_back(colour);
                            // Draws new textures for each spinner built, one per colour.
                            spinner.m_indexFlySprites.push_back(Drop("PaintDrop" + name, colour));
                        }
                        return object;
                    });
}

// Connects one of the lock's listeners to a channel by its full registered name. The payload type
// is deduced from the handler, so handlers for different events can share this helper.
template <class Payload>
void Listen(Runtime& runtime, Vantu::GameEventListener& listener, const char* channel, Lock& lock, const char* name,
            void (Lock::*response)(Payload*))
{
    listener.SetListenEvent(runtime.GetAssets().Find<Vantu::GameEvent>(channel));
    listener.Response().Add(lock, name, response);
}

// Builds a lock from a body, an animated skeleton, a counter and a separate trigger for the key.
// It does not go through AddDestroyable, so the parts and channels which that helper would supply
// are set here one by one.
const engine::Template& RegisterLock(Runtime& runtime)
{
    std::vector<std::pair<std::string, engine::Color>> skins;
    for (const SpawnableSpawner::MatchableInfo& info : SpawnableSpawner::MatchableInfos)
    {
        skins.emplace_back(info.name, info.color);
    }
    // The skins come from the fixed table of colours, so the name tells the document apart.
    std::shared_ptr<const engine::SkeletonData> art =
        CharacterSkeletons::Load(runtime, "Lock", [&skins] { return CharacterSkeletons::LockJson(skins); });
    return Register(runtime, TemplateGuids::LOCK, [art, skins](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("Lock", parent);
        object.AddComponent<LevelObject>();
        // Held in place until it opens, then let fall.
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.SetIsKinematic(true);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
        object.AddComponent<engine::BoxCollider2D>().SetSize({0.7f, 0.7f});
        auto& lock = object.AddComponent<Lock>();
        lock.animation = &AddSkeleton(rt, object, art).GetGameObject().AddComponent<Vantu::SpineAnimator>();
        // The counter is a child drawn at order 6, just in front of the skeleton at 5.
        auto& counter = rt.CreateGameObject("Counter", &object.GetTransform()).AddComponent<engine::TextRenderer>();
        counter.SetSize(0.26f);
        counter.SetSortingOrder(OBSTACLE_SORTING_ORDER + 1);
        lock.text = &counter;
        for (const auto& [name, colour] : skins)
        {
            // Names and text colours are added in the same pass, so one match index fits both
            // lists. A colour channel of 1.0 becomes 0.3 in the text, and the alpha stays full.
            lock.matchIndexSkinNames.push_back(name);
            // The counter sits on the plate of that colour: a dark shade of it reads there.
            lock.matchIndexTextColors.push_back(engine::Color(colour.r * 0.3f, colour.g * 0.3f, colour.b * 0.3f, 1.0f));
        }
        // Reaches past the body, so a key resting on the lock touches it.
        GameObject& trigger = rt.CreateGameObject("KeyTrigger", &object.GetTransform());
        auto& circle = trigger.AddComponent<engine::CircleCollider2D>();
        // The body reaches 0.35 from the centre on each side. A key of radius 0.2 resting against
        // a side has its centre 0.55 away, so it lies well within this circle; at 0.15 or less the
        // trigger would not reach it.
        circle.SetRadius(0.6f);
        circle.SetIsTrigger(true);
        lock.m_keyTrigger = &trigger;
        // The lock reports to the same channel as the other obstacles, so goals hear of it in the
        // same way.
        lock.onDestroyedEvent = rt.GetAssets().Find<Vantu::GameEvent>("DestroyableDestroyedEvent");
        lock.m_flyingGoalObjectManagerVariable = rt.GetAssets().Find<Vantu::GameObjectVariable>("GoalFlyerService");
        // Matches, blasts and removals arrive on three channels, and each has its own handler on
        // the lock. The names are those given by CreateChannels, where the blast channel is
        // "BlastedMatchablesEvent".
        Listen(rt, lock.matchablesMatchedListener, "MatchablesMatchedEvent", lock, "MatchablesMatched",
               &Lock::MatchablesMatched);
        Listen(rt, lock.matchablesBlastedListener, "BlastedMatchablesEvent", lock, "MatchablesBlasted",
               &Lock::MatchablesBlasted);
        Listen(rt, lock.matchablesRemovedListener, "MatchablesRemovedEvent", lock, "MatchablesRemoved",
               &Lock::MatchablesRemoved);
        return object;
    });
}

// Builds a key that moves freely among the balls. Unlike the lock it has no colours, so its
// skeleton document needs no list of skins.
const engine::Template& RegisterKey(Runtime& runtime)
{
    std::shared_ptr<const engine::SkeletonData> art =
        CharacterSkeletons::Load(runtime, "Key", CharacterSkeletons::KeyJson);
    return Register(runtime, TemplateGuids::KEY, [art](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& object = rt.CreateGameObject("Key", parent);
        object.AddComponent<LevelObject>();
        // No faster than the balls around it: discrete contacts hold it, as they hold the balls.
        object.AddComponent<engine::Rigidbody2D>().SetCollisionDetectionMode(
            engine::CollisionDetectionMode2D::Discrete);
        // This radius and that of the lock's trigger belong together: the key touches the trigger
        // once its centre is within 0.8 of the lock's.
        object.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
        object.AddComponent<Key>();
        // Starts looping on track 0 as soon as the key is built.
        AddSkeleton(rt, object, art).GetAnimationState().SetAnimation(0, "Idle", true);
        return object;
    });
}
} // namespace

// Registers each template and lists it in the same row, so guid and template stay together. It
// appends to the list, and must therefore run after RegisterLevelObjectTemplates has assigned the
// basic entries. Placed objects go to the prefabs, and the spawned rock and the egg go to the
// spawnables.
void RegisterLevelObjectContent(Runtime& runtime, PrefabManager& prefabs)
{
    // The same grey is written out again for the spawned rock and the rock's goal picture; change
    // all three to keep them alike.
    const engine::Color rock{0.5f, 0.5f, 0.52f, 1.0f};
    const std::string geometry = "Geometry";
    const std::string obstacles = "Obstacles";
    prefabs.prefabs.insert(prefabs.prefabs.end(),
                           {
                               {std::string(TemplateGuids::ROCK), obstacles,
                                &PlacedDestroyable(runtime, TemplateGuids::ROCK, "Rock", engine::SpriteShape::Circle,
                                                   rock, ArtNames::ROCK)},
                               {std::string(TemplateGuids::MUD), obstacles,
                                &PlacedDestroyable<Mud>(runtime, TemplateGuids::MUD, "MudStatic",
                                                        engine::SpriteShape::Rectangle, {0.4f, 0.3f, 0.2f, 0.9f})},
                               {std::string(TemplateGuids::JELLY), obstacles, &RegisterJelly(runtime)},
                               {std::string(TemplateGuids::TRAPPED_BALL), obstacles, &RegisterTrappedBall(runtime)},
                               {std::string(TemplateGuids::GLASS_PANE), obstacles, &RegisterGlassPane(runtime)},
                               {std::string(TemplateGuids::BLAST_WALL), geometry, &RegisterBlastWall(runtime)},
                               {std::string(TemplateGuids::PATH_TERRAIN), geometry, &RegisterPathTerrain(runtime)},
                               {std::string(TemplateGuids::MOVING_PLATFORM), geometry, &RegisterPlatform(runtime)},
                               {std::string(TemplateGuids::RESCUE_AREA), obstacles, &RegisterRescueArea(runtime)},
                               {std::string(TemplateGuids::CHAIN), obstacles, &RegisterChain(runtime)},
                               {std::string(TemplateGuids::PORTAL), obstacles, &RegisterPortal(runtime)},
                               {std::string(TemplateGuids::PAINT_JAR), obstacles, &RegisterPaintJar(runtime)},
                               {std::string(TemplateGuids::PAINT_SPINNER), obstacles, &RegisterPaintSpinner(runtime)},
                               {std::string(TemplateGuids::NESTED_BLOCK), obstacles, &RegisterNestedBlock(runtime)},
                               {std::string(TemplateGuids::LOCK), obstacles, &RegisterLock(runtime)},
                               {std::string(TemplateGuids::KEY), obstacles, &RegisterKey(runtime)},
                           });
    // A rock has two guids, one for the placed kind and this one for the kind the spawner brings
    // in.
    prefabs.spawnables.emplace_back(std::string(TemplateGuids::ROCK_SPAWNABLE), obstacles,
                                    &RegisterSpawnedRock(runtime));
    prefabs.spawnables.emplace_back(std::string(TemplateGuids::EGG), "Rescuables", &RegisterEgg(runtime));
}

// Adds a goal picture for each kind listed here, found by guid and colour index. The pictures are
// opaque even where the object is not: the trap has an alpha of 0.5 on the board and 1 here.
void AddLevelObjectGoalSprites(GoalSpriteMapping& mapping)
{
    auto& entries = mapping.guidSpriteMapping;
    const engine::Color stone{0.5f, 0.5f, 0.52f, 1.0f};
    // The index of -1 marks a kind whose picture does not depend on a colour.
    entries.push_back({std::string(TemplateGuids::ROCK), -1, Square("GoalRock", stone)});
    // The spawned rock needs an entry of its own because its guid differs from the placed rock's,
    // though both show the same stone.
    entries.push_back({std::string(TemplateGuids::ROCK_SPAWNABLE), -1, Square("GoalRockSpawned", stone)});
    entries.push_back({std::string(TemplateGuids::MUD), -1, Square("GoalMud", {0.4f, 0.3f, 0.2f, 1.0f})});
    entries.push_back({std::string(TemplateGuids::TRAPPED_BALL), -1, Square("GoalTrap", {0.5f, 0.75f, 0.9f, 1.0f})});
    entries.push_back({std::string(TemplateGuids::EGG), -1, Square("GoalEgg", {0.98f, 0.95f, 0.85f, 1.0f})});
    entries.push_back({std::string(TemplateGuids::LOCK), -1, Square("GoalLock", {0.62f, 0.64f, 0.7f, 1.0f})});
    entries.push_back({std::string(TemplateGuids::PAINT_JAR), -1, Square("GoalPaintJar", PAINT_JAR_PLAIN)});
    // Jelly has one entry per colour under the same guid, so the guid alone does not single out a
    // picture; the colour index from 0 upwards does.
    for (int colour = 0; colour < SpawnableSpawner::MATCHABLE_COLOR_COUNT; ++colour)
    {
        const SpawnableSpawner::MatchableInfo& info =
            SpawnableSpawner::MatchableInfos[static_cast<std::size_t>(colour)];
        entries.push_back({std::string(TemplateGuids::JELLY), colour, Square("GoalJelly" + info.name, info.color)});
    }
}
