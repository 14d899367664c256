/*
 * Draws the goal row of the popups into an off-screen surface and checks the picture itself. The
 * steps build on one another: the backend is set, the row is placed on its own canvas and filled,
 * one step draws it, and the screenshot is saved and loaded back. For each goal the pixel at the
 * centre of its icon is then matched to the nearest colour of the table, whose index must be the
 * goal's target id.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "content/builders/GoalRow.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/TestFilePath.h"

namespace VurOzaCore::test
{
namespace
{

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

/// The popups' goal row (as the play popup places it) over level 7's goals, drawn off screen.
class GoalIconTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        // Set ahead of the base class's set-up, so that the number is already 7 when that runs.
        m_levelNumber = 7;
        BoardFixture::SetUp();
    }

    /// The colour of the table nearest to a drawn pixel.
    static int NearestTableColour(std::uint32_t rgba)
    {
        // The bytes are brought to the 0 to 1 range of the table's colours, so 255 becomes 1.0;
        // alpha is left out.
        const float r = static_cast<float>((rgba >> 24) & 0xFFu) / 255.0f;
        const float g = static_cast<float>((rgba >> 16) & 0xFFu) / 255.0f;
        const float b = static_cast<float>((rgba >> 8) & 0xFFu) / 255.0f;
        // Stays -1 if no entry is compared, which matches no index of the table.
        int nearest = -1;
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < SpawnableSpawner::MATCHABLE_COLOR_COUNT; ++i)
        {
            const engine::Color c = SpawnableSpawner::MatchableInfos[static_cast<std::size_t>(i)].color;
            // The squared distance orders the colours just as the true one would, so no root is
            // taken.
            const float d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
            // Being strict, this gives a tie to the entry with the lower index.
            if (d < best)
            {
                best = d;
                nearest = i;
            }
        }
        return nearest;
    }
};

TEST_F(GoalIconTest, EveryBallGoalOfThePopupRowShowsABallOfTheGoalsColour)
{
    Runtime().GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(WIDTH, HEIGHT));
    engine::GameObject& canvasObject = Runtime().CreateGameObject("PopupCanvas");
    auto& canvasRect = canvasObject.AddComponent<engine::RectTransform>();
    // The high order puts this canvas above those with a lower one, so the pixels read below come
    // from the row and not from something drawn over it.
    canvasObject.AddComponent<engine::Canvas>().SetSortingOrder(1000);
    LevelGoalInfo& row = GoalRow(Runtime(), canvasRect, {0.0f, 0.0f});
    const std::vector<LevelGoalsData::SingleGoal> goals = Goals().Progress()->Goals();
    ASSERT_EQ(goals.size(), 3u);
    row.Init(goals);
    // Must come between Init and the screenshot, so that the filled row gets drawn.
    Step();
    const std::string path = support::TestFilePath("goal-icons.png");
    ASSERT_TRUE(Runtime().GetServer<engine::RenderServer>().SaveScreenshot(path));
    const std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load(path);
    ASSERT_TRUE(image);
    // Guards the indexing of the row's widgets by goal number in the loop.
    ASSERT_EQ(row.Goals().size(), goals.size());
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "goal " << i << " of colour " << goals[i].TargetId());
        const engine::GameObject* widget = row.Goals()[i].Get();
        ASSERT_NE(widget, nullptr);
        const auto* icon = widget->GetComponentInChildren<engine::Image>(true);
        ASSERT_NE(icon, nullptr);
        const engine::Vector3 centre = icon->GetTransform().GetPosition(); // screen pixels, rows from the bottom
        // The position counts rows from the bottom and the picture from the top: in a picture 960
        // high, a centre at y 100 is read from row 960 - 1 - 100 = 859.
        const std::uint32_t pixel =
            image->GetPixel(static_cast<int>(centre.x), image->height - 1 - static_cast<int>(centre.y));
        EXPECT_EQ(NearestTableColour(pixel), goals[i].TargetId()) << std::hex << pixel;
    }
}

} // namespace
} // namespace VurOzaCore::test
