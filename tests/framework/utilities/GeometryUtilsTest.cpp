/*
 * Tests small geometry, color, vector and texture helpers with values that can be worked out by
 * hand. The overlap cases sit just either side of the touching distance, and the texture test
 * paints colored bands so that a wrong crop would show up as a wrong color.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "framework/utilities/ColorExtensions.h"
#include "framework/utilities/RectExt.h"
#include "framework/utilities/TextureExtensions.h"
#include "framework/utilities/VectorExtensions.h"

namespace
{

struct OverlapCase
{
    engine::Vector2 center;
    float radius;
    bool overlaps;
};

class RectExtOverlapsCircle : public testing::TestWithParam<OverlapCase>
{};

TEST_P(RectExtOverlapsCircle, NearestPointStrictlyInside)
{
    const engine::Rect unit(0, 0, 1, 1);
    EXPECT_EQ(RectExt::OverlapsCircle(unit, GetParam().center, GetParam().radius), GetParam().overlaps);
}

// From (2, 0.5) the nearest point of the unit square is (1, 0.5), at distance 1, so radius 1 only
// touches and does not count. From (2, 2) it is the corner (1, 1), at about 1.414, which lies
// between 1.4 and 1.42. A center inside has distance 0.
INSTANTIATE_TEST_SUITE_P(Cases, RectExtOverlapsCircle,
                         testing::Values(OverlapCase{{2, 0.5f}, 1.0f, false}, OverlapCase{{2, 0.5f}, 1.01f, true},
                                         OverlapCase{{0.5f, 0.5f}, 0.01f, true}, OverlapCase{{2, 2}, 1.4f, false},
                                         OverlapCase{{2, 2}, 1.42f, true}));

TEST(ColorExtensions, DistanceIsTheLargestChannelDifference)
{
    // The channels differ by 0.5, 0.2, 0 and 1, so alpha decides the result here.
    EXPECT_FLOAT_EQ(Vantu::ColorExtensions::Distance({1, 0, 0, 1}, {0.5f, 0.2f, 0, 0}), 1.0f);
    EXPECT_FLOAT_EQ(Vantu::ColorExtensions::Distance({0, 0, 0, 1}, {0, 0.25f, 0, 1}), 0.25f);
    EXPECT_EQ(Vantu::ColorExtensions::WithG({0.1f, 0.2f, 0.3f, 0.4f}, 0.9f), (engine::Color{0.1f, 0.9f, 0.3f, 0.4f}));
}

TEST(VectorExtensions, PairsReplaceTheNamedComponents)
{
    const engine::Vector3 v{1, 2, 3};
    const engine::Vector3 xz = Vantu::VectorExtensions::WithXZ(v, 7, 9);
    EXPECT_EQ(xz.x, 7);
    EXPECT_EQ(xz.y, 2);
    EXPECT_EQ(xz.z, 9);
    EXPECT_EQ(Vantu::VectorExtensions::WithY(engine::Vector2{1, 2}, 5).y, 5);
}

} // namespace

namespace
{

TEST(TextureExtensions, CropsTheCentredSquareOfAWideTexture)
{
    // Left quarter red, middle half green, right quarter blue.
    engine::Texture2D source("wide", engine::PixelBuffer::Filled(200, 100, 0, 255, 0, 255));
    for (int y = 0; y < 100; ++y)
    {
        for (int x = 0; x < 50; ++x)
        {
            source.SetPixel(x, y, engine::Color::Red());
            // Mirrors the column: x from 0 to 49 paints 199 down to 150.
            source.SetPixel(199 - x, y, engine::Color::Blue());
        }
    }

    // The centered square of a 200 by 100 texture spans x from 50 to 150. Shrunk to 50 columns,
    // column j samples at 50 + 2j, so column 1 reads at 52 and column 49 at 148, both well inside
    // the green band.
    const auto square = Vantu::TextureExtensions::CropToSquareAndResample(source, 50);
    ASSERT_EQ(square->GetWidth(), 50);
    ASSERT_EQ(square->GetHeight(), 50);
    for (int i = 0; i < 50; ++i)
    {
        // Column 0 samples exactly on the crop's left edge, halfway between red and green texels.
        EXPECT_EQ(engine::Color32(square->GetPixel(0, i)), engine::Color32(128, 128, 0, 255)) << i;
        for (int j = 1; j < 50; ++j)
        {
            ASSERT_EQ(engine::Color32(square->GetPixel(j, i)), engine::Color32(0, 255, 0, 255)) << j << "," << i;
        }
    }
    EXPECT_EQ(engine::Color32(source.GetPixel(0, 0)), engine::Color32(255, 0, 0, 255)) << "the source is untouched";
    // A size of zero is accepted and gives an empty texture instead of an error.
    EXPECT_EQ(Vantu::TextureExtensions::CropToSquareAndResample(source, 0)->GetWidth(), 0);
}

} // namespace
