#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vantu::IO
{

/// The save data as the other subsystems see it: typed values by key for the current user.
class IUserPrefs
{
public:
    virtual ~IUserPrefs() = default;

    /// The stored string; `defaultValue` when the key is absent or no data can be had.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    /// Whether the key is present, whatever its value's type.
    virtual bool HasString(std::string_view key) = 0;
    /// Stores the value and marks the user changed.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// The stored 32-bit integer, else the default.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    /// The stored number of any numeric type as 64 bits, else the default.
    virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) = 0;
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    /// The stored float, else the default.
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
    /// Writes every changed user's data now.
    virtual void Save() = 0;
    /// Deletes every user's data.
    virtual void DeleteAll() = 0;
    /// Removes the key and marks the user changed.
    virtual void DeleteKey(std::string_view key) = 0;
    /// Adds a handler that Save runs before it writes, so that owners of cached data put it into
    /// the same write; answers a handle for RemoveOnBeforeSave.
    virtual int AddOnBeforeSave(std::function<void()> handler) = 0;
    /// Removes a handler; an unknown handle is ignored.
    virtual void RemoveOnBeforeSave(int handle) = 0;
};

} // namespace Vantu::IO
