#include <cstdio>
#include <filesystem>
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

    static std::vector<std::string> Run(const std::string& options, int& status)
    {
        const std::string command =
            fmt::format("'{}' --headless {} --print-state --data '{}' --user-data '{}' 2>/dev/null", GLIMMERPOP_BINARY,
                        options, GLIMMER_DATA_DIR, (s_root / "user").string());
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
    // and a saga chest on the map.
    const std::vector<std::string> expected = {"01-splash.png", "02-level.png",   "03-result.png",    "04-chest.png",
                                               "05-chest.png",  "06-landing.png", "07-playpopup.png", "08-level.png",
                                               "09-result.png", "10-chest.png",   "11-chest.png",     "12-landing.png"};
    EXPECT_EQ(names, expected);
    int completed = 0;
    for (const std::string& line : s_bot)
    {
        completed += line.find("result=completed") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(completed, 2);
}

TEST_F(MainRoadBotTest, EachStopShowsItsKeyPixels)
{
    const Rgb backdrop{77, 158, 219};
    const Rgb panel{41, 92, 184};
    const Rgb confirm{51, 179, 77};
    const std::map<std::string, std::vector<Probe>> stops = {
        {"splash", {{"backdrop", 270, 150, backdrop}, {"backdrop below", 270, 900, backdrop}}},
        {"level",
         {{"wall", 15, 480, {115, 84, 64}}, {"ground", 270, 930, {92, 140, 64}}, {"sky", 270, 150, {140, 199, 242}}}},
        {"result", {{"popup panel", 80, 400, panel}, {"continue button", 200, 552, confirm}}},
        {"chest", {{"chest panel", 80, 300, panel}, {"claim button", 200, 646, confirm}}},
        {"playpopup",
         {{"popup panel", 80, 300, panel}, {"play button", 200, 566, confirm}, {"shaded bar", 270, 20, {10, 22, 46}}}},
        {"landing",
         {{"resource bar", 270, 20, {26, 56, 117}},
          {"coin counter", 60, 20, {252, 204, 46}},
          {"lives counter", 480, 20, {235, 66, 92}},
          {"play button", 200, 739, confirm},
          {"backdrop", 270, 150, backdrop}}},
    };
    std::set<std::string> seen;
    for (const fs::directory_entry& entry : fs::directory_iterator(s_root / "shots"))
    {
        const std::string name = entry.path().stem().string();
        const std::string stop = name.substr(name.find('-') + 1);
        const auto probes = stops.find(stop);
        ASSERT_NE(probes, stops.end()) << name;
        seen.insert(stop);
        const std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load(entry.path().string());
        ASSERT_TRUE(image.has_value()) << name;
        ASSERT_EQ(image->width, 540);
        ASSERT_EQ(image->height, 960);
        for (const Probe& probe : probes->second)
        {
            const std::size_t at = (static_cast<std::size_t>(probe.y) * image->width + probe.x) * 4;
            EXPECT_NEAR(image->rgba[at], probe.color.r, 4) << name << ": " << probe.what;
            EXPECT_NEAR(image->rgba[at + 1], probe.color.g, 4) << name << ": " << probe.what;
            EXPECT_NEAR(image->rgba[at + 2], probe.color.b, 4) << name << ": " << probe.what;
        }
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

} // namespace
