/*
 * Keeps one JSON object in memory as the working copy of a file. The constructor fills it, the
 * getters read it, and the setters and deletes change it and raise m_dirty. Save writes only while
 * that flag is up and lowers it only after a successful write, so the next Save or the destructor
 * tries a failed one again. m_values stays a JSON object throughout, which lets SetValue index it
 * by key.
 */
#include "engine/io/KeyValueStore.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"

namespace engine
{

KeyValueStore::KeyValueStore(std::string_view logTag, const std::filesystem::path& folder, std::string_view fileName,
                             bool secret)
    : m_logTag(fmt::format("[{}] ", logTag)), m_path(folder / fileName), m_secret(secret)
{
    if (m_secret)
    {
        RestrictMode();
    }
    Load();
}

KeyValueStore::~KeyValueStore()
{
    // The result has no one to go to here; Save has already logged a failure.
    Save();
}

void KeyValueStore::RestrictMode()
{
    const std::optional<unsigned> mode = File::Mode(m_path);
    // 077 masks the permission bits of group and others: 0644 leaves 044 and is narrowed, 0600
    // leaves 0 and returns. With no mode to judge there is nothing to restrict.
    if (!mode || (*mode & 077) == 0)
    {
        return;
    }
    std::error_code code;
    // The error_code overload keeps a refusal from throwing out of the constructor; the store is
    // then loaded all the same.
    std::filesystem::permissions(m_path, std::filesystem::perms(File::PRIVATE_MODE),
                                 std::filesystem::perm_options::replace, code);
    if (code)
    {
        LogError(fmt::format("{} is readable by others (mode {:04o}) and cannot be restricted: {}", m_path.string(),
                             *mode, code.message()));
    }
    else
    {
        LogWarning(fmt::format("{} was readable by others (mode {:04o}); restricted to 0600", m_path.string(), *mode));
    }
}

void KeyValueStore::Load()
{
    // A process killed mid-save leaves its temp file; nothing else will ever remove it.
    File::DeleteAtomicTempFiles(m_path);
    std::error_code code;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read below instead of passing for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_path, code)))
    {
        return;
    }
    std::string reason;
    std::optional<std::string> text = File::ReadAllText(m_path, &reason);
    if (!text)
    {
        // Unreadable is not damaged: keep the file, it may be readable next time.
        LogError(fmt::format("cannot read {}, starting empty: {}", m_path.string(), reason));
        // m_dirty is still false, so the destructor leaves the file alone unless a value is set
        // meanwhile.
        return;
    }
    std::optional<nlohmann::json> json = Json::Parse(*text, &reason);
    // Valid JSON such as [1, 2] parses but has no keys, so it takes the damaged path too.
    if (json && json->is_object())
    {
        m_values = std::move(*json);
        return;
    }
    if (json)
    {
        reason = "not a JSON object";
    }
    std::filesystem::path aside = m_path;
    // += appends to the name itself, giving "preferences.json.corrupt"; /= would name a child of
    // the file.
    aside += ".corrupt";
    std::string moveReason;
    const bool keptAside = File::Replace(m_path, aside, &moveReason);
    LogError(fmt::format("{} is damaged ({}); {}, starting empty", m_path.string(),
                         m_secret ? "details withheld" : reason,
                         keptAside ? "kept aside as " + aside.string() : "could not keep it aside: " + moveReason));
}

bool KeyValueStore::Save()
{
    if (!m_dirty)
    {
        return true;
    }
    std::string reason;
    const std::string text = Json::Dump(m_values, 1);
    // The folder must exist before the write. The || stops at the first failure, so `reason`
    // belongs to the step that failed.
    if (!Directory::Create(m_path.parent_path(), &reason) ||
        !File::WriteAtomic(m_path, AsBytes(text), &reason, m_secret ? File::PRIVATE_MODE : File::DEFAULT_MODE))
    {
        LogError(fmt::format("cannot save: {}", reason));
        return false;
    }
    m_dirty = false;
    return true;
}

// Answers a pointer into m_values, to be used before the store changes again. A stored JSON null
// is found as well: HasKey says true while the typed getters give their default.
const nlohmann::json* KeyValueStore::Find(std::string_view key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &*found;
}

void KeyValueStore::SetValue(std::string_view key, nlohmann::json value)
{
    m_values[std::string(key)] = std::move(value);
    m_dirty = true;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    const nlohmann::json* value = Find(key);
    if (value == nullptr || !value->is_number_integer())
    {
        return defaultValue;
    }
    // The parser reads non-negative numbers as unsigned.
    if (value->is_number_unsigned())
    {
        // Too large a number gives the default instead of wrapping: 3000000000 is above
        // 2147483647.
        const auto number = value->get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                   ? static_cast<std::int32_t>(number)
                   : defaultValue;
    }
    // A signed number is either a negative one from the parser or came in through SetInt and fits,
    // so only the lower bound needs a test.
    const auto number = value->get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() ? static_cast<std::int32_t>(number) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const
{
    const nlohmann::json* value = Find(key);
    // Integers are not converted: 3 in the file gives the default, 3.0 is read.
    return value != nullptr && value->is_number_float() ? value->get<float>() : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const nlohmann::json* value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value)
{
    SetValue(key, value);
}

// Widening a finite float to double is exact, so GetFloat narrows it back to the same value.
void KeyValueStore::SetFloat(std::string_view key, float value)
{
    // JSON has no infinities or NaN; store them as 0 rather than writing a file that cannot be read.
    SetValue(key, std::isfinite(value) ? static_cast<double>(value) : 0.0);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value)
{
    SetValue(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key)
{
    // Only a real removal marks the store dirty, so deleting an absent key causes no write.
    const auto found = m_values.find(key);
    if (found == m_values.end())
    {
        return;
    }
    m_values.erase(found);
    m_dirty = true;
}

void KeyValueStore::DeleteAll()
{
    if (m_values.empty())
    {
        return;
    }
    // An explicit empty object, since a default json is null and would be saved as a file that
    // Load takes for damaged.
    m_values = nlohmann::json::object();
    m_dirty = true;
}

void KeyValueStore::LogError(std::string_view message) const
{
    Log::Error(m_logTag + std::string(message));
}

void KeyValueStore::LogWarning(std::string_view message) const
{
    Log::Warning(m_logTag + std::string(message));
}

} // namespace engine
