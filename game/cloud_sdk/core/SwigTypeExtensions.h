#pragma once

#include <map>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "cloud_sdk/core/Containers.h"

namespace Zelk
{

/// Conversion between the native containers and ordinary ones. What comes back is a deep copy
/// (records as owned copies), so nothing handed to the game points into native memory; what goes in
/// is a new owned native container for one call (the native side copies what it keeps).
class SwigTypeExtensions
{
public:
    /// Copies one element: texts and numbers as they are, records through their copy constructor.
    /// A type that cannot be copied (an array, a record without a copy constructor) does not compile.
    template <class T>
    struct CopyProxy
    {
        static_assert(!std::is_array_v<T>, "Array copying is not supported");
        static_assert(std::is_copy_constructible_v<T>, "Type has no copy constructor");
        static constexpr bool noCopy = !ElementTraits<T>::IS_RECORD;

        static T copy(const T& element) { return ElementTraits<T>::Copy(element); }
    };

    /// A new owned StringDict with every pair, added in the source's order.
    template <std::ranges::input_range Map>
    static StringDict ToSwigDict(const Map& map)
    {
        return Filled<StringDict>(map);
    }
    /// A new owned VariantDict with every pair, added in the source's order.
    template <std::ranges::input_range Map>
        requires std::is_same_v<std::remove_cvref_t<decltype(std::ranges::begin(std::declval<const Map&>())->second)>,
                                Variant>
    static VariantDict ToSwigDict(const Map& map)
    {
        return Filled<VariantDict>(map);
    }
    /// A new owned StringList with the texts in order.
    template <std::ranges::input_range List>
    static StringList ToSwigList(const List& list)
    {
        return StringList(list);
    }

    /// An ordinary map of copies of every pair, in the native map's order.
    template <class Traits>
    static std::map<typename Traits::Key, typename Traits::Value> ToDictionary(const NativeMap<Traits>& source)
    {
        using Key = typename Traits::Key;
        using Value = typename Traits::Value;
        std::map<Key, Value> result;
        auto enumerator = source.GetEnumerator();
        while (enumerator.MoveNext())
        {
            const auto& pair = enumerator.Current();
            result.emplace(CopyProxy<Key>::copy(pair.first), CopyProxy<Value>::copy(pair.second));
        }
        return result;
    }
    /// An ordinary list of copies of every element, in order.
    template <class Traits>
    static std::vector<typename Traits::Value> ToList(const NativeList<Traits>& source)
    {
        using Value = typename Traits::Value;
        std::vector<Value> result;
        auto enumerator = source.GetEnumerator();
        while (enumerator.MoveNext())
        {
            result.push_back(CopyProxy<Value>::copy(enumerator.Current()));
        }
        return result;
    }

private:
    template <class Dict, class Map>
    static Dict Filled(const Map& map)
    {
        Dict dict;
        for (const auto& [key, value] : map)
        {
            dict.Add(key, value);
        }
        return dict;
    }
};

} // namespace Zelk
