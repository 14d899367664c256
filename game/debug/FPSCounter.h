#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// The frame-rate counter: the average rate of the 10 newest frames and the longest of the 200
/// newest frame times, measured on the real clock after every frame's updates; the key D cycles its
/// modes (hidden, rate, rate with the frame-time graph).
class FPSCounter : public MonoBehaviour
{
public:
    static constexpr int CACHED_FRAMETIME_COUNT = 1000;
    static constexpr int SHOWED_FRAMES_COUNT = 200;
    static constexpr int AVERAGED_FRAMES_COUNT = 10;
    static constexpr float GRAPH_HEIGHT = 0.15f;
    static constexpr float TARGET_FRAME_RATE = 60.0f;

    enum class ShowState
    {
        Hide = 0,
        FPS = 1,
        FPSExtended = 2,
    };

    /// A ring of frame times in seconds, filled with the target time at creation.
    struct FrameStats
    {
        FrameStats(int cachedFrameCount, float targetFrameTime, float now);

        std::vector<float> frameTimeCache;
        float frameStarted = 0.0f;
        int currentFrame = 0;
        float avgFps = 0.0f;
        float highestFrameTime = 0.0f;
        float targetFrameTime = 0.0f;

        /// Records the frame that ended at now, then recomputes the figures.
        void UpdateFrame(float now);
        /// The frame time j frames before the newest recorded one (0 the newest).
        float FrameTimeBack(int j) const;
    };

    /// Recomputes `avgFps` and `highestFrameTime` from the entry just written backwards.
    static void CalculateAvgFps(FrameStats& stats);
    /// "FPS 60.00 (16.67ms)".
    static std::string LabelText(const FrameStats& stats);

    // Wired by content; may be null (the counter then measures without showing).
    engine::Ref<engine::Text> fpsLabel;
    /// The extended mode's graph along the bottom of the screen: its background (the graph's
    /// object) and one bar a shown frame, the newest at the left. Without the background or with
    /// fewer than SHOWED_FRAMES_COUNT bars the extended mode logs an error each frame.
    engine::Ref<engine::RectTransform> graph;
    std::vector<engine::Ref<engine::RectTransform>> graphBars;

    const FrameStats& Stats() const { return m_fullStats; }
    ShowState GetShowState() const { return m_showState; }
    /// Hide to FPS to FPSExtended and back to Hide.
    void Toggle();
    /// Shows the graph in the extended mode (bar heights: a frame of the target time reaches the
    /// top of the background), hides it otherwise.
    void DrawFrameStatsGraph();

protected:
    void OnAwake() override;
    void OnLateUpdate() override;

private:
    FrameStats m_fullStats{CACHED_FRAMETIME_COUNT, 1.0f / TARGET_FRAME_RATE, 0.0f};
    ShowState m_showState = ShowState::FPS;
};

} // namespace Vantu
