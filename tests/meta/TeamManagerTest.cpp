/*
 * Checks that the team manager reports its start through the callback once, that a reset allows it
 * to start again, and that the booted game starts it along with the rest.
 */
#include <optional>
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "meta/TeamManager.h"
#include "support/BootedGameTest.h"

namespace
{

TEST(TeamManagerTest, ReportsItsStartOnceAndAgainAfterAReset)
{
    engine::Runtime runtime;
    auto& teams = runtime.GetAssets().Create<TamselMeta::TeamManager>("TeamManager");
    int reports = 0;
    const auto done = [&reports](std::type_index type) {
        EXPECT_EQ(type, std::type_index(typeid(TamselMeta::TeamManager)));
        ++reports;
    };
    teams.Init(done);
    // The manager is already started, so this call must not report again; the count stays at 1.
    teams.Init(done);
    EXPECT_TRUE(teams.IsInit());
    EXPECT_EQ(reports, 1);
    teams.Reset();
    EXPECT_FALSE(teams.IsInit());
    teams.Init(nullptr);
    EXPECT_TRUE(teams.IsInit()) << "no callback is no fault";
    EXPECT_TRUE(teams.Team.members.empty());
}

class BootedTeamManagerTest : public support::BootedGameTest
{};

TEST_F(BootedTeamManagerTest, TheBootLoaderStartsItWithTheOtherManagers)
{
    const auto* teams = m_runtime->GetAssets().Find<TamselMeta::TeamManager>("TeamManager");
    ASSERT_NE(teams, nullptr);
    EXPECT_TRUE(teams->IsInit());
}

} // namespace
