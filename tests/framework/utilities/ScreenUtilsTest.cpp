/*
 * Checks how screen sizes are fitted to a reference of 1334 by 750. The table feeds explicit sizes
 * to the helpers, and the last test runs the versions without arguments, which read the size from
 * the active render backend.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/utilities/ScreenUtils.h"

namespace
{

using Vantu::ScreenUtils;

struct ScreenCase
{
    int32_t width;
    int32_t height;
    int32_t correctedHeight;
    float expandX;
};

class ScreenUtilsSizes : public testing::TestWithParam<ScreenCase>
{};

TEST_P(ScreenUtilsSizes, CorrectsNarrowScreensAndExpandsWideOnes)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(ScreenUtils::CorrectedHeight(c.width, c.height), c.correctedHeight);
    EXPECT_FLOAT_EQ(ScreenUtils::ExpandAspectRatioCorrectionX(c.width, c.height), c.expandX);
}

// The corrected height is 1334 * height / width, rounded up and at least 750: 1280 by 1024 gives
// 1067.2, so 1068. A wide 2436 by 1125 screen keeps 750 and expands x by about 1.217. A zero side
// falls back to 750 and 1.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenUtilsSizes,
                         testing::Values(ScreenCase{1000, 1000, 1334, 1.0f}, ScreenCase{1280, 1024, 1068, 1.0f},
                                         ScreenCase{1334, 750, 750, 1.0f},
                                         ScreenCase{2436, 1125, 750, (2436.0f / 1125.0f) / (1334.0f / 750.0f)},
                                         ScreenCase{0, 750, 750, 1.0f}, ScreenCase{1334, 0, 750, 1.0f}));

TEST(ScreenUtils, ReadsTheRunningScreen)
{
    engine::Runtime runtime;
    runtime.GetServer<engine::RenderServer>().SetBackend(std::make_unique<engine::NullRenderBackend>(1280, 1024));
    EXPECT_EQ(ScreenUtils::CorrectedHeight(), 1068);
    // 1280 / 1024 is 1.25, giving about 0.70 here; the expanding version never goes below 1.
    EXPECT_FLOAT_EQ(ScreenUtils::AspectRatioCorrectionX(), 1.25f / (1334.0f / 750.0f));
    EXPECT_FLOAT_EQ(ScreenUtils::ExpandAspectRatioCorrectionX(), 1.0f);
    EXPECT_EQ(ScreenUtils::ReferenceWidth(), 1334);
    EXPECT_EQ(ScreenUtils::ReferenceHeight(), 750);
}

} // namespace
