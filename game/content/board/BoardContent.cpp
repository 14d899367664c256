/*
 * Builds the board's content in code, in two phases. Registration draws disc sprites into a shared
 * asset and registers templates, whose build functions later make balls, particle bursts, goal
 * pieces and floating texts. Installation adds the service components to a level's object, finds
 * the templates and assets by name, connects event listeners and builds the HUD. Those names tie
 * the phases together, so registration has to come first. The drawn discs are the first look of
 * the sprites, and ArtSprites replaces them once the atlas is there.
 */
#include "content/board/BoardContent.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/balls/TouchableObject.h"
#include "board/services/InGameFlyerManager.h"
#include "board/services/LevelObject.h"
#include "board/services/MaterialAnimator.h"
#include "board/services/MudParticleEmitter.h"
#include "board/services/ParticleManager.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/board/BoardMaterials.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world_input/WorldPointerInput.h"
#include "framework/assets/ContentBuildCache.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/hud/EggRescueFloater.h"
#include "level/hud/FingerPointer.h"
#include "level/hud/FloatingTextManager.h"
#include "level/hud/FlyingGoalObjectManager.h"
#include "level/hud/GoalPieceFlyer.h"
#include "level/hud/HUDHandler.h"
#include "level/hud/MovesInfo.h"
#include "level/hud/TutorialBanner.h"
#include "level/runtime/GameSpeedManager.h"
#include "level/runtime/GoalSpriteMapping.h"
#include "level/runtime/LevelGoalInfo.h"
#include "level/runtime/PreWarmer.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/GameParameters.h"
#include "screens/level/PauseButton.h"

using namespace VurOzaCore;
using BoardContent::AddRect;
using engine::GameObject;
using engine::Runtime;
using engine::Transform;

namespace
{
// Sizes the sprite arrays and the loops over colours; a colour number runs from 0 to COLOURS - 1
// and doubles as the index into them.
constexpr int COLOURS = SpawnableSpawner::MATCHABLE_COLOR_COUNT;
constexpr int ICON_PIXELS = 64;
// A drawn disc fills its square of 64 pixels, so this density makes it one ball diameter wide in
// the world: 64 / PIXELS_PER_UNIT = 2 * BALL_RADIUS. The picture therefore keeps covering the
// circle collider when the radius changes.
constexpr float PIXELS_PER_UNIT = ICON_PIXELS / (2.0f * BoardContent::BALL_RADIUS);
constexpr float GOAL_PIECE_SIZE = 56.0f;
constexpr const char* GOAL_EGG_TEMPLATE = "Board/GoalEgg";
/// Above the level's own renderers, which the level lifts to orders of 100 and more.
constexpr int BALL_SORTING_ORDER = 1000;
constexpr float SPEED_TRANSITION_SECONDS = 0.5f;

/// The drawn look of the board, shared by the templates and the HUD.
class BoardSprites final : public engine::Asset
{
public:
    // Indexed by colour number, in the order of SpawnableSpawner::MatchableInfos; the magic array
    // follows the same order.
    std::array<std::shared_ptr<engine::Sprite>, COLOURS> plain;
    std::array<std::shared_ptr<engine::Sprite>, COLOURS> magic;
    std::shared_ptr<engine::Sprite> chain;
    std::shared_ptr<engine::Sprite> highlight;
    std::shared_ptr<engine::Sprite> finger;
};

/// The pixels of a disc of colour with an optional lighter core, or of a ring when hollow.
engine::PixelBuffer DrawDisc(engine::Color colour, bool hollow, bool core)
{
    // Pixels are measured at whole coordinates, so the middle of 64 of them is 31.5, while the
    // radius is 32. The disc thus reaches the edges of the square, and a corner pixel, about 44.5
    // away, stays transparent.
    const float centre = (ICON_PIXELS - 1) * 0.5f;
    const float outer = ICON_PIXELS * 0.5f;
    engine::Texture2D canvas("Disc", engine::PixelBuffer::Filled(ICON_PIXELS, ICON_PIXELS, 0, 0, 0, 0));
    for (int y = 0; y < ICON_PIXELS; ++y)
    {
        for (int x = 0; x < ICON_PIXELS; ++x)
        {
            const float distance = std::hypot(x - centre, y - centre);
            // A ring keeps the distances from 0.78 * 32 = 24.96 to 32, a band about 7 pixels wide.
            // Skipped pixels keep the zero alpha the canvas was filled with.
            if (distance > outer || (hollow && distance < outer * 0.78f))
            {
                continue;
            }
            engine::Color pixel = colour;
            // A soft shade towards the rim gives the ball some volume.
            const float shade = 1.0f - 0.35f * (distance / outer) * (distance / outer);
            // The shade falls with the square of the distance: 1 at the centre, 0.9125 at half the
            // radius and 0.65 at the rim. Alpha is left out, so the finger's 0.9 holds across its
            // whole disc.
            pixel.r *= shade;
            pixel.g *= shade;
            pixel.b *= shade;
            // Plain white replaces the shaded colour within 0.35 * 32 = 11.2 pixels of the centre.
            // This core is what tells a drawn magic ball from a plain one of the same colour.
            if (core && distance < outer * 0.35f)
            {
                pixel = engine::Color::White();
            }
            canvas.SetPixel(x, y, pixel);
        }
    }
    return canvas.GetPixels();
}

/// A disc sprite (see DrawDisc); its pixels are drawn once for all the runtimes of a harness.
std::shared_ptr<engine::Sprite> Disc(const Runtime& runtime, const std::string& name, engine::Color colour, bool hollow,
                                     bool core)
{
    // The key lists the inputs that decide the pixels. A new parameter of DrawDisc must join it,
    // or discs that look different would share one cached buffer.
    const std::shared_ptr<const engine::PixelBuffer> pixels = Vantu::ContentBuildCache::Get<engine::PixelBuffer>(
        runtime,
        fmt::format("BoardDisc/{}/{}/{}/{}/{}/{}/{}", name, colour.r, colour.g, colour.b, colour.a, hollow, core),
        [&] { return std::make_shared<const engine::PixelBuffer>(DrawDisc(colour, hollow, core)); });
    // The cached buffer is shared and const, so each call makes its own texture and sprite from
    // it.
    auto texture = std::make_shared<engine::Texture2D>(name, *pixels);
    texture->Apply();
    return engine::Sprite::Create(name, texture, engine::Rect(0.0f, 0.0f, ICON_PIXELS, ICON_PIXELS), {0.5f, 0.5f},
                                  PIXELS_PER_UNIT);
}

// Creates the asset that RegisterBoardContent and InstallBoardServices later find under the name
// "BoardSprites". The guard in RegisterBallContent keeps it from running twice for one runtime.
BoardSprites& CreateSprites(const Runtime& runtime, engine::AssetRegistry& assets)
{
    BoardSprites& sprites = assets.Create<BoardSprites>("BoardSprites");
    for (int colour = 0; colour < COLOURS; ++colour)
    {
        const engine::Color tint = SpawnableSpawner::MatchableInfos[static_cast<std::size_t>(colour)].color;
        const std::string name = SpawnableSpawner::MatchableInfos[static_cast<std::size_t>(colour)].name;
        sprites.plain[static_cast<std::size_t>(colour)] = Disc(runtime, "Ball" + name, tint, false, false);
        sprites.magic[static_cast<std::size_t>(colour)] = Disc(runtime, "MagicBall" + name, tint, false, true);
    }
    // Chain and highlight are hollow, so the ball under them stays visible through the middle.
    sprites.chain = Disc(runtime, "Chain", {0.35f, 0.35f, 0.38f, 1.0f}, true, false);
    sprites.highlight = Disc(runtime, "Highlight", engine::Color::White(), true, false);
    sprites.finger = Disc(runtime, "Finger", {1.0f, 0.95f, 0.8f, 0.9f}, false, false);
    return sprites;
}

// For an asset that two sides share without a fixed order between them: the first to ask creates
// it, and a later caller with the same type and name gets that same object.
template <class T>
T& FindOrCreateAsset(engine::AssetRegistry& assets, const std::string& name)
{
    T* found = assets.Find<T>(name);
    return found ? *found : assets.Create<T>(name);
}

// The build function outlives this call, so it must capture values, shared pointers or Refs, not
// references to locals of the registering function.
const engine::Template& Register(Runtime& runtime, std::string name,
                                 std::function<GameObject&(Runtime&, Transform*)> build)
{
    return runtime.GetTemplates().Register({std::move(name), std::move(build)});
}

/// What a burst of particles looks like; one shot, at the moment it is made.
struct BurstLook
{
    float count;
    float speed;
    float size;
    float lifetime;
    float gravity;
};
// The default look, used by the pops of the balls and by the breaking chain.
constexpr BurstLook POP{14, 2.6f, 0.12f, 0.45f, 0.6f};
constexpr BurstLook BOOSTER_BLAST{28, 5.0f, 0.16f, 0.6f, 0.2f};
// The gravity value is negative here, opposite in sign to the other looks.
constexpr BurstLook BOOSTER_FORM{20, 1.8f, 0.1f, 0.5f, -0.3f};
// With a count of 0 and no steady rate, this template emits nothing of its own accord; the code
// that uses it has to ask for the particles.
constexpr BurstLook DRIP{0, 0.15f, 0.09f, 0.9f, 0.35f};

// The template is registered under BURST_PREFIX plus the name, and lookups have to join the same
// two parts. The built object carries the name without the prefix.
const engine::Template& RegisterBurst(Runtime& runtime, const std::string& name, engine::Color colour,
                                      BurstLook look = POP)
{
    return Register(runtime, std::string(BoardContent::BURST_PREFIX) + name,
                    [name, colour, look](Runtime& rt, Transform* parent) -> GameObject& {
                        GameObject& object = rt.CreateGameObject(name, parent);
                        engine::ParticleSystem& system = object.AddComponent<engine::ParticleSystem>();
                        engine::ParticleSettings& settings = system.GetSettings();
                        // The particle service emits the bursts at each request.
                        settings.playOnAwake = false;
                        settings.loop = false;
                        settings.duration = look.lifetime;
                        // With no steady rate, the single burst at time 0 is the only emission set
                        // here: 14 particles for POP, 28 for BOOSTER_BLAST.
                        settings.rateOverTime = 0.0f;
                        settings.bursts = {{0.0f, look.count}};
                        settings.startSpeed = look.speed;
                        settings.startSize = look.size;
                        settings.startLifetime = look.lifetime;
                        settings.gravityModifier = look.gravity;
                        settings.startColor = colour;
                        // Keeps the hue and drops alpha to 0, so a particle fades out without
                        // changing colour.
                        settings.endColor = engine::Color(colour.r, colour.g, colour.b, 0.0f);
                        // Order 1005 lies above a ball with its chain and highlights (1000 to
                        // 1002) and below the recolour flyer (1010) and the hint finger (1020).
                        system.SetSortingOrder(BALL_SORTING_ORDER + 5);
                        return object;
                    });
}

/// A renderer of the drawn sprite, which the atlas art of that name replaces once it is there.
engine::SpriteRenderer& AddSprite(Runtime& runtime, GameObject& parent, const std::string& name,
                                  std::shared_ptr<engine::Sprite> sprite, int order, const std::string& art)
{
    GameObject& child = runtime.CreateGameObject(name, &parent.GetTransform());
    auto& renderer = child.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingOrder(order);
    // Comes after SetSprite on purpose: no width is passed, so the art takes that of the sprite
    // already on the renderer. Without a sprite it would appear at its own size instead.
    ArtSprites::Of(runtime).Show(renderer, art);
    return renderer;
}

struct BallParts
{
    // Both lists are in colour order. The pointers lead to registered templates and are copied
    // into each ball, so those templates must stay at their addresses while balls can be built.
    std::vector<const engine::Template*> pops;
    std::vector<const engine::Template*> magicPops;
    const engine::Template* chainBreak = nullptr;
    const engine::Template* flyer = nullptr;
};

// Registers the ball as a root with the logic and the body, a child for the collider and a child
// "Visuals" that holds the sprites. Sprites and curve are shared by the balls, while the particle
// lists are copied into each one.
const engine::Template& RegisterBall(Runtime& runtime, const BoardSprites& sprites, const BallParts& parts,
                                     Vantu::AnimationCurveVariable& flightCurve)
{
    // Ref is made from a non-const pointer, hence the cast; the build function only reads the
    // sprites. It dereferences this Ref without a test, so the asset must live as long as balls
    // are built.
    const engine::Ref<BoardSprites> art(const_cast<BoardSprites*>(&sprites));
    const engine::Ref<Vantu::AnimationCurveVariable> curve(&flightCurve);
    return Register(
        runtime, std::string(BoardContent::BALL_TEMPLATE),
        [art, parts, curve](Runtime& rt, Transform* parent) -> GameObject& {
            GameObject& ball = rt.CreateGameObject("Ball", parent);
            ball.AddComponent<LevelObject>();
            ball.AddComponent<TouchableObject>();
            ball.AddComponent<engine::Rigidbody2D>();
            GameObject& collider = rt.CreateGameObject("Collider", &ball.GetTransform());
            collider.AddComponent<engine::CircleCollider2D>().SetRadius(BoardContent::BALL_RADIUS);

            GameObject& visuals = rt.CreateGameObject("Visuals", &ball.GetTransform());
            auto& matchable = ball.AddComponent<Matchable>();
            matchable.m_visualsRoot = &visuals.GetTransform();
            // A ball carries a plain and a magic icon for each colour, 2 * COLOURS renderers in
            // all. The position in either list is the colour number, so both must be filled in
            // this order.
            for (int colour = 0; colour < COLOURS; ++colour)
            {
                const std::size_t c = static_cast<std::size_t>(colour);
                matchable.ballIcons.emplace_back(&AddSprite(rt, visuals, "Icon" + std::to_string(colour), art->plain[c],
                                                            BALL_SORTING_ORDER, ArtNames::Ball(colour))
                                                      .GetGameObject());
                matchable.magicIcons.emplace_back(&AddSprite(rt, visuals, "Magic" + std::to_string(colour),
                                                             art->magic[c], BALL_SORTING_ORDER,
                                                             ArtNames::MagicBall(colour))
                                                       .GetGameObject());
            }
            // The chain lies one order above the icons and the highlights one above the chain, so
            // the stacking does not depend on the order of creation.
            matchable.chain = &AddSprite(rt, visuals, "Chain", art->chain, BALL_SORTING_ORDER + 1, ArtNames::CHAIN);
            auto& highlight =
                AddSprite(rt, visuals, "Highlight", art->highlight, BALL_SORTING_ORDER + 2, ArtNames::HIGHLIGHT);
            // Only the renderer is switched off; the object stays as it is, and the ball keeps the
            // pointer to switch it on.
            highlight.SetEnabled(false);
            matchable.highlightRenderer = &highlight;
            auto& blast =
                AddSprite(rt, visuals, "BlastHighlight", art->highlight, BALL_SORTING_ORDER + 2, ArtNames::HIGHLIGHT);
            // The ring is drawn in white, so this tint alone sets the blast highlight apart from
            // the normal one.
            blast.SetColor({1.0f, 0.9f, 0.3f, 1.0f});
            matchable.m_blastHighlight = &blast;
            matchable.particles = parts.pops;
            matchable.magicParticles = parts.magicPops;
            matchable.m_chainBreakParticle = parts.chainBreak;
            matchable.m_flyerPrefab = parts.flyer;
            matchable.m_positionCurve = curve;
            matchable.SetType(Spawnable::SpawnableType::Matchable);
            return ball;
        });
}

// Registers one template for each colour, "Board/GoalPiece0" and up, and one for the egg.
// GivePiecesToGoalFlyers puts the same names together from a goal's target id, so the two must
// change together. The lambda copies the shared pointer and so keeps the sprite alive as long as
// the template.
void RegisterGoalPieces(Runtime& runtime, const BoardSprites& sprites)
{
    for (int colour = 0; colour < COLOURS; ++colour)
    {
        std::shared_ptr<engine::Sprite> icon = sprites.plain[static_cast<std::size_t>(colour)];
        Register(runtime, "Board/GoalPiece" + std::to_string(colour),
                 [icon, colour](Runtime& rt, Transform* parent) -> GameObject& {
                     GameObject& piece = rt.CreateGameObject("GoalPiece", parent);
                     piece.AddComponent<engine::RectTransform>().SetSizeDelta({GOAL_PIECE_SIZE, GOAL_PIECE_SIZE});
                     auto& image = piece.AddComponent<engine::Image>();
                     image.SetSprite(icon);
                     ArtSprites::Of(rt).Show(image, ArtNames::Ball(colour));
                     // A piece crosses the HUD in flight and must not catch presses meant for what
                     // lies under it.
                     image.SetRaycastTarget(false);
                     piece.AddComponent<GoalPieceFlyer>();
                     return piece;
                 });
    }
    Register(runtime, GOAL_EGG_TEMPLATE, [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& piece = rt.CreateGameObject("GoalEgg", parent);
        piece.AddComponent<engine::RectTransform>().SetSizeDelta({GOAL_PIECE_SIZE, GOAL_PIECE_SIZE});
        auto& image = piece.AddComponent<engine::Image>();
        // No drawn sprite is set before this, unlike for the balls, so the egg's picture comes
        // from the atlas alone.
        ArtSprites::Of(rt).Show(image, ArtNames::EGG);
        image.SetRaycastTarget(false);
        piece.AddComponent<EggRescueFloater>();
        return piece;
    });
}

// Sets the channel and the response but does not start listening. The services in
// InstallBoardServices call StartListening themselves right afterwards; the HUD's listeners are
// only wired here.
void Listen(Vantu::GameEventListener& listener, Vantu::GameEvent* channel, auto& target, const char* method,
            auto handler)
{
    listener.SetListenEvent(channel);
    listener.Response().Add(target, method, handler);
}

/// A rounded button of the HUD at its anchor, with a localised caption.
engine::Button& HudButton(Runtime& runtime, Transform& root, const char* name, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size, const char* key)
{
    engine::RectTransform& rect = AddRect(runtime, root, name, anchor, position, size);
    UIBuild::Panel(rect, UIStyle::Palette::PanelDark, UIStyle::Radius::Button);
    UIBuild::Label(UIBuild::Stretched(runtime, "Label", &rect), UIStyle::FontSize::Button, key);
    auto& button = rect.GetGameObject().AddComponent<engine::Button>();
    UIBuild::Clicks(button);
    return button;
}

/// The pause button (also the back key's during play) and the skip button of the start.
void BuildLevelControls(Runtime& runtime, VurOzaLevel& level, Transform& root)
{
    // The anchor is the top right corner and the negative offsets lead inwards. If the pivot is at
    // the middle, the button of 80 units leaves a margin of 60 - 40 = 20 on both sides.
    engine::Button& pauseButton =
        HudButton(runtime, root, "PauseButton", {1.0f, 1.0f}, {-60.0f, -60.0f}, {80.0f, 80.0f}, "Pause/Button");
    auto& pause = pauseButton.GetGameObject().AddComponent<PauseButton>();
    pause.vurOzaLevel = &level;
    level.pauseButton = &pause;
    // The click listener holds a Ref instead of a plain pointer and tests it at each click, so a
    // click after the component is gone does nothing.
    engine::Ref<PauseButton> pauseOwner = pause;
    pauseButton.OnClick().AddListener([pauseOwner] {
        if (PauseButton* live = pauseOwner.Get())
        {
            live->OnClick();
        }
    });

    engine::Button& skipButton =
        HudButton(runtime, root, "SkipButton", {0.5f, 0.0f}, {0.0f, 140.0f}, {200.0f, 70.0f}, "Level/Skip");
    // The level can likewise go before the button does, so it is reached through a Ref too.
    engine::Ref<VurOzaLevel> owner = level;
    skipButton.OnClick().AddListener([owner] {
        if (VurOzaLevel* live = owner.Get())
        {
            live->SkipLevelStartTransitions();
        }
    });
    level.m_skipLevelTransitionsButton = &skipButton.GetGameObject();
}

// Without a core HUD nothing is built, not even the pause and skip buttons or the hint finger.
// RegisterBoardContent must have run before, since the floating-text template is looked up by name
// here.
void BuildHud(Runtime& runtime, VurOzaLevel& level, const BoardSprites& sprites)
{
    GameObject* hud = level.m_coreHUD.Get();
    if (hud == nullptr)
    {
        return;
    }
    engine::AssetRegistry& assets = runtime.GetAssets();
    Transform& root = hud->GetTransform();

    engine::RectTransform& moves = AddRect(runtime, root, "MovesInfo", {0.0f, 1.0f}, {90.0f, -60.0f}, {140.0f, 70.0f});
    auto& movesText = moves.GetGameObject().AddComponent<engine::Text>();
    movesText.SetFontSize(48);
    movesText.SetAlignment(engine::TextAnchor::MiddleCenter);
    movesText.SetRaycastTarget(false);
    UIBuild::DisplayText(movesText);
    auto& movesInfo = moves.GetGameObject().AddComponent<MovesInfo>();
    Listen(movesInfo.movesChangedListener, assets.Find<Vantu::GameEvent>("MovesChangedEvent"), movesInfo,
           "UpdateMovesInfo", &MovesInfo::UpdateMovesInfo);

    engine::RectTransform& floating = AddRect(runtime, root, "FloatingTexts", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& floatingTexts = floating.GetGameObject().AddComponent<FloatingTextManager>();
    floatingTexts.m_textExample = runtime.GetTemplates().Find("Board/FloatingText");
    Listen(floatingTexts.m_eventListener, assets.Find<Vantu::GameEvent>("FloatingTextEvent"), floatingTexts,
           "OnFloatingTextEvent", &FloatingTextManager::OnFloatingTextEvent);

    engine::RectTransform& tutorial =
        AddRect(runtime, root, "TutorialBanner", {0.5f, 1.0f}, {0.0f, 0.0f}, {600.0f, 120.0f});
    auto& banner = tutorial.GetGameObject().AddComponent<TutorialBanner>();
    // With pivots at the middle, the picture covers 15 to 105 of the banner's 600 units. The
    // texts, centred at 300 + 40 and 460 wide, run from 110 to 570, so the two do not overlap.
    // Title and description stack with a gap of 5 units between them.
    banner.m_image = &AddRect(runtime, tutorial.GetTransform(), "Image", {0.0f, 0.5f}, {60.0f, 0.0f}, {90.0f, 90.0f})
                          .GetGameObject()
                          .AddComponent<engine::Image>();
    banner.m_title = &AddRect(runtime, tutorial.GetTransform(), "Title", {0.5f, 0.5f}, {40.0f, 25.0f}, {460.0f, 40.0f})
                          .GetGameObject()
                          .AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    banner.m_description =
        &AddRect(runtime, tutorial.GetTransform(), "Description", {0.5f, 0.5f}, {40.0f, -20.0f}, {460.0f, 40.0f})
             .GetGameObject()
             .AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    auto& hudHandler = hud->AddComponent<HUDHandler>();
    hudHandler.m_tutorialContainer = &tutorial;
    hudHandler.m_tutorialBanner = &banner;
    // The goal row is not built here but looked up; where there is none, the objective container
    // stays unset.
    if (LevelGoalInfo* row = runtime.FindObjectOfType<LevelGoalInfo>(true))
    {
        hudHandler.m_objectiveContainer = row->GetGameObject().GetComponent<engine::RectTransform>();
    }
    // This channel is created when nobody has done so yet, so the handler has one to listen to;
    // whoever asks for it later by type and name shares it. The other HUD channels are only looked
    // up.
    Listen(hudHandler.m_tutorialActivatedEventListener,
           &FindOrCreateAsset<Vantu::GameEvent>(assets, "TutorialActivatedEvent"), hudHandler, "OnTutorialActivated",
           &HUDHandler::OnTutorialActivated);

    BuildLevelControls(runtime, level, root);

    // Created without a parent: the finger is a sprite in the world, next to the balls, not a
    // child of the HUD. Its order of 1020 puts it above the other board sprites made here.
    GameObject& fingerObject = runtime.CreateGameObject("HintFinger");
    AddSprite(runtime, fingerObject, "Finger", sprites.finger, BALL_SORTING_ORDER + 20, ArtNames::FINGER);
    auto& finger = fingerObject.AddComponent<FingerPointer>();
    finger.m_vurOzaLevel = &level;
    // Without the parameters asset the finger keeps its built-in setting.
    if (const auto* parameters = assets.Find<TamselMeta::GameParameters>("GameParameters"))
    {
        finger.useTutorialFinger = parameters->Data().UseTutorialFinger;
    }
    Listen(finger.matchablesMatchedListener, assets.Find<Vantu::GameEvent>("MatchablesMatchedEvent"), finger,
           "MatchablesMatched", &FingerPointer::MatchablesMatched);
    Listen(finger.boosterActivatedListener, assets.Find<Vantu::GameEvent>("BoosterActivatedEvent"), finger,
           "BoosterActivated", &FingerPointer::BoosterActivated);
}

// Fills in a prefab for goal targets that have none and leaves those already set alone. It relies
// on RegisterGoalPieces having registered the templates.
void GivePiecesToGoalFlyers(Runtime& runtime)
{
    FlyingGoalObjectManager* flyers = runtime.FindObjectOfType<FlyingGoalObjectManager>(true);
    if (flyers == nullptr)
    {
        return;
    }
    for (FlyingGoalTargetInfo& info : flyers->Targets)
    {
        // The id must be a colour number, as templates exist for 0 to COLOURS - 1 only. A
        // matchable goal with id 0 gets "Board/GoalPiece0"; an id outside the range keeps its
        // empty prefab here.
        if (info.Prefab == nullptr && info.Goal.Target() == LevelGoalsData::GoalTarget::Matchable &&
            info.Goal.TargetId() >= 0 && info.Goal.TargetId() < COLOURS)
        {
            info.Prefab = runtime.GetTemplates().Find("Board/GoalPiece" + std::to_string(info.Goal.TargetId()));
        }
        // Tests the prefab again, so a piece chosen just above is not replaced by the egg.
        if (info.Prefab == nullptr && info.Goal.Type() == LevelGoalsData::GoalType::Rescue)
        {
            info.Prefab = runtime.GetTemplates().Find(GOAL_EGG_TEMPLATE);
        }
    }
}
} // namespace

void RegisterBoardContent(Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    // Must come first: it creates the sprites, and the next line dereferences the result of the
    // lookup without a test.
    BoardContent::RegisterBallContent(runtime);
    const BoardSprites& sprites = *assets.Find<BoardSprites>("BoardSprites");
    if (auto* goalSprites = assets.Find<GoalSpriteMapping>("GoalSpriteMapping"))
    {
        // The position in the list is the colour number. These are the drawn discs, not the atlas
        // art.
        goalSprites->matchableSprites.assign(sprites.plain.begin(), sprites.plain.end());
    }
    RegisterGoalPieces(runtime, sprites);
    BoardContent::RegisterBoosterContent(runtime);
    BoardContent::RegisterPowerUpContent(runtime);
    Register(runtime, "Board/FloatingText", [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& label = rt.CreateGameObject("FloatingText", parent);
        label.AddComponent<engine::RectTransform>().SetSizeDelta({500.0f, 60.0f});
        auto& text = label.AddComponent<Vantu::UI::LocalizedTextMeshProText>();
        text.SetFontSize(40);
        text.SetAlignment(engine::TextAnchor::MiddleCenter);
        return label;
    });

    // The two curves mirror each other over half a second: slowing down goes from 1 to 0, speeding
    // up from 0 to 1. Each one is set as default and as current value, so both agree from the
    // start.
    auto& slowDown = assets.Create<Vantu::AnimationCurveVariable>("GameSpeedSlowDown");
    slowDown.DefaultValue = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, SPEED_TRANSITION_SECONDS, 0.0f);
    slowDown.SetCurrentValue(slowDown.DefaultValue);
    auto& speedUp = assets.Create<Vantu::AnimationCurveVariable>("GameSpeedSpeedUp");
    speedUp.DefaultValue = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, SPEED_TRANSITION_SECONDS, 1.0f);
    speedUp.SetCurrentValue(speedUp.DefaultValue);
    // The manager only points to the curves, which the asset registry holds.
    auto& speed = assets.Create<GameSpeedManager>("GameSpeedManager");
    speed.SlowDown = &slowDown;
    speed.SpeedUp = &speedUp;
}

namespace BoardContent
{
// Can be called again at no cost: once the ball's template is registered, it is returned and
// nothing is created twice. The template is registered last, so finding it means that the sprites,
// bursts and curve were made as well.
const engine::Template& RegisterBallContent(Runtime& runtime)
{
    if (const engine::Template* registered = runtime.GetTemplates().Find(BALL_TEMPLATE))
    {
        return *registered;
    }
    engine::AssetRegistry& assets = runtime.GetAssets();
    const BoardSprites& sprites = CreateSprites(runtime, assets);
    // Has to be complete before RegisterBall, which copies it into the build function; later
    // changes would not reach the balls.
    BallParts parts;
    for (int colour = 0; colour < COLOURS; ++colour)
    {
        // Both lists grow in colour order, so a ball's colour number finds its burst. The names
        // come from the colour's own name, such as "Pop" or "MagicPop" followed by it.
        const auto& info = SpawnableSpawner::MatchableInfos[static_cast<std::size_t>(colour)];
        parts.pops.push_back(&RegisterBurst(runtime, "Pop" + info.name, info.color));
        parts.magicPops.push_back(&RegisterBurst(runtime, "MagicPop" + info.name, info.color));
    }
    parts.chainBreak = &RegisterBurst(runtime, "ChainBreak", {0.6f, 0.6f, 0.65f, 1.0f});
    // These three bursts are not handed to the ball; other code finds them by prefix and name, as
    // InstallBoardServices does for the drip.
    RegisterBurst(runtime, std::string(BoardContent::BOOSTER_BLAST_BURST), {1.0f, 0.85f, 0.3f, 1.0f}, BOOSTER_BLAST);
    RegisterBurst(runtime, std::string(BoardContent::BOOSTER_FORM_BURST), {1.0f, 1.0f, 0.9f, 1.0f}, BOOSTER_FORM);
    RegisterBurst(runtime, std::string(BoardContent::MUD_DRIP), {0.45f, 0.32f, 0.2f, 1.0f}, DRIP);
    // The flyer has a renderer but no sprite; whoever launches it has to supply one.
    parts.flyer = &Register(runtime, "Board/RecolourFlyer", [](Runtime& rt, Transform* parent) -> GameObject& {
        GameObject& flyer = rt.CreateGameObject("RecolourFlyer", parent);
        flyer.AddComponent<engine::SpriteRenderer>().SetSortingOrder(BALL_SORTING_ORDER + 10);
        return flyer;
    });
    // Rises from 0 to 1 over a time of 0 to 1, so it describes progress and not seconds. The balls
    // hold it directly, and the match manager finds it by this name.
    auto& flightCurve = assets.Create<Vantu::AnimationCurveVariable>("BoardFlightCurve");
    flightCurve.DefaultValue = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    flightCurve.SetCurrentValue(flightCurve.DefaultValue);
    return RegisterBall(runtime, sprites, parts, flightCurve);
}

// Both anchors are the same point, so the size delta is the rect's real size and not an inset from
// the parent. The position is counted from that point.
engine::RectTransform& AddRect(Runtime& runtime, Transform& parent, const std::string& name, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size)
{
    GameObject& object = runtime.CreateGameObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Adds the services to the level's own object, so they share its lifetime. The templates and
// assets must be registered, and the level's events and prefab manager set, before this call,
// because they are read right here.
void InstallBoardServices(Runtime& runtime, VurOzaLevel& level)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    GameObject& root = level.GetGameObject();
    auto& particles = root.AddComponent<ParticleManager>();
    auto& flyers = root.AddComponent<InGameFlyerManager>();
    flyers.m_particleManager = &particles;
    auto& shine = root.AddComponent<MaterialAnimator>();
    shine.m_birdProofWallSharedMaterials = {
        Vantu::SingletonRegistry::Of(runtime).Value<BoardMaterials>().birdProofWall};
    shine.m_birdProofWallHitSfx = std::string(BoardContent::BIRD_PROOF_WALL_HIT_SFX);
    auto& mud = root.AddComponent<MudParticleEmitter>();
    mud.m_mudParticleSystemPrefab =
        runtime.GetTemplates().Find(std::string(BoardContent::BURST_PREFIX) + std::string(BoardContent::MUD_DRIP));
    Listen(mud.m_levelLoadedGameEventListener, level.levelLoadedEvent.Get(), mud, "OnLevelLoaded",
           &MudParticleEmitter::OnLevelLoaded);
    // Listening starts now, so the call has to come before the level raises its loaded event; the
    // same holds for the two listeners of the before-start event below.
    mud.m_levelLoadedGameEventListener.StartListening(mud);
    auto& rules = root.AddComponent<SpawnDefinitions>();
    // Copied at this moment; a prefab manager given to the level later would not reach the spawn
    // rules.
    rules.prefabManager = level.prefabManager;
    Listen(rules.beforeStartLevelListener, level.beforeStartLevelEvent.Get(), rules, "BeforeStartLevel",
           &SpawnDefinitions::BeforeStartLevel);
    rules.beforeStartLevelListener.StartListening(rules);
    auto& warmer = root.AddComponent<PreWarmer>();
    warmer.m_level = &level;
    Listen(warmer.m_beforeLevelStartListener, level.beforeStartLevelEvent.Get(), warmer, "OnLevelStart",
           &PreWarmer::OnLevelStart);
    warmer.m_beforeLevelStartListener.StartListening(warmer);
    auto& matches = root.AddComponent<MatchManager>();
    matches.matchablesMatchedEvent = assets.Find<Vantu::GameEvent>("MatchablesMatchedEvent");
    matches.particleManager = &particles;
    // This is the same template that the balls hold as their flyer, found here by its name.
    matches.m_magicMatchableFlightPrefab = runtime.GetTemplates().Find("Board/RecolourFlyer");
    // Depends on a colour called PURPLE in MatchableInfos, because RegisterBallContent forms the
    // burst's name from the colour's. Renaming that colour breaks this lookup.
    matches.m_magicMatchableFlightEndParticle =
        runtime.GetTemplates().Find(std::string(BoardContent::BURST_PREFIX) + "MagicPopPURPLE");
    matches.m_magicMatchablePrioritiseLevelGoals = true;
    matches.m_magicMatchableFlightCurve = assets.Find<Vantu::AnimationCurveVariable>("BoardFlightCurve");
    // The level learns of its services before the booster and power-up installers get it, so these
    // can already reach them through the level.
    level.matchManager = &matches;
    level.spawnDefinitions = &rules;
    level.ingameFlyerManager = &flyers;

    InstallBoosterService(runtime, level);
    InstallPowerUps(runtime, level);
    GivePiecesToGoalFlyers(runtime);
    // Without the sprites asset both the goal row's icons and the whole HUD are skipped.
    if (BoardSprites* sprites = assets.Find<BoardSprites>("BoardSprites"))
    {
        if (LevelGoalInfo* row = runtime.FindObjectOfType<LevelGoalInfo>(true))
        {
            // The drawn discs fill every slot first, so a colour whose art is not found below
            // still has an icon.
            row->matchableIcons.assign(sprites->plain.begin(), sprites->plain.end());
            // The goal row shows the drawn balls where the atlas has arrived.
            for (int colour = 0; colour < COLOURS; ++colour)
            {
                // Find answers at once and does not wait as Show does, so the choice between disc
                // and art is made at this moment.
                if (auto art = ArtSprites::Of(runtime).Find(ArtNames::Ball(colour)))
                {
                    row->matchableIcons[static_cast<std::size_t>(colour)] = std::move(art);
                }
            }
        }
        // Comes after the services are in place and the row has its icons.
        BuildHud(runtime, level, *sprites);
    }
    // The returned server is not used; the call stands here for its effect on the runtime.
    runtime.GetServer<engine::WorldPointerInput>();
}
} // namespace BoardContent
