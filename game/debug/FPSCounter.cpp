/*
 * Measures frame times on the real clock and shows them as a label and an optional bar graph.
 * Every late update stores the time since the previous one in a ring, recomputes the average and
 * the peak, and then updates the display. Measuring goes on in all modes, so the figures are
 * current when the label is shown again.
 */
#include "debug/FPSCounter.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{

// Filling the ring with the target time gives the first averages and the graph plausible history
// instead of zeros.
FPSCounter::FrameStats::FrameStats(int cachedFrameCount, float targetFrameTime_, float now)
    : frameTimeCache(static_cast<std::size_t>(cachedFrameCount), targetFrameTime_),
      frameStarted(now),
      targetFrameTime(targetFrameTime_)
{}

void FPSCounter::FrameStats::UpdateFrame(float now)
{
    frameTimeCache[static_cast<std::size_t>(currentFrame)] = now - frameStarted;
    frameStarted = now;
    // Must run before currentFrame advances, because the calculation starts at the slot just
    // written.
    CalculateAvgFps(*this);
    currentFrame = (currentFrame + 1) % static_cast<int>(frameTimeCache.size());
}

float FPSCounter::FrameStats::FrameTimeBack(int j) const
{
    const int size = static_cast<int>(frameTimeCache.size());
    // Between updates currentFrame is the next slot to write, so the newest entry lies one before
    // it. The second modulo handles negatives: with currentFrame 0, j 0 and size 1000, -1 becomes
    // 999.
    const int index = ((currentFrame - 1 - j) % size + size) % size;
    return frameTimeCache[static_cast<std::size_t>(index)];
}

void FPSCounter::CalculateAvgFps(FrameStats& stats)
{
    const int size = static_cast<int>(stats.frameTimeCache.size());
    float sum = 0.0f;
    float highest = std::numeric_limits<float>::lowest();
    int index = stats.currentFrame;
    for (int j = 0; j < SHOWED_FRAMES_COUNT; ++j)
    {
        const float frameTime = stats.frameTimeCache[static_cast<std::size_t>(index)];
        if (j < AVERAGED_FRAMES_COUNT)
        {
            sum += frameTime;
        }
        highest = std::max(highest, frameTime);
        index = index == 0 ? size - 1 : index - 1;
    }
    // This inverts the mean time and does not average the rates: ten frames adding up to 0.2 s
    // give 0.02 s, or 50 FPS.
    stats.avgFps = 1.0f / (sum / static_cast<float>(AVERAGED_FRAMES_COUNT));
    stats.highestFrameTime = highest;
}

std::string FPSCounter::LabelText(const FrameStats& stats)
{
    return fmt::format("FPS {0:05.2f} ({1:05.2f}ms)", stats.avgFps, stats.highestFrameTime * 1000.0f);
}

void FPSCounter::Toggle()
{
    switch (m_showState)
    {
    case ShowState::Hide: m_showState = ShowState::FPS; break;
    case ShowState::FPS: m_showState = ShowState::FPSExtended; break;
    case ShowState::FPSExtended: m_showState = ShowState::Hide; break;
    }
    if (fpsLabel)
    {
        fpsLabel->SetEnabled(m_showState != ShowState::Hide);
    }
}

void FPSCounter::DrawFrameStatsGraph()
{
    const bool extended = m_showState == ShowState::FPSExtended;
    if (graph)
    {
        graph->GetGameObject().SetActive(extended);
    }
    if (!extended)
    {
        return;
    }
    if (!graph || graphBars.size() < static_cast<std::size_t>(SHOWED_FRAMES_COUNT))
    {
        Debug::LogError("Please Assign a material on the inspector");
        return;
    }
    // One bar's slot is 0.005 of the width. Bar 3 runs from 0.015 to 0.019, and the remaining
    // fifth is the gap.
    constexpr float step = 1.0f / static_cast<float>(SHOWED_FRAMES_COUNT);
    for (int j = 0; j < SHOWED_FRAMES_COUNT; ++j)
    {
        engine::RectTransform* bar = graphBars[static_cast<std::size_t>(j)].Get();
        if (bar == nullptr)
        {
            continue;
        }
        // The bars stand in the background's rect, which is GRAPH_HEIGHT of the screen high.
        const float height = m_fullStats.FrameTimeBack(j) / m_fullStats.targetFrameTime;
        bar->SetAnchorMin({static_cast<float>(j) * step, 0.0f});
        bar->SetAnchorMax({(static_cast<float>(j) + 0.8f) * step, height});
    }
}

void FPSCounter::OnAwake()
{
    // The member starts with time 0; without this the first frame would include everything since
    // startup.
    m_fullStats.frameStarted = GetRuntime().GetTime().RealtimeSinceStartup();
    RegisterLateUpdate();
}

void FPSCounter::OnLateUpdate()
{
    engine::Runtime& runtime = GetRuntime();
    m_fullStats.UpdateFrame(runtime.GetTime().RealtimeSinceStartup());
    if (fpsLabel)
    {
        fpsLabel->SetText(LabelText(m_fullStats));
    }
    if (runtime.GetServer<engine::InputServer>().GetKeyDown(engine::KeyCode::D))
    {
        Toggle();
    }
    // Drawn after the key check, so a mode change shows in the same frame.
    DrawFrameStatsGraph();
}

} // namespace Vantu
