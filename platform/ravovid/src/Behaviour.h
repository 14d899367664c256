#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ravovid
{

/// How the stand-in backend behaves: "ravovid.json" in the app folder, overridden key by key by
/// "ravovid.json" in the state folder, overridden again by the test-control table in-process. The
/// files are read at first use and again whenever the folders change. Safe from any thread.
class Behaviour
{
public:
    /// The key's value, null when no layer sets it.
    static nlohmann::json Get(std::string_view key);
    /// The key's value as T, or the fallback when it is missing or of another type.
    template <class T>
    static T Value(std::string_view key, T fallback)
    {
        const nlohmann::json value = Get(key);
        try
        {
            return value.is_null() ? fallback : value.get<T>();
        }
        catch (const nlohmann::json::exception&)
        {
            return fallback;
        }
    }
    /// The "offline" switch: session and player calls fail with their network-failure codes.
    static bool IsOffline() { return Value("offline", false); }

    /// Sets a key in-process over both files; a null value removes the override.
    static void Override(const std::string& key, nlohmann::json value);
    /// Reads the two files again and drops the in-process overrides.
    static void Reload();
};

} // namespace ravovid
