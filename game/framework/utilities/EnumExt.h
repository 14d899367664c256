#pragma once

#include <cstdint>
#include <utility>

/// Visits and searches over any range.
class EnumExt
{
public:
    /// Calls action on every element in order.
    template <typename Range, typename Action>
    static void ForEach(Range&& enumeration, Action&& action)
    {
        for (auto&& element : enumeration)
        {
            action(element);
        }
    }

    /// Calls action with (index, element), the index counting from 0.
    template <typename Range, typename Action>
    static void ForEachIndex(Range&& enumeration, Action&& action)
    {
        int32_t index = 0;
        for (auto&& element : enumeration)
        {
            action(index++, element);
        }
    }

    /// The 0-based position of the first element the predicate accepts, or -1.
    template <typename Range, typename Predicate>
    static int32_t FindIndex(Range&& enumeration, Predicate&& predicate)
    {
        int32_t index = 0;
        for (auto&& element : enumeration)
        {
            if (predicate(element))
            {
                return index;
            }
            ++index;
        }
        return -1;
    }
};
