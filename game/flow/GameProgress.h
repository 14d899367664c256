#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Asset.h"

namespace Vantu::IO
{
class IUserPrefs;
}

namespace VurOzaCore
{

/// Progress kept in the save data under a prefix of its own: SetInt and GetInt store and read the key
/// prefix + key. Without save data it stores nothing and reads the default.
class GameProgress : public engine::Asset
{
public:
    // Wired by content; may be null.
    Vantu::IO::IUserPrefs* UserPrefs = nullptr;

    void Init(std::string prefix) { m_prefix = std::move(prefix); }
    const std::string& Prefix() const { return m_prefix; }

    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;

private:
    std::string m_prefix;
};

} // namespace VurOzaCore
