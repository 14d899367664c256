/*
 * Builds the row of dots on the landing screen that leads to a chest, with an animated figure
 * standing at its start. BuildProgressTrack lays out the path, has AddLandingStep create the
 * ProgressVisualisation and tie it to a landing step, then fills that component with the dots,
 * chest, figure and assets it works on. Positions derive from the cell width, so the dots, the
 * path's ends and the chest stay aligned when the constants change.
 */
#include "content/ui/ProgressTrackContent.h"

#include <string>

#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/board/CharacterSkeletons.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "content/ui/LandingStep.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "flow/CoreManager.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/main_road/PlayButton.h"
#include "screens/main_road/ProgressAnimator.h"
#include "screens/main_road/ProgressVisualisation.h"

namespace
{

using engine::RectTransform;
namespace Style = UIStyle;

// The track is split into equal cells, one per dot: 600 / 5 gives 120 units each.
constexpr int DOTS = 5;
constexpr float TRACK_WIDTH = 600.0f;
constexpr float TRACK_HEIGHT = 120.0f;
constexpr float CELL = TRACK_WIDTH / DOTS;

// A rect left-anchored in the track, centred on its anchored x.
RectTransform& OnTrack(engine::Runtime& runtime, const char* name, RectTransform& track, float x, float y,
                       engine::Vector2 size)
{
    RectTransform& rect = UIBuild::Anchored(runtime, name, &track, {0.0f, 0.5f}, {x, y}, size);
    // The pivot is set to the centre so that x marks the middle of the rect, whatever its size.
    // Without it, rects of different widths at the same x wouldn't line up.
    rect.SetPivot({0.5f, 0.5f});
    return rect;
}

} // namespace

void BuildProgressTrack(engine::Runtime& runtime, engine::Transform& parent, LandingScreen& landing,
                        PlayButton& playButton)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    RectTransform& track =
        UIBuild::Placed(runtime, "ProgressTrack", &parent, {0.0f, -190.0f}, {TRACK_WIDTH, TRACK_HEIGHT});
    // One cell shorter than the track, so 480 long: it runs from the first dot's centre at 60 to
    // the last one's at 540.
    RectTransform& path = UIBuild::Placed(runtime, "Path", &track, {0.0f, -18.0f}, {TRACK_WIDTH - CELL, 14.0f});
    UIBuild::Panel(path, Style::Palette::PanelDark, 7.0f);
    // Before the pending chests' step, so that the track opens its own saga chest.
    auto* made = AddLandingStep<TamselMeta::ProgressVisualisation>(
        runtime, landing, track.GetGameObject(), "ProgressTrackStepEvent", LandingStepPlace::First,
        "LevelRewardProgressSequence", &TamselMeta::ProgressVisualisation::LevelRewardProgressSequence);
    // Without the component there is nothing to hand the parts to, so the track stays as a bare
    // path.
    if (made == nullptr)
    {
        return;
    }
    TamselMeta::ProgressVisualisation& progress = *made;
    for (int i = 0; i < DOTS; ++i)
    {
        // The half cell centres each dot in its cell: dot 0 lies at 0.5 * 120 = 60 and dot 4 at
        // 4.5 * 120 = 540. They are added from left to right, so an index in m_dots is also a
        // position on the track.
        RectTransform& dot = OnTrack(runtime, ("Dot" + std::to_string(i)).c_str(), track,
                                     (static_cast<float>(i) + 0.5f) * CELL, -18.0f, {CELL, 40.0f});
        RectTransform& mark = UIBuild::Placed(runtime, "Mark", &dot, {0.0f, 0.0f}, {32.0f, 32.0f});
        UIBuild::Panel(mark, i == 0 ? Style::Palette::Confirm : Style::Palette::Accent, 16.0f);
        progress.m_dots.emplace_back(dot);
    }
    // Shares the last dot's x, 540, but sits 40 units higher.
    RectTransform& chest = OnTrack(runtime, "Chest", track, (DOTS - 0.5f) * CELL, 22.0f, {96.0f, 96.0f});
    auto& chestImage = chest.GetGameObject().AddComponent<engine::Image>();
    chestImage.SetPreserveAspect(true);
    chestImage.SetRaycastTarget(false);
    chestImage.SetColor(Style::Palette::Accent);
    ArtSprites::Of(runtime).Show(chestImage, ArtNames::CHEST);
    progress.m_chest = chest;
    // Starts over the first dot, at x 60.
    RectTransform& tolber = OnTrack(runtime, "Tolber", track, 0.5f * CELL, 30.0f, {110.0f, 110.0f});
    auto& skeleton = tolber.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    skeleton.SetSkeletonData(CharacterSkeletons::Load(runtime, "Tolber", CharacterSkeletons::TolberJson));
    skeleton.SetRaycastTarget(false);
    progress.m_tolber = tolber;
    progress.m_tolberAnimation = tolber.GetGameObject().AddComponent<TamselMeta::ProgressAnimator>();
    progress.m_progress = assets.Find<TamselMeta::Inventory>("Inventory");
    progress.m_rewardManager = assets.Find<TamselMeta::RewardManager>("RewardManager");
    progress.m_playButton = playButton;
    if (auto* core = assets.Find<VurOzaCore::CoreManager>("CoreManager"))
    {
        // The closure keeps its own reference and tests it before use, and it reads ExitScreen
        // when called, so the answer reflects the latest exit and not the state when the track was
        // built.
        const engine::Ref<VurOzaCore::CoreManager> manager = core;
        progress.leftThroughCompleted = [manager] {
            return manager && manager->ExitScreen == VurOzaCore::CoreManager::Screens::Completed;
        };
    }
}
