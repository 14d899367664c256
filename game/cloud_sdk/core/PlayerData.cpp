/*
 * Reads and writes a player's profile record through native entries. Getters copy native maps and
 * texts into C++ values, while map setters first build a temporary native map. Setters that go
 * through Checked, like SetBirthday and the copy constructor, raise a pending native error before
 * returning.
 */
#include "cloud_sdk/core/PlayerData.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeletePlayerData(void* cPtr)
{
    Native::Zelk_delete_PlayerData(cPtr);
}

/// Calls a setter and then raises a pending native error.
template <class Entry, class... Args>
bool Checked(const Entry& entry, Args... args)
{
    // The entry's integer answer becomes a bool, 0 being false. When an error is pending, the next
    // line throws and the caller never sees this answer.
    const bool result = entry(args...) != 0;
    RAVOVID::SWIGPendingException::RaisePending();
    return result;
}
} // namespace

PlayerData::PlayerData() : PlayerData(Native::Zelk_new_PlayerData_0(), true) {}

PlayerData::PlayerData(const PlayerData& other) : PlayerData(Native::Zelk_new_PlayerData_1(getCPtr(&other)), true)
{
    // A throw here still runs the destructor, as the delegated constructor is complete, so the new
    // native object is deleted.
    RAVOVID::SWIGPendingException::RaisePending();
}

PlayerData::PlayerData(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "PlayerData", &DeletePlayerData) {}

std::map<std::string, std::string> PlayerData::GetPublic() const
{
    // The native map is only borrowed (false); the returned std::map is a separate copy, and
    // changing it leaves the record as it was.
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_PlayerData_GetPublic(Self()), false));
}

std::map<std::string, std::string> PlayerData::GetPrivate() const
{
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_PlayerData_GetPrivate(Self()), false));
}

bool PlayerData::SetPublic(const std::map<std::string, std::string>& values)
{
    // Self comes first so that a disposed record raises before the native map is built.
    void* self = Self();
    const StringDict native = SwigTypeExtensions::ToSwigDict(values);
    // getCPtr gives a bare address without ownership, so the local map has to stay alive until the
    // call returns.
    return Checked(Native::Zelk_PlayerData_SetPublic_0, self, getCPtr(&native));
}

bool PlayerData::SetPrivate(const std::map<std::string, std::string>& values)
{
    void* self = Self();
    const StringDict native = SwigTypeExtensions::ToSwigDict(values);
    return Checked(Native::Zelk_PlayerData_SetPrivate_0, self, getCPtr(&native));
}

bool PlayerData::SetPublic(const std::string& key, const std::string& value)
{
    // The entry gets C strings without a length, so a text with an embedded null character is cut
    // off there.
    return Checked(Native::Zelk_PlayerData_SetPublic_1, Self(), key.c_str(), value.c_str());
}

bool PlayerData::SetPrivate(const std::string& key, const std::string& value)
{
    return Checked(Native::Zelk_PlayerData_SetPrivate_1, Self(), key.c_str(), value.c_str());
}

void PlayerData::SetBirthday(const std::string& date)
{
    Native::Zelk_PlayerData_SetBirthday(Self(), date.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void PlayerData::SetBirthdayFromAge(std::uint32_t age)
{
    Native::Zelk_PlayerData_SetBirthdayFromAge(Self(), age);
}

std::string PlayerData::GetBirthday() const
{
    // Take also frees the native buffer, so its pointer must not be kept or passed on a second
    // time.
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_PlayerData_GetBirthday(Self()));
}

void PlayerData::SetGender(Gender gender)
{
    Native::Zelk_PlayerData_SetGender(Self(), static_cast<std::int32_t>(gender));
}

PlayerData::Gender PlayerData::GetGender() const
{
    // The cast has no range check: 2 becomes GenderFemale, and a number outside the enum comes
    // through as it is.
    return static_cast<Gender>(Native::Zelk_PlayerData_GetGender(Self()));
}

} // namespace Zelk
