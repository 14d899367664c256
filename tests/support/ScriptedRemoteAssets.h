#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/assets/IRemoteAssets.h"

namespace support
{

/// A remote-asset service and its login, scripted by the test: the remote files with their
/// checksums, the device's copies in a folder, and errors on demand. Requests are answered only when
/// the test calls Pump, in the order they came; each download reports progress once per file.
class ScriptedRemoteAssets : public Vantu::IRemoteAssets, public Vantu::IRemoteAssetSource
{
public:
    struct RemoteFile
    {
        std::string bytes;
        std::string hash;
    };

    explicit ScriptedRemoteAssets(std::filesystem::path deviceFolder) : m_deviceFolder(std::move(deviceFolder))
    {
        std::filesystem::create_directories(m_deviceFolder);
    }

    // The script.
    std::map<std::string, RemoteFile> remote;
    std::optional<std::string> metadataError;
    /// Files a download leaves out, reported as missing in its error.
    std::vector<std::string> failingFiles;
    bool loggedIn = true;
    bool loginInProgress = false;
    /// The service a later login attempt brought instead of this one; null keeps this one.
    Vantu::IRemoteAssets* replacement = nullptr;
    /// What the game asked for.
    int metadataRequests = 0;
    std::vector<std::vector<std::string>> loadRequests;
    int obsoleteRemovals = 0;

    /// Puts a copy on the device as an earlier download would have.
    void StoreOnDevice(const std::string& name, const std::string& bytes, const std::string& hash)
    {
        std::ofstream(m_deviceFolder / name, std::ios::binary) << bytes;
        m_checksums[name] = hash;
    }
    /// Ends a login attempt and tells the listeners.
    void EndLogin(bool success)
    {
        loggedIn = success;
        loginInProgress = false;
        for (auto& [id, listener] : std::map<int, std::function<void()>>(m_listeners))
        {
            listener();
        }
    }
    /// Answers the requests made so far.
    void Pump()
    {
        std::vector<std::function<void()>> answers = std::move(m_answers);
        m_answers.clear();
        for (const std::function<void()>& answer : answers)
        {
            answer();
        }
    }
    bool HasPendingAnswers() const { return !m_answers.empty(); }

    // IRemoteAssets
    std::string Get(const std::string& assetName) override
    {
        return m_checksums.contains(assetName) ? (m_deviceFolder / assetName).string() : std::string();
    }
    std::string GetChecksum(const std::string& assetName) override
    {
        const auto found = m_checksums.find(assetName);
        return found == m_checksums.end() ? std::string() : found->second;
    }
    void LoadMetadata(MetadataSuccess onSuccess, Error onError) override
    {
        ++metadataRequests;
        m_answers.push_back([this, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
            if (metadataError)
            {
                onError({}, {}, ErrorCode::ErrorOther, *metadataError);
                return;
            }
            std::map<std::string, std::string> hashes;
            for (const auto& [name, file] : remote)
            {
                hashes[name] = file.hash;
            }
            onSuccess(hashes);
        });
    }
    void Load(const std::vector<std::string>& assetList, LoadSuccess onSuccess, Error onError,
              Progress onProgress) override
    {
        loadRequests.push_back(assetList);
        m_answers.push_back([this, assetList, onSuccess = std::move(onSuccess), onError = std::move(onError),
                             onProgress = std::move(onProgress)] {
            std::map<std::string, std::string> paths;
            std::vector<std::string> missing;
            double total = 0.0;
            for (const std::string& name : assetList)
            {
                total += remote.contains(name) ? static_cast<double>(remote[name].bytes.size()) : 0.0;
            }
            double done = 0.0;
            for (const std::string& name : assetList)
            {
                const auto file = remote.find(name);
                if (file == remote.end() ||
                    std::find(failingFiles.begin(), failingFiles.end(), name) != failingFiles.end())
                {
                    missing.push_back(name);
                    continue;
                }
                StoreOnDevice(name, file->second.bytes, file->second.hash);
                paths[name] = Get(name);
                done += static_cast<double>(file->second.bytes.size());
                if (onProgress)
                {
                    onProgress(paths, {}, total, done);
                }
            }
            if (missing.empty())
            {
                onSuccess(paths);
            }
            else
            {
                onError(assetList, missing, ErrorCode::ErrorAssetNotFound, "assets missing");
            }
        });
    }
    void RemoveObsoleteAssets() override { ++obsoleteRemovals; }
    std::filesystem::path GetFolder() const override { return m_deviceFolder; }

    // IRemoteAssetSource
    bool IsLoggedIn() const override { return loggedIn && !loginInProgress; }
    bool IsLoginInProgress() const override { return loginInProgress; }
    Vantu::IRemoteAssets* GetAssets() override { return replacement != nullptr ? replacement : this; }
    int AddLoginListener(std::function<void()> listener) override
    {
        m_listeners.emplace(++m_lastListenerId, std::move(listener));
        return m_lastListenerId;
    }
    void RemoveLoginListener(int id) override { m_listeners.erase(id); }
    std::size_t LoginListenerCount() const { return m_listeners.size(); }

private:
    std::filesystem::path m_deviceFolder;
    std::map<std::string, std::string> m_checksums;
    std::vector<std::function<void()>> m_answers;
    std::map<int, std::function<void()>> m_listeners;
    int m_lastListenerId = 0;
};

} // namespace support
