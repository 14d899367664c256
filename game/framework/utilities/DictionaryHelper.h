#pragma once

#include <string>

#include "framework/utilities/TextForm.h"

namespace Vantu
{

/// Map merging and the compact map text used in log lines.
class DictionaryHelper
{
public:
    /// Copies every pair of theirs into mine in theirs' order; theirs wins on a shared key.
    template <typename Map, typename OtherMap>
    static void MergeDictionary(Map& mine, const OtherMap& theirs)
    {
        for (const auto& [key, value] : theirs)
        {
            mine.insert_or_assign(key, value);
        }
    }

    /// "{key:value,...}" in the map's order, nothing quoted or escaped, absent values as null.
    template <typename Map>
    static std::string DictionaryToJson(const Map& dictionary)
    {
        std::string text = "{";
        for (const auto& [key, value] : dictionary)
        {
            text += TextForm::Of(key);
            text += ':';
            text += TextForm::Of(value);
            text += ',';
        }
        if (text.size() > 1)
        {
            text.pop_back();
        }
        return text + "}";
    }
};

} // namespace Vantu
