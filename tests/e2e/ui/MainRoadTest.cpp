#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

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

// The 540 x 960 window's pixel at (x, y) from the top-left.
Rgb TopLeftPixel(const engine::PixelBuffer& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

/// Three headless runs on one fresh user folder: a fresh player left on the splash's way, a bot
/// run that wins level 1, and a run that opens the map, where the level's chest shows, and ends
/// with a screenshot.
class MainRoadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-mainroad-{}", ::getpid());
        fs::remove_all(s_root);
        s_fresh = LastLine("--seconds 3");
        s_won = LastLine("--level next --bot --seed 3");
        // The profile bar flies the won level's experience in and the progress track walks to its saga
        // chest first: the chest popup stands by the fifth second.
        s_map = LastLine(fmt::format("--seconds 5 --screenshot '{}'", (s_root / "map.png").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    static std::string LastLine(const std::string& options)
    {
        const std::string command =
            fmt::format("'{}' --headless {} --print-state --data '{}' --user-data '{}' 2>/dev/null", GLIMMERPOP_BINARY,
                        options, GLIMMER_DATA_DIR, (s_root / "user").string());
        std::string last;
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            {
                if (buffer[0] != '\n')
                {
                    last = buffer;
                }
            }
            EXPECT_EQ(::pclose(pipe), 0) << options;
        }
        return last;
    }

    static inline fs::path s_root;
    static inline std::string s_fresh;
    static inline std::string s_won;
    static inline std::string s_map;
};

TEST_F(MainRoadTest, AFreshPlayerGoesFromTheSplashStraightIntoLevelOne)
{
    // The level took its life and the run ended in it.
    EXPECT_NE(s_fresh.find("lives=4 saga_level=1"), std::string::npos) << s_fresh;
    EXPECT_NE(s_won.find("result=completed"), std::string::npos) << s_won;
    EXPECT_NE(s_won.find("lives=4 saga_level=2"), std::string::npos) << s_won;
}

TEST_F(MainRoadTest, ALaterPlayerLandsOnTheMapWhereTheWonLevelsChestWaits)
{
    // No level was started: the win's lives and saga level stand, its two chests still pending.
    EXPECT_NE(s_map.find("lives=4 saga_level=2"), std::string::npos) << s_map;
    EXPECT_NE(s_map.find("bundles=2"), std::string::npos) << s_map;
    const std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load((s_root / "map.png").string());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    struct Probe
    {
        const char* what;
        int x, y;
        Rgb color;
    };
    for (const Probe& probe :
         {Probe{"shaded resource bar", 222, 20, {10, 22, 46}}, Probe{"shaded coin counter", 60, 20, {100, 81, 18}},
          Probe{"shaded lives counter", 480, 20, {93, 26, 36}}, Probe{"shaded backdrop", 270, 150, {30, 62, 87}},
          Probe{"chest panel", 80, 300, {41, 92, 184}}, Probe{"claim button", 200, 646, {51, 179, 77}}})
    {
        const Rgb pixel = TopLeftPixel(*image, probe.x, probe.y);
        EXPECT_NEAR(pixel.r, probe.color.r, 4) << probe.what;
        EXPECT_NEAR(pixel.g, probe.color.g, 4) << probe.what;
        EXPECT_NEAR(pixel.b, probe.color.b, 4) << probe.what;
    }
}

} // namespace
