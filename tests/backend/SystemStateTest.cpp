/*
 * Checks that FormatSystemState packs a SystemState into a string of seven digits. One test body
 * runs for each listed state and compares the result with the string stored beside it, so a new
 * case needs only a new entry in the list.
 */
#include <string>

#include <gtest/gtest.h>

#include "backend/VosselServices.h"

namespace
{
using State = VosselServices::SystemState;

struct SystemStateCase
{
    State state;
    const char* expected;
};

// Builds the test name from the expected digits, such as State1200000. GoogleTest wants unique
// names made of letters, digits and underscores, so no two cases may expect the same string.
std::string CaseName(const ::testing::TestParamInfo<SystemStateCase>& info)
{
    return std::string("State") + info.param.expected;
}

class SystemStateTest : public ::testing::TestWithParam<SystemStateCase>
{};

TEST_P(SystemStateTest, ReadsOneDigitAField)
{
    EXPECT_EQ(VosselServices::FormatSystemState(GetParam().state), GetParam().expected);
}

// In "1002322" the 1 is the restorable session, the two zeros are login and social, and then come
// Restore as 2, Error as 3, errorCode 2 and Cached as 2.
INSTANTIATE_TEST_SUITE_P(
    Digits, SystemStateTest,
    ::testing::Values(SystemStateCase{State{}, "0000000"},
                      SystemStateCase{State{.hasRestorableSession = true, .isLoginInProgress = true}, "1200000"},
                      SystemStateCase{State{.isLoggedIn = true,
                                            .isSocialConnected = true,
                                            .isSocialUserLoggedIn = true,
                                            .state = VosselState::Payments,
                                            .status = VosselErrorStatus::Success,
                                            .appConfigStatus = Vantu::AppConfigStatus::Fetched},
                                      "0136203"},
                      SystemStateCase{State{.hasRestorableSession = true,
                                            .state = VosselState::Restore,
                                            .status = VosselErrorStatus::Error,
                                            .errorCode = 2,
                                            .appConfigStatus = Vantu::AppConfigStatus::Cached},
                                      "1002322"}),
    CaseName);
} // namespace
