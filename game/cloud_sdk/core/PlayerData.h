#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// A player's profile record: public and private key-value data, birthday, gender.
class PlayerData : public Proxy
{
public:
    enum class Gender : std::int32_t
    {
        GenderUnknown = 0,
        GenderMale = 1,
        GenderFemale = 2,
    };

    /// A new, owned, empty record.
    PlayerData();
    /// A new, owned copy; raises a pending native error.
    PlayerData(const PlayerData& other);
    PlayerData(PlayerData&&) noexcept = default;
    PlayerData& operator=(PlayerData&&) noexcept = default;
    PlayerData(void* cPtr, bool cMemoryOwn);

    std::map<std::string, std::string> GetPublic() const;
    std::map<std::string, std::string> GetPrivate() const;
    /// Replace the whole public or private data; raise a pending native error.
    bool SetPublic(const std::map<std::string, std::string>& values);
    bool SetPrivate(const std::map<std::string, std::string>& values);
    /// Set one key; true when the key was new. Raise a pending native error.
    bool SetPublic(const std::string& key, const std::string& value);
    bool SetPrivate(const std::string& key, const std::string& value);
    /// The date as YYYY-MM-DD; raises a pending native error.
    void SetBirthday(const std::string& date);
    void SetBirthdayFromAge(std::uint32_t age);
    std::string GetBirthday() const;
    void SetGender(Gender gender);
    Gender GetGender() const;
};

} // namespace Zelk
