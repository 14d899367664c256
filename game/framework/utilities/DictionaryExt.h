#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

/// Map shortcuts.
class DictionaryExt
{
public:
    /// Sets the value of key, adding the key when it is missing.
    template <typename Map, typename K, typename V>
    static void AddOrSet(Map& obj, K&& key, V&& val)
    {
        obj.insert_or_assign(std::forward<K>(key), std::forward<V>(val));
    }

    /// The map written as a JSON object of texts.
    static std::string ToJson(const std::map<std::string, std::string>& obj);
    static std::string ToJson(const std::unordered_map<std::string, std::string>& obj);
};
