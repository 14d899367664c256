#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace ravovid
{

/// The remote app configuration the stand-in serves: the JSON file that the behaviour key
/// "appConfigFile" names (relative to the app folder; "appConfig.json" by default).
class AppConfigSource
{
public:
    struct Failure
    {
        std::string message;
    };

    /// The configuration text, or why there is none.
    static std::variant<std::string, Failure> Read();
    /// Whether the text is a configuration: a JSON object.
    static bool IsConfiguration(std::string_view text);
};

} // namespace ravovid
