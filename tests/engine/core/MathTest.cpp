/*
 * Checks the math types through known values and round trips: rotations, matrices, scalar helpers,
 * colours, rectangles and the random generator. Two parameterised suites run tables, one turning
 * Euler angles into a quaternion and back, one comparing a computed float with its expected value.
 * The other tests pin down conventions such as rotation direction, clamping and which ends of a
 * range count.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"

namespace engine::test
{
namespace
{
class EulerRoundTrip : public ::testing::TestWithParam<Vector3>
{};

TEST_P(EulerRoundTrip, EulerAnglesGiveTheSameRotationBack)
{
    Quaternion q = Quaternion::Euler(GetParam());
    // Compares rotations, not angles: one rotation has many Euler triples, so 350, 200, 123 may
    // come back as different numbers and still be right.
    EXPECT_EQ(Quaternion::Euler(q.EulerAngles()), q);
}

INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(0, 0, 90), Vector3(30, 0, 0), Vector3(0, 45, 0),
                                           Vector3(10, 20, 30), Vector3(89, 10, 0), Vector3(350, 200, 123)));

TEST(MathTest, RotationsFollowTheLeftHandedEngineConvention)
{
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Forward()), Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0, 60)), 60.0f, 1e-3f);
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Right(), Vector3::Up()) * Vector3::Right(), Vector3::Up());
    EXPECT_EQ(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 0, 90), 0.5f),
              Quaternion::Euler(0, 0, 45));
}

TEST(MathTest, MatrixInverseUndoesTRS)
{
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{5, -6, 7};
    EXPECT_EQ(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    EXPECT_EQ(m * Matrix4x4::Identity(), m);
    // A zero scale on x has no inverse. The result must then send the point 5, -6, 7 to zero
    // rather than to infinite or undefined values.
    Matrix4x4 singular = Matrix4x4::Scale({0, 1, 1});
    EXPECT_EQ(singular.Inverse().MultiplyPoint3x4(p), Vector3::Zero());
}

struct MathfCase
{
    const char* name;
    float actual;
    float expected;
};

void PrintTo(const MathfCase& c, std::ostream* os)
{
    *os << c.name;
}

class MathfTable : public ::testing::TestWithParam<MathfCase>
{};

TEST_P(MathfTable, Value)
{
    EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-5f) << GetParam().name;
}

// The actual values are computed when the table is built, not inside the test body. PingPong(4, 3)
// climbs to 3 and comes back by 1 to give 2; Repeat(-1, 3) wraps up by 3 to 2; DeltaAngle goes
// from 350 to 10 through 0, which is 20.
INSTANTIATE_TEST_SUITE_P(Table, MathfTable,
                         ::testing::Values(MathfCase{"Clamp01", Mathf::Clamp01(1.5f), 1.0f},
                                           MathfCase{"Lerp clamps", Mathf::Lerp(0, 10, 2), 10.0f},
                                           MathfCase{"LerpUnclamped", Mathf::LerpUnclamped(0, 10, 2), 20.0f},
                                           MathfCase{"InverseLerp", Mathf::InverseLerp(10, 20, 15), 0.5f},
                                           MathfCase{"InverseLerp equal ends", Mathf::InverseLerp(3, 3, 9), 0.0f},
                                           MathfCase{"MoveTowards", Mathf::MoveTowards(0, 10, 3), 3.0f},
                                           MathfCase{"MoveTowards no overshoot", Mathf::MoveTowards(9, 10, 3), 10.0f},
                                           MathfCase{"SmoothStep mid", Mathf::SmoothStep(0, 1, 0.5f), 0.5f},
                                           MathfCase{"Repeat negative", Mathf::Repeat(-1, 3), 2.0f},
                                           MathfCase{"PingPong", Mathf::PingPong(4, 3), 2.0f},
                                           MathfCase{"DeltaAngle wraps", Mathf::DeltaAngle(350, 10), 20.0f},
                                           MathfCase{"Round half to even", Mathf::Round(2.5f), 2.0f},
                                           MathfCase{"Vector2 angle",
                                                     Vector2::SignedAngle(Vector2::Right(), Vector2::Down()), -90.0f}),
                         [](const ::testing::TestParamInfo<MathfCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "Lerp clamps" becomes Lerp_clamps. Two cases must not end
                             // up with the same name.
                             std::string name = param.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

TEST(MathTest, ColorAndRect)
{
    // Channels are clamped and rounded: 0.5 is 127.5 of 255 and becomes 128, while -1 gives 0 and
    // 2 gives 255.
    EXPECT_EQ(Color32(Color(1.0f, 0.5f, -1.0f, 2.0f)), Color32(255, 128, 0, 255));
    EXPECT_EQ(Color(Color32(255, 0, 0, 255)), Color::Red());
    Rect r = Rect::MinMaxRect(0, 0, 2, 1);
    // The minimum edges belong to the rectangle and the maximum edges do not, so rectangles that
    // only touch at x = 2 do not overlap.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({2, 0.5f}));
    EXPECT_TRUE(r.Overlaps(Rect(1.5f, 0.5f, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));
}

TEST(MathTest, RandomIsSeededAndInRange)
{
    Random a(42);
    Random b(42);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
    {
        int value = a.Range(3, 7);
        EXPECT_EQ(value, b.Range(3, 7));
        seen.insert(value);
        float f = a.Range(-1.0f, 1.0f);
        // Drawn and dropped to keep b level with a; without it the next integer comparison would
        // use different points of the sequence.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // Integer ranges leave out the upper end, so 7 does not appear; an empty range such as 5 to 5
    // gives its bound.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(a.Range(5, 5), 5);
    Random c(43);
    EXPECT_NE(Random(42).NextUInt64(), c.NextUInt64());
}

} // namespace
} // namespace engine::test
