/*
 * Reads the configuration file anew at each call and hands its text on unchanged once it parses as
 * a JSON object, else a failure that names the file.
 */
#include "AppConfigSource.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Behaviour.h"
#include "StateFolder.h"

namespace ravovid
{

std::variant<std::string, AppConfigSource::Failure> AppConfigSource::Read()
{
    const std::string name = Behaviour::Value<std::string>("appConfigFile", "appConfig.json");
    const std::filesystem::path path = StateFolder::AppPath() / name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return Failure{"No app configuration '" + name + "' in the app folder."};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!IsConfiguration(text.str()))
    {
        return Failure{"The app configuration '" + name + "' is not a JSON object."};
    }
    return text.str();
}

bool AppConfigSource::IsConfiguration(std::string_view text)
{
    // With exceptions off, broken text gives a discarded value. An array or a bare number does
    // parse but is refused as well.
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    return !value.is_discarded() && value.is_object();
}

} // namespace ravovid
