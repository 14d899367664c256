/*
 * Covers the key and value map kept per user: changes queue an operation, a server map replaces
 * the local one, and the map is stored with the save data. Values are held as text and converted
 * when read.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace TamselMeta::test
{
namespace
{

class UserDataTest : public EconomyFixture
{
protected:
    UserDataTest() { EXPECT_TRUE(InitAll()); }
};

TEST_F(UserDataTest, AnEqualValueQueuesNothing)
{
    userData->Set("WinStreak", "3");
    userData->Set("WinStreak", "3");
    // The second call sets the same value, so only the first one queued an operation.
    EXPECT_EQ(operations->QueueSize(), 1);
    EXPECT_EQ(userData->GetString("WinStreak"), "3");
    userData->Set("WinStreak", std::int64_t{-42});
    EXPECT_EQ(userData->GetString("WinStreak"), "-42");
    EXPECT_EQ(operations->QueueSize(), 2);
}

TEST_F(UserDataTest, NumbersFromText)
{
    struct Case
    {
        std::string text;
        std::int64_t asLong;
        std::int32_t asInt;
    };
    // The whole text has to be a number, so "12x" gives 0. 4294967297 is 2^32 + 1, of which the
    // 32-bit read keeps the low part, 1.
    for (const Case& c : {Case{"abc", 0, 0}, Case{"", 0, 0}, Case{"4294967297", 4294967297LL, 1}, Case{"-7", -7, -7},
                          Case{"12x", 0, 0}})
    {
        userData->ApplyOperation({{"k", c.text}});
        EXPECT_EQ(userData->GetLong("k"), c.asLong) << c.text;
        EXPECT_EQ(userData->GetInt("k"), c.asInt) << c.text;
    }
    EXPECT_EQ(userData->GetLong("absent"), 0);
    EXPECT_FALSE(userData->HasKey("absent"));
}

TEST_F(UserDataTest, ServerMapReplacesTheLocalOneAndQueuedChangesGoOnTop)
{
    userData->Set("RPShown", "1");
    userData->SetData(TamselMeta::UserData::Map{{"WinStreak", "2"}});
    EXPECT_FALSE(userData->HasKey("RPShown"));
    // Applying the queued change again restores RPShown, which the server map did not contain, and
    // leaves WinStreak as delivered.
    for (const auto& op : operations->m_operations.m_operations)
    {
        op->Apply(*operations);
    }
    EXPECT_EQ(userData->GetString("RPShown"), "1");
    EXPECT_EQ(userData->GetString("WinStreak"), "2");
    userData->SetData(std::nullopt);
    EXPECT_TRUE(userData->Data().empty());
}

TEST_F(UserDataTest, TheMapIsSavedWithTheSaveDataAndReadBack)
{
    userData->Set("WinStreak", "5");
    prefs->Save();
    EXPECT_EQ(nlohmann::json::parse(prefs->GetString("UserData")), nlohmann::json({{"WinStreak", "5"}}));
    // Clears the map in memory, so the value read afterwards must come from the preferences.
    userData->Reset();
    userData->Init({});
    EXPECT_EQ(userData->GetString("WinStreak"), "5");
}

TEST_F(UserDataTest, AnUnreadableStoredMapIsKeptAside)
{
    userData->Reset();
    // Valid JSON, but an array where a map is expected; the text is kept under a second key and
    // not lost.
    prefs->SetString("UserData", "[1,2]");
    userData->Init({});
    EXPECT_TRUE(userData->Data().empty());
    EXPECT_EQ(prefs->GetString("UserData.unreadable"), "[1,2]");
}

} // namespace
} // namespace TamselMeta::test
