/*
 * Posts game logs through the GameLogs client and compares the answers with the files written
 * below the state folder. Post() queues the work, Pump() runs it, and the handlers collect ids in
 * m_ids and failures in m_errors. Each successful post gets a folder named after its id, which
 * Posted() reads back. Other tests cover refused file names, unknown error codes, disposal and the
 * item list wrapper.
 */
#include <fstream>
#include <iterator>

#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/GameLogItems.h"
#include "cloud_sdk/social/GameLogs.h"

namespace Zelk::test
{
namespace
{
class GameLogsTest : public SocialTestB
{
protected:
    GameLogs::SuccessCallback KeepId()
    {
        return [this](std::int64_t id) { m_ids.push_back(id); };
    }
    GameLogs::ErrorCallback KeepError()
    {
        return [this](GameLogs::ErrorCode code, const std::string& message) { m_errors.emplace_back(code, message); };
    }
    std::string Posted(const std::string& relative) const
    {
        // Opened as binary so that line ends compare byte for byte. A file that cannot be opened
        // gives a marker text, which keeps it distinct from a file that exists but is empty.
        std::ifstream in(StateFolder() / "gamelogs" / relative, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
    }

    std::vector<std::int64_t> m_ids;
    std::vector<std::pair<GameLogs::ErrorCode, std::string>> m_errors;
};

TEST_F(GameLogsTest, APostStoresCopiesOfItsAttachmentsAndAnswersItsId)
{
    GameLogs logs(Identity());
    const std::string text = "line one\nline two\n";
    std::vector<GameLogs::Item> items;
    // The span only views the bytes of text; it does not own them.
    items.emplace_back("the log", "logs/console.txt", "text/plain",
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    items.emplace_back("nothing", "empty.bin", "application/octet-stream", std::span<const std::uint8_t>());
    logs.Post("a crash", &items, KeepId(), KeepError());
    // Emptied before Pump() does the work, so the stored files can only come from copies taken
    // during Post().
    items.clear();
    const std::vector<GameLogs::Item> none;
    logs.Post("no files", &none, KeepId(), KeepError());
    Pump();
    // Ids follow the order of posting, and the paths below use them: post 1 has the attachments,
    // post 2 has just its description.
    EXPECT_EQ(m_ids, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(Posted("1/description.txt"), "a crash");
    EXPECT_EQ(Posted("1/logs/console.txt"), text) << "the attachments outlive the caller's items";
    EXPECT_EQ(Posted("1/empty.bin"), "");
    EXPECT_EQ(Posted("2/description.txt"), "no files");
    EXPECT_EQ(logs.PendingCallbackCount(), 0u);
}

TEST_F(GameLogsTest, AFileNameThatCouldLeaveTheFolderFailsThePost)
{
    GameLogs logs(Identity());
    // Covers climbing out at the start and in the middle of a path, an absolute path, a backslash,
    // the folder itself and an empty name.
    for (const char* name : {"../escape.txt", "/abs.txt", "a\\b.txt", "a/../../b", ".", ""})
    {
        const std::vector<GameLogs::Item> items = {{"d", name, "text/plain", std::span<const std::uint8_t>()}};
        logs.Post("bad", &items, KeepId(), KeepError());
        Pump();
    }
    EXPECT_TRUE(m_ids.empty());
    // One error for each of the six names; together with the empty id list this shows that no post
    // was partly accepted.
    ASSERT_EQ(m_errors.size(), 6u);
    for (const auto& [code, message] : m_errors)
    {
        EXPECT_EQ(code, GameLogs::ErrorCode::OtherError);
        EXPECT_NE(message.find("refused the file name"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(StateFolder().parent_path() / "escape.txt"));
    // Not even the description was written, so the names are checked before any folder is created.
    EXPECT_FALSE(std::filesystem::exists(StateFolder() / "gamelogs"));
}

TEST_F(GameLogsTest, AnErrorCodeOutsideTheEnumerationReachesTheHandlerUnchanged)
{
    Script("GameLogs_Post", R"({"error": 12, "message": "quota"})");
    GameLogs logs(Identity());
    const std::vector<GameLogs::Item> none;
    logs.Post("d", &none, KeepId(), KeepError());
    Pump();
    ASSERT_EQ(m_errors.size(), 1u);
    // The code is compared as a number since 12 has no enumerator to name it.
    EXPECT_EQ(static_cast<std::int32_t>(m_errors[0].first), 12);
    EXPECT_EQ(m_errors[0].second, "quota");
}

TEST_F(GameLogsTest, DisposalAndMissingListsLeaveNoCallBehindButAPendingPost)
{
    GameLogs logs(Identity());
    // The null list is refused only after the call has registered its callbacks, so the exception
    // leaves one record behind.
    EXPECT_THROW(logs.Post("d", nullptr, KeepId(), KeepError()), ArgumentNullException);
    EXPECT_EQ(logs.PendingCallbackCount(), 1u) << "the call registered before the list was refused stays";
    const std::vector<GameLogs::Item> none;
    logs.Post("d", &none, KeepId(), KeepError());
    // Drops both records, the one from the refused call and the one from the valid post that has
    // not been pumped yet.
    logs.Dispose();
    EXPECT_EQ(logs.PendingCallbackCount(), 0u);
    Pump();
    EXPECT_TRUE(m_ids.empty());
    // The disposed check comes before registration, unlike the null check, so the count stays at
    // 0.
    EXPECT_THROW(logs.Post("d", &none, KeepId(), KeepError()), ObjectDisposedException);
    EXPECT_EQ(logs.PendingCallbackCount(), 0u);
}

TEST_F(GameLogsTest, TheLeanItemListAnswersItsFlagsAlsoAfterDisposal)
{
    const std::vector<GameLogs::Item> items = {{"d", "f.txt", "text/plain", std::span<const std::uint8_t>()}};
    GameLogItems list(items);
    EXPECT_EQ(list.Count(), 1);
    list.Dispose();
    // These flags do not touch the native list, so they still answer after Dispose().
    // LeaderboardScores behaves differently and throws.
    EXPECT_FALSE(list.IsReadOnly());
    EXPECT_FALSE(list.IsFixedSize());
    EXPECT_FALSE(list.IsSynchronized());
}

} // namespace
} // namespace Zelk::test
