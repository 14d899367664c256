/*
 * Measures two start-up moments with a component that looks at the game at the end of each frame.
 * The installer creates the component and the finisher prints what it noted; the two share one
 * StartupTimes object. Each moment is written once and then kept.
 */
#include "StartupProbe.h"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/main_road/LandingScreen.h"

namespace glimmer
{
namespace
{
/// Notes the two moments at the end of the frames they happen in.
class StartupProbe : public engine::Component
{
public:
    std::chrono::steady_clock::time_point started;
    std::shared_ptr<StartupTimes> times;

    void LateUpdate() override
    {
        if (!times->firstFrame)
        {
            times->firstFrame = Seconds();
        }
        if (times->interactiveMap)
        {
            return;
        }
        // The map's sequence starts in its first frame; the map is at rest once it has run.
        const auto* landing = GetRuntime().FindObjectOfType<LandingScreen>();
        if (landing == nullptr)
        {
            // With the map gone, what was seen of its sequence no longer counts: the next landing
            // screen has to run its own before the map can be at rest.
            m_sequenceSeen = false;
            return;
        }
        // Remembers that the sequence has run at some point, since "not running" alone is also
        // true before it starts. Running in frame 1 sets the flag; if it stops in frame 40 under
        // an open popup, the moment is noted in the frame the popup is gone.
        m_sequenceSeen = m_sequenceSeen || landing->IsSequenceRunning();
        if (m_sequenceSeen && !landing->IsSequenceRunning() && Vantu::UI::PopupHost::Empty())
        {
            times->interactiveMap = Seconds();
        }
    }

private:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }

    bool m_sequenceSeen = false;
};

std::string Moment(const std::optional<double>& seconds)
{
    return seconds ? fmt::format("{:.3f}", *seconds) : std::string("none");
}
} // namespace

std::string StartupLine(const StartupTimes& times)
{
    return fmt::format("glimmerpop: startup first_frame_s={} interactive_map_s={}", Moment(times.firstFrame),
                       Moment(times.interactiveMap));
}

void AddStartupProbe(GameHarness& harness, std::chrono::steady_clock::time_point started)
{
    auto times = std::make_shared<StartupTimes>();
    harness.AddInstaller([started, times](engine::Runtime& runtime, const GameOptions&) {
        engine::GameObject& object = runtime.CreateGameObject("StartupProbe");
        // Keeps the probe alive across scene loads, as the map may come in a later scene than the
        // one it was made in.
        runtime.GetSceneManager().DontDestroyOnLoad(object);
        auto& probe = object.AddComponent<StartupProbe>();
        probe.started = started;
        probe.times = times;
    });
    // Holds its own share of the times, so printing doesn't depend on the probe object still being
    // there.
    harness.AddFinisher([times](engine::Runtime&, const GameOptions&) {
        std::fprintf(stderr, "%s\n", StartupLine(*times).c_str());
        std::fflush(stderr);
    });
}

} // namespace glimmer
