#pragma once

#include <string>
#include <string_view>

#include "framework/utilities/TextForm.h"

/// Text joining.
class StringExt
{
public:
    /// The texts of the collection in order with the delimiter between neighbours; a null element
    /// (null pointer, empty optional) counts as the empty text.
    template <typename Range>
    static std::string Join(std::string_view delimiter, const Range& collection)
    {
        std::string joined;
        bool first = true;
        for (const auto& element : collection)
        {
            if (!first)
            {
                joined += delimiter;
            }
            first = false;
            joined += Vantu::TextForm::Of(element, "");
        }
        return joined;
    }
};
