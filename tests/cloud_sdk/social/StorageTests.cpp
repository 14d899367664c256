/*
 * Checks the storage service's writes, reads, conflicts, failures and disposal. The helpers
 * SetValue and Read issue a call and pump once, so a test can treat them as if they were
 * synchronous. What the write handlers receive gathers in the fixture's vectors, which live for
 * one whole test and are shared by the Storage objects built in it. A write that meets a stored
 * value first goes through the conflict handler, whose answer is what gets stored, and then ends
 * in the success handler.
 */
#include <functional>
#include <map>

#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Storage.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = Storage::ErrorCode;

class StorageTest : public SocialTestB
{
protected:
    /// Sets the value, merging conflicts with the given rule, and pumps once.
    void SetValue(Storage& storage, const std::string& key, const std::string& value,
                  std::function<std::string(const std::string&, const std::string&)> merge = {})
    {
        storage.Set(
            key, value, [this](const std::string& stored) { m_stored.push_back(stored); },
            [this](const std::string&, ErrorCode code) { m_failures.push_back(code); },
            [this, merge](const std::string&, const std::string& local, const std::string& remote) {
                // Noted before the rule is asked, so a rule's answer shows up here only if a
                // further conflict brings it back as the local value.
                m_conflicts.emplace_back(local, remote);
                // Without a rule the local value wins; calling an empty std::function would throw
                // std::bad_function_call instead.
                return merge ? merge(local, remote) : local;
            });
        Pump();
    }
    /// The stored value, or "error N".
    std::string Read(Storage& storage, const std::string& key)
    {
        std::string read;
        // The handlers write to a local by reference, which works because Pump runs them before
        // this method returns. If neither runs, the answer is an empty string.
        storage.Get(
            key, [&](const std::string&, const std::string& value) { read = value; },
            [&](const std::string&, ErrorCode code) { read = "error " + std::to_string(static_cast<int>(code)); });
        Pump();
        return read;
    }

    // The keys passed to the success handler, not the values: writing "a" to "slot" adds "slot".
    std::vector<std::string> m_stored;
    std::vector<ErrorCode> m_failures;
    // The pairs offered to the conflict handler, as local then remote value.
    std::vector<std::pair<std::string, std::string>> m_conflicts;
};

TEST_F(StorageTest, WhatTheConflictHandlerAnswersIsWhatGetsStored)
{
    // The merged case puts the remote value first, so local "new" and remote "old" give "old+new".
    // The empty case shows that an empty answer is stored as it is and not taken for a refusal to
    // answer.
    const std::pair<const char*, std::function<std::string(const std::string&, const std::string&)>> cases[] = {
        {"local", [](const std::string& local, const std::string&) { return local; }},
        {"remote", [](const std::string&, const std::string& remote) { return remote; }},
        {"merged", [](const std::string& local, const std::string& remote) { return remote + "+" + local; }},
        {"empty", [](const std::string&, const std::string&) { return std::string(); }},
    };
    const std::map<std::string, std::string> expected = {
        {"local", "new"}, {"remote", "old"}, {"merged", "old+new"}, {"empty", ""}};
    for (const auto& [name, merge] : cases)
    {
        Storage storage(Identity());
        // The vector outlives the round, so it is emptied for the size check below to see this
        // round's conflict alone.
        m_conflicts.clear();
        SetValue(storage, "progress", "old");
        // The key is the same in every round, so this also requires that a new Storage meets no
        // conflict with what the round before stored.
        EXPECT_TRUE(m_conflicts.empty()) << name << ": nothing stored yet";
        SetValue(storage, "progress", "new", merge);
        ASSERT_EQ(m_conflicts.size(), 1u) << name;
        EXPECT_EQ(m_conflicts[0], std::make_pair(std::string("new"), std::string("old"))) << name;
        EXPECT_EQ(Read(storage, "progress"), expected.at(name)) << name;
        EXPECT_EQ(storage.PendingCallbackCount(), 0u) << name;
    }
    // Four cases with two writes each; a write that went through a conflict still reports success
    // once.
    EXPECT_EQ(m_stored.size(), 8u);
}

TEST_F(StorageTest, SeveralConflictsKeepTheCallAndItsFinalCallbackReleasesItOnce)
{
    // The single array entry applies to the first write only: three conflicts in a row, each with
    // the remote value "r".
    Script("Storage_Set", R"([{"conflicts": 3, "remote": "r"}])");
    Storage storage(Identity());
    int merges = 0;
    SetValue(storage, "slot", "a", [&](const std::string& local, const std::string& remote) {
        EXPECT_EQ(storage.PendingCallbackCount(), 1u) << "a conflict leaves the call registered";
        // Each answer comes back as the local value of the next conflict: "a" gives "ar1", that
        // gives "ar1r2", and the third answer "ar1r2r3" is what the read below finds.
        return local + remote + std::to_string(++merges);
    });
    EXPECT_EQ(m_conflicts,
              (std::vector<std::pair<std::string, std::string>>{{"a", "r"}, {"ar1", "r"}, {"ar1r2", "r"}}));
    EXPECT_EQ(m_stored, std::vector<std::string>{"slot"});
    EXPECT_EQ(storage.PendingCallbackCount(), 0u);
    EXPECT_EQ(Read(storage, "slot"), "ar1r2r3");
    // The service is disposed before the callback is repeated, so not even the warning of a stray
    // callback may appear. The next test repeats it while the service lives and expects one
    // warning.
    storage.Dispose();
    RepeatLastCallback();
    EXPECT_EQ(StaleWarnings("Storage"), 0u) << "the stand-in never calls back a deleted service";
}

TEST_F(StorageTest, AStrayCallbackAfterTheSetEndedOnlyWarns)
{
    Storage storage(Identity());
    SetValue(storage, "slot", "a");
    // The write's call has already been released, so the repeat must not reach the success
    // handler: one key stays noted and one warning is logged.
    RepeatLastCallback();
    EXPECT_EQ(m_stored.size(), 1u);
    EXPECT_EQ(StaleWarnings("Storage"), 1u);
}

TEST_F(StorageTest, FailuresAndMissingKeysReachTheirHandlers)
{
    // One entry fails one call: the first write gets code 4, which must arrive as
    // ErrorNetworkFailure, and the second write further down succeeds.
    Script("Storage_Set", R"([{"error": 4}])");
    Storage storage(Identity(), Storage::Scope::ScopeClientWide);
    SetValue(storage, "slot", "a");
    EXPECT_EQ(m_failures, std::vector<ErrorCode>{ErrorCode::ErrorNetworkFailure});
    // Code 1 is the read's own answer for a key that holds nothing, not the scripted code 4.
    EXPECT_EQ(Read(storage, "slot"), "error 1") << "the failed set stored nothing";
    storage.Set(
        "slot", "b", [this](const std::string& key) { m_stored.push_back(key); }, [](const std::string&, ErrorCode) {},
        [](const std::string&, const std::string& l, const std::string&) { return l; },
        Storage::UploadMode::ModeCompressed);
    Pump();
    EXPECT_EQ(Read(storage, "slot"), "b");
}

TEST_F(StorageTest, OtherAccountsValuesArriveAsACopiedMap)
{
    // The script offers acc-1 and acc-3 while the call asks for acc-1 and acc-2, so the map must
    // hold acc-1 alone: an account not asked for is left out, and one without a value gets no
    // entry.
    Script("Storage_GetByAccounts", R"({"values": {"acc-1": "one", "acc-3": "three"}})");
    Storage storage(Identity());
    std::map<std::string, std::string> received;
    const std::vector<std::string> accounts = {"acc-1", "acc-2"};
    storage.Get(
        &accounts, "slot", [&](const std::string&, const std::map<std::string, std::string>& map) { received = map; },
        [](const std::string&, ErrorCode) {});
    Pump();
    EXPECT_EQ(received, (std::map<std::string, std::string>{{"acc-1", "one"}}));
    // A null account list is refused by the call itself, so no pump is needed to see the
    // exception.
    EXPECT_THROW(storage.Get(
                     nullptr, "slot", [](const std::string&, const std::map<std::string, std::string>&) {},
                     [](const std::string&, ErrorCode) {}),
                 ArgumentNullException);
}

TEST_F(StorageTest, ADisposedStorageRaisesAndRegistersNothing)
{
    Storage storage(Identity());
    storage.Dispose();
    // The exception leaves the helper from the Set call, before its Pump is reached.
    EXPECT_THROW(SetValue(storage, "slot", "a"), ObjectDisposedException);
    EXPECT_THROW(Read(storage, "slot"), ObjectDisposedException);
    EXPECT_EQ(storage.PendingCallbackCount(), 0u);
}

} // namespace
} // namespace Zelk::test
