#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/kernel/ManagerAsset.h"
#include "meta/IClientOperationQueue.h"
#include "meta/OperationTypes.h"

namespace Vantu::IO
{
class UserPrefs;
}

namespace TamselMeta
{

/// The player's small synced map of text keys to text values, stored under "UserData" and held
/// on the game server too: every change is a client operation. A configured manager asset.
class UserData : public Vantu::ManagerAsset
{
public:
    static constexpr std::string_view USER_DATA_KEY = "UserData";
    using Map = std::map<std::string, std::string, std::less<>>;

    // Wiring, set by content; may be null.
    Vantu::IO::UserPrefs* UserPrefs = nullptr;
    IClientOperationQueue* ClientOperationManager = nullptr;

    /// Reads the map and hooks Save into the save data's writes.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    /// Unhooks Save; the map stays in memory.
    void Reset() override;
    void OnDisable() override { Reset(); }
    /// Writes the map under "UserData".
    void Save();

    /// The server's map replaces the local one.
    void SetData(std::optional<Map> data);
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const { return GetString(key).has_value(); }
    /// The value as a 64-bit decimal; 0 when absent or not a number.
    std::int64_t GetLong(std::string_view key) const;
    /// GetLong truncated to its low 32 bits.
    std::int32_t GetInt(std::string_view key) const;
    /// Queues a change only when the value differs.
    void Set(std::string_view key, std::string_view value);
    void Set(std::string_view key, std::int64_t value);
    /// Copies every pair into the map; always Succeed.
    OperationResult ApplyOperation(const Map& data);
    const Map& Data() const { return m_data; }
    /// The stored form: one JSON object of text values; nothing for anything else.
    static std::optional<Map> ParseStoredMap(std::string_view text);

private:
    Map m_data;
    int m_saveHandle = 0;
};

} // namespace TamselMeta
