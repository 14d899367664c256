#include "framework/utilities/DictionaryExt.h"

#include <nlohmann/json.hpp>

namespace
{

template <typename Map>
std::string WriteObject(const Map& obj)
{
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : obj)
    {
        json[key] = value;
    }
    // Texts from the network may hold invalid UTF-8: replace it rather than throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string DictionaryExt::ToJson(const std::map<std::string, std::string>& obj)
{
    return WriteObject(obj);
}

std::string DictionaryExt::ToJson(const std::unordered_map<std::string, std::string>& obj)
{
    return WriteObject(obj);
}
