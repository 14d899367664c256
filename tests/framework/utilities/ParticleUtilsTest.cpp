/*
 * Checks that particle emission can be stopped and later put back. StopEmission saves each
 * system's rate and bursts in a record and then clears them; RestoreEmission writes the records
 * back by position, so both calls need the systems in the same order.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/utilities/ParticleUtils.h"

namespace
{

using engine::ParticleSystem;
using Vantu::ParticleUtils;

TEST(ParticleUtils, StopAndRestoreEmissionPairwise)
{
    engine::Runtime runtime;
    ParticleSystem& a = runtime.CreateGameObject("A").AddComponent<ParticleSystem>();
    ParticleSystem& b = runtime.CreateGameObject("B").AddComponent<ParticleSystem>();
    a.GetSettings().rateOverTime = 12.0f;
    a.GetSettings().bursts = {{.time = 0.5f, .count = 4.0f, .countMin = 2.0f}};
    b.GetSettings().rateOverTime = 3.0f;
    const std::array<ParticleSystem*, 3> systems{&a, nullptr, &b};

    const auto records = ParticleUtils::StopEmission(systems);
    // The null entry keeps a record of its own. Without it b's record would move to index 1 and be
    // restored to the wrong slot.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FLOAT_EQ(records[0].rateOverTime, 12.0f);
    ASSERT_EQ(records[0].bursts.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].bursts[0].count, 4.0f);
    EXPECT_FLOAT_EQ(records[2].rateOverTime, 3.0f);
    for (const ParticleSystem* ps : {&a, &b})
    {
        EXPECT_FLOAT_EQ(ps->GetSettings().rateOverTime, 0.0f);
        EXPECT_TRUE(ps->GetSettings().bursts.empty());
    }

    // Fewer records than systems: the rest stay as they are.
    ParticleUtils::RestoreEmission(systems, std::span(records).first(1));
    EXPECT_FLOAT_EQ(a.GetSettings().rateOverTime, 12.0f);
    EXPECT_EQ(a.GetSettings().bursts.size(), 1u);
    EXPECT_FLOAT_EQ(b.GetSettings().rateOverTime, 0.0f);
    // Restoring a a second time is harmless, because its values are set again and not added.
    ParticleUtils::RestoreEmission(systems, records);
    EXPECT_FLOAT_EQ(b.GetSettings().rateOverTime, 3.0f);
}

} // namespace
