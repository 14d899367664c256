#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine
{

/// A small typed key/value map kept in one JSON file: loaded at construction, written atomically by
/// Save (and by the destructor when changes are pending). A damaged file is logged, moved aside as
/// "<name>.corrupt" and the store starts empty; so does, without the move, anything at the path that
/// cannot be read (a folder, a FIFO: never opened). Loading deletes temp files that a killed Save
/// left. Main thread only.
/// The shared machinery of PreferenceStore and ProtectedKeyStore; not used on its own.
class KeyValueStore
{
public:
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The int stored under the key; `defaultValue` when absent or stored as another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// The float stored under the key; `defaultValue` when absent or stored as another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string stored under the key; `defaultValue` when absent or stored as another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores an int under the key, replacing any value of any type. In memory until Save.
    void SetInt(std::string_view key, std::int32_t value);
    /// Stores a float under the key, replacing any value of any type. In memory until Save.
    void SetFloat(std::string_view key, float value);
    /// Stores a string under the key, replacing any value of any type. In memory until Save.
    void SetString(std::string_view key, std::string_view value);

    /// Whether any value is stored under the key.
    bool HasKey(std::string_view key) const;
    /// Removes the key; an absent key is ignored.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes pending changes to the file (atomically, creating the folder); true when nothing was
    /// pending. A failure is logged and the changes stay pending.
    bool Save();
    /// The file the store lives in.
    const std::filesystem::path& GetPath() const { return m_path; }

protected:
    /// Loads `folder`/`fileName`. With `secret` the file is kept at mode 0600 (checked before reading)
    /// and no log line carries any part of the content (parser messages quote the text they choke on).
    KeyValueStore(std::string_view logTag, const std::filesystem::path& folder, std::string_view fileName, bool secret);
    ~KeyValueStore();

private:
    void LogError(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void RestrictMode();
    void Load();
    void SetValue(std::string_view key, nlohmann::json value);
    const nlohmann::json* Find(std::string_view key) const;

    std::string m_logTag;
    std::filesystem::path m_path;
    bool m_secret;
    nlohmann::json m_values = nlohmann::json::object();
    bool m_dirty = false;
};

} // namespace engine
