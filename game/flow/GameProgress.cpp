/*
 * Joins prefix and key without a separator: prefix "Core" and key "Best" give "CoreBest", so both
 * methods must run under the same prefix.
 */
#include "flow/GameProgress.h"

#include "framework/save/IUserPrefs.h"

namespace VurOzaCore
{

void GameProgress::SetInt(std::string_view key, std::int32_t value)
{
    if (UserPrefs != nullptr)
    {
        UserPrefs->SetInt(m_prefix + std::string(key), value);
    }
}

std::int32_t GameProgress::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    return UserPrefs != nullptr ? UserPrefs->GetInt(m_prefix + std::string(key), defaultValue) : defaultValue;
}

} // namespace VurOzaCore
