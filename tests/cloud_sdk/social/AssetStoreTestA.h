/*
 * Gives asset tests a store folder they can fill and a way to run one load to its end. Publishing
 * or withdrawing changes an in-memory table and rewrites the whole manifest from it, so the file
 * on disk follows the table after each change. Load passes callbacks that copy what they receive
 * into a LoadOutcome, and Settle waits for the worker and then pumps until a success or an error
 * is recorded. The callbacks hold a reference to the outcome, so it must stay in place until they
 * have run.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SocialTestA.h"
#include "cloud_sdk/social/Assets.h"

namespace Zelk::test
{

/// What reached the callbacks of one Load.
struct LoadOutcome
{
    struct Progress
    {
        std::map<std::string, std::string> downloaded;
        std::vector<std::string> loading;
        double total = 0;
        double now = 0;
    };
    struct Error
    {
        std::vector<std::string> requested;
        std::vector<std::string> missing;
        Assets::ErrorCode status;
        std::string message;
    };
    std::vector<Progress> progress;
    std::vector<std::map<std::string, std::string>> successes;
    std::vector<Error> errors;

    // Progress does not count as an end. Both lists keep each final callback, so a test can also
    // tell one from two.
    bool Ended() const { return successes.size() + errors.size() > 0; }
};

/// The asset service over a store folder of the test's own ("remote_assets" in the app folder).
class AssetStoreTestA : public SocialTestA
{
protected:
    std::filesystem::path Store() const { return AppFolder() / "remote_assets"; }
    std::filesystem::path Cache() const { return StateFolder() / "assets"; }

    /// Puts a store file under the name and lists it in the manifest.
    void Publish(const std::string& name, const std::string& bytes)
    {
        WriteFile(Store() / "files" / name, bytes);
        // The size comes from the bytes and no hash is listed. A name published again replaces its
        // entry.
        m_entries[name] = {{"name", name}, {"file", "files/" + name}, {"size", bytes.size()}};
        WriteManifest();
    }
    /// Lists an asset served from a URL.
    void PublishUrl(const std::string& name, const std::string& url, std::size_t size, const std::string& hash)
    {
        // Size and hash are taken as given, so a test can list values that the served body does
        // not match.
        m_entries[name] = {{"name", name}, {"url", url}, {"size", size}, {"hash", hash}};
        WriteManifest();
    }
    void Withdraw(const std::string& name)
    {
        // Only the manifest entry goes; the file below "files" stays on disk.
        m_entries.erase(name);
        WriteManifest();
    }

    /// Starts a Load with progress that records into the outcome.
    static void Load(Assets& assets, const std::vector<std::string>& names, LoadOutcome& outcome,
                     std::int32_t timeoutMs = 0)
    {
        const auto onSuccess = [&outcome](const std::map<std::string, std::string>& paths) {
            outcome.successes.push_back(paths);
        };
        const auto onError = [&outcome](const std::vector<std::string>& requested,
                                        const std::vector<std::string>& missing, Assets::ErrorCode status,
                                        const std::string& message) {
            outcome.errors.push_back({requested, missing, status, message});
        };
        const auto onProgress = [&outcome](const std::map<std::string, std::string>& downloaded,
                                           const std::vector<std::string>& loading, double total, double now) {
            outcome.progress.push_back({downloaded, loading, total, now});
        };
        assets.Load(names, timeoutMs, onSuccess, onError, onProgress);
    }
    /// Waits for the library's worker, then pumps until the call has ended; answers the pumps it took.
    static int Settle(const LoadOutcome& outcome)
    {
        // Waiting first keeps the count meaningful, since pumps spent while the worker was still
        // busy would be counted too.
        TestNative::ravovid_test_Assets_WaitIdle();
        int pumps = 0;
        // The limit stops a call that never ends from hanging the test. Settle then returns 1000
        // and the outcome is still not ended, which the caller has to check.
        while (!outcome.Ended() && pumps < 1000)
        {
            Pump();
            ++pumps;
        }
        return pumps;
    }
    static LoadOutcome LoadAndSettle(Assets& assets, const std::vector<std::string>& names, std::int32_t timeoutMs = 0)
    {
        LoadOutcome outcome;
        Load(assets, names, outcome, timeoutMs);
        Settle(outcome);
        return outcome;
    }
    static std::map<std::string, Assets::Info> Metadata(Assets& assets)
    {
        std::map<std::string, Assets::Info> kept;
        // The map is moved out of the callback's argument, so the records live on in the result.
        // If the one Pump below brings no answer, the result is empty.
        assets.LoadMetadata([&](std::map<std::string, Assets::Info>& received) { kept = std::move(received); },
                            [](const std::vector<std::string>&, const std::vector<std::string>&, Assets::ErrorCode,
                               const std::string&) { ADD_FAILURE() << "metadata failed"; });
        Pump();
        return kept;
    }

private:
    void WriteManifest() const
    {
        // Made an array explicitly, because a default json value is null and an empty table would
        // then be written as null instead of [].
        nlohmann::json assets = nlohmann::json::array();
        for (const auto& [name, entry] : m_entries)
        {
            assets.push_back(entry);
        }
        WriteFile(Store() / "manifest.json", nlohmann::json{{"assets", assets}}.dump());
    }

    std::map<std::string, nlohmann::json> m_entries;
};

} // namespace Zelk::test
