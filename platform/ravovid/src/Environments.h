#pragma once

#include <string>
#include <string_view>

namespace ravovid
{

/// The stand-in's three server environments.
struct Environments
{
    static constexpr const char* PRODUCTION = "https://production.ravovid.local";
    static constexpr const char* STAGING = "https://staging.ravovid.local";
    static constexpr const char* DEVELOPMENT = "https://development.ravovid.local";

    /// The environment a server address selects: "prod", "stage", "dev", or "custom" for another one.
    static std::string Of(std::string_view serverUrl)
    {
        if (serverUrl == PRODUCTION)
        {
            return "prod";
        }
        if (serverUrl == STAGING)
        {
            return "stage";
        }
        return serverUrl == DEVELOPMENT ? "dev" : "custom";
    }
};

} // namespace ravovid
