#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/PixelBuffer.h"

namespace
{

namespace fs = std::filesystem;

struct Rgb
{
    int r, g, b;
};

struct Probe
{
    const char* what;
    int x, y;
    Rgb color;
};

/// The main-road bot on a fresh user folder for two levels, with its pictures, then a plain run on
/// the same folder that reads the saved state back.
class MainRoadBotTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-mainroadbot-{}", ::getpid());
        fs::remove_all(s_root);
        s_bot = Run(fmt::format("--bot --bot-levels 2 --screenshots '{}'", (s_root / "shots").string()), s_botStatus);
        int status = 0;
        s_saved = Run("--seconds 3", status);
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    /// Runs the game on the suite's user folder, headless or in a window, with its log in logPath.
    static std::vector<std::string> Run(const std::string& options, int& status, bool window = false,
                                        const std::string& logPath = "/dev/null")
    {
        // The display's driver libraries keep a few allocations to the end of the process that the
        // leak suppressions cannot name a library for; the headless runs check our own.
        const std::string command =
            fmt::format("{} '{}' {} {} --print-state --data '{}' --user-data '{}' 2>'{}'",
                        window ? "ASAN_OPTIONS=detect_leaks=0" : "", GLIMMERPOP_BINARY, window ? "" : "--headless",
                        options, GLIMMER_DATA_DIR, (s_root / "user").string(), logPath);
        std::vector<std::string> lines;
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            {
                lines.emplace_back(buffer);
            }
            status = ::pclose(pipe);
        }
        return lines;
    }

    static inline fs::path s_root;
    static inline std::vector<std::string> s_bot;
    static inline int s_botStatus = -1;
    static inline std::vector<std::string> s_saved;
};

TEST_F(MainRoadBotTest, TheBotWalksTheMainRoadAndWinsBothLevels)
{
    EXPECT_EQ(s_botStatus, 0);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(s_root / "shots"))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // A new player goes from the splash straight into level 1; each won level leaves a level-up
    // and a saga chest on the map; at the end the bot looks into the settings.
    const std::vector<std::string> expected = {"01-splash.png", "02-goals.png",   "03-level.png",   "04-result.png",
                                               "05-chest.png",  "06-chest.png",   "07-landing.png", "08-playpopup.png",
                                               "09-goals.png",  "10-level.png",   "11-result.png",  "12-chest.png",
                                               "13-chest.png",  "14-landing.png", "15-settings.png"};
    EXPECT_EQ(names, expected);
    int completed = 0;
    for (const std::string& line : s_bot)
    {
        completed += line.find("result=completed") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(completed, 2);
}

// Enough frames of a window run for the splash to hand over to the landing screen.
constexpr int WINDOW_FRAMES = 360;

constexpr Rgb BACKDROP{77, 158, 219};
constexpr Rgb PANEL{41, 92, 184};
constexpr Rgb CONFIRM{51, 179, 77};

/// Loads a 540 x 960 picture and checks its probes.
void ExpectProbes(const fs::path& file, const std::vector<Probe>& probes)
{
    const std::string name = file.filename().string();
    const std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load(file.string());
    ASSERT_TRUE(image.has_value()) << name;
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    for (const Probe& probe : probes)
    {
        const std::size_t at = (static_cast<std::size_t>(probe.y) * image->width + probe.x) * 4;
        EXPECT_NEAR(image->rgba[at], probe.color.r, 4) << name << ": " << probe.what;
        EXPECT_NEAR(image->rgba[at + 1], probe.color.g, 4) << name << ": " << probe.what;
        EXPECT_NEAR(image->rgba[at + 2], probe.color.b, 4) << name << ": " << probe.what;
    }
}

const std::vector<Probe> LANDING_PROBES = {
    {"resource bar", 222, 20, {26, 56, 117}},  {"coin counter", 185, 20, {252, 204, 46}},
    {"lives counter", 480, 20, {235, 66, 92}}, {"play button", 200, 739, CONFIRM},
    {"backdrop", 270, 150, BACKDROP},          {"profile bar", 94, 216, {26, 56, 117}},
};

TEST_F(MainRoadBotTest, EachStopShowsItsKeyPixels)
{
    const Rgb backdrop = BACKDROP;
    const Rgb panel = PANEL;
    const Rgb confirm = CONFIRM;
    const std::map<std::string, std::vector<Probe>> stops = {
        {"splash", {{"backdrop", 270, 150, backdrop}, {"backdrop below", 270, 900, backdrop}}},
        // The board is drawn between the HUD's bands only.
        {"level",
         {{"wall", 88, 480, {115, 84, 64}},
          {"ground", 270, 815, {92, 140, 64}},
          {"sky", 270, 300, {168, 211, 249}}, // the sky's gradient near the top of the board
          {"top band", 2, 2, {61, 51, 117}},
          {"bottom band", 2, 957, {48, 41, 97}}}},
        {"goals",
         {{"popup panel", 80, 600, panel},
          {"popup panel's top", 460, 350, panel},
          {"shaded wall", 88, 780, {46, 34, 26}}}},
        {"result", {{"popup panel", 80, 400, panel}, {"continue button", 200, 552, confirm}}},
        {"chest", {{"chest panel", 80, 300, panel}, {"claim button", 200, 646, confirm}}},
        {"playpopup",
         {{"popup panel", 80, 300, panel}, {"play button", 200, 566, confirm}, {"shaded bar", 222, 20, {10, 22, 46}}}},
        {"landing", LANDING_PROBES},
        {"settings", {{"settings panel", 80, 300, panel}, {"close button", 200, 761, confirm}}},
    };
    std::set<std::string> seen;
    for (const fs::directory_entry& entry : fs::directory_iterator(s_root / "shots"))
    {
        const std::string name = entry.path().stem().string();
        const std::string stop = name.substr(name.find('-') + 1);
        const auto probes = stops.find(stop);
        ASSERT_NE(probes, stops.end()) << name;
        seen.insert(stop);
        ExpectProbes(entry.path(), probes->second);
    }
    EXPECT_EQ(seen.size(), stops.size());
}

TEST_F(MainRoadBotTest, TheSavedStateHoldsBothLevelsAndEveryClaimedChest)
{
    ASSERT_FALSE(s_saved.empty());
    const std::string& state = s_saved.back();
    // 200 to start, then 50 and 10 for level 1's chests and 75 and 10 for level 2's.
    EXPECT_NE(state.find("coins=345 "), std::string::npos) << state;
    EXPECT_NE(state.find("saga_level=3 "), std::string::npos) << state;
    EXPECT_NE(state.find("bundles=0 "), std::string::npos) << state;
}

TEST_F(MainRoadBotTest, AWindowRunReachesTheLandingScreen)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        GTEST_SKIP() << "no display";
    }
    // The player is past level 1, so the splash hands over to the landing screen.
    const fs::path shot = s_root / "window-landing.png";
    const fs::path log = s_root / "window.log";
    int status = -1;
    Run(fmt::format("--frames {} --screenshot '{}'", WINDOW_FRAMES, shot.string()), status, true, log.string());
    EXPECT_EQ(status, 0);
    std::ifstream file(log);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("The window could not open"), std::string::npos);
    ExpectProbes(shot, LANDING_PROBES);
}

} // namespace
