#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utilities/DateTimeUtils.h"
#include "framework/utilities/GenericList.h"

namespace TamselWorld
{

/// One named member of an enumeration, for StringToEnum.
template <typename E>
struct EnumMember
{
    std::string_view name;
    E value;
};

/// Conversions and arithmetic with fixed, portable rules (wrapping absolute values, whole-second
/// time differences, list conversions). Stateless; misuse throws, nothing is logged.
class JavaCompatibility
{
public:
    /// Whether the object is an instance of T; false for null.
    template <typename T, typename U>
    static bool IsInstanceOf(const U* object)
    {
        return dynamic_cast<const T*>(object) != nullptr;
    }

    /// The member named by the text (case-sensitive) or whose value the text gives in decimal;
    /// throws std::invalid_argument for empty text or no match.
    template <typename E>
    static E StringToEnum(std::span<const EnumMember<E>> members, std::string_view text)
    {
        const bool numeric = LooksNumeric(text);
        const int64_t number = numeric ? ParseLong(text) : 0;
        for (const EnumMember<E>& member : members)
        {
            if (numeric ? static_cast<int64_t>(member.value) == number : member.name == text)
            {
                return member.value;
            }
        }
        throw std::invalid_argument("No enumeration member matches '" + std::string(text) + "'");
    }

    /// The UTF-8 bytes of the text, without byte-order mark.
    static std::vector<uint8_t> StringToBytesUTF8(std::string_view text);
    /// Decimal with optional sign and surrounding white space; throws std::invalid_argument when
    /// malformed and std::out_of_range beyond 32 bits.
    static int32_t ParseInt(std::string_view text);
    /// e raised to the value.
    static double Exp(double value);

    /// The same array, not a copy.
    static std::vector<int32_t>& ToGenericIntArray(std::vector<int32_t>& array) { return array; }
    /// A new array of the list's elements in order.
    static std::vector<int32_t> ToIntArray(const GenericList<int32_t>& list) { return list.ToArray(); }
    /// A new list holding the elements in order, with capacity equal to the array length.
    static GenericList<int32_t> ListFromPrimitiveArray(std::span<const int32_t> array) { return ListFrom(array); }
    static GenericList<int64_t> ListFromPrimitiveArray(std::span<const int64_t> array) { return ListFrom(array); }

    /// A new map with every pair of the source (a shallow copy: shared values stay shared).
    template <typename Map>
    static Map CopyDictionary(const Map& source)
    {
        return Map(source);
    }

    /// Whole seconds from a to b, truncated toward zero; saturates at the 32-bit range.
    static int32_t TimeDifferenceSeconds(Vantu::DateTime a, Vantu::DateTime b);
    /// TimeDifferenceSeconds(a, b) / 60, truncated toward zero.
    static int32_t TimeDifferenceMinutes(Vantu::DateTime a, Vantu::DateTime b);

    /// The value when not negative, else its negation; the most negative value stays as it is.
    static int32_t Abs(int32_t value);
    static int64_t Abs(int64_t value);

    /// Whether the text is empty.
    static bool IsEmpty(std::string_view text) { return text.empty(); }

protected:
    template <typename T>
    static GenericList<T> ListFrom(std::span<const T> array)
    {
        GenericList<T> list(static_cast<int32_t>(array.size()));
        list.AddRange(array);
        return list;
    }

private:
    static bool LooksNumeric(std::string_view text);
    static int64_t ParseLong(std::string_view text);
};

} // namespace TamselWorld

namespace Vantu
{

/// The framework's copy of the same operations, converting to and from ordinary lists.
class JavaCompatibility : public TamselWorld::JavaCompatibility
{
public:
    /// A new array of the list's elements in order.
    static std::vector<int32_t> ToIntArray(const std::vector<int32_t>& list) { return list; }
    /// A new list holding the elements in order, with capacity equal to the array length.
    static std::vector<int32_t> ListFromPrimitiveArray(std::span<const int32_t> array) { return ToList(array); }
    static std::vector<int64_t> ListFromPrimitiveArray(std::span<const int64_t> array) { return ToList(array); }

    /// Whether some element, scanned from index 0, equals the item.
    template <typename T>
    static bool ArrayContains(std::span<const T> array, const T& item)
    {
        for (const T& element : array)
        {
            if (element == item)
            {
                return true;
            }
        }
        return false;
    }

private:
    template <typename T>
    static std::vector<T> ToList(std::span<const T> array)
    {
        return ListFrom(array).ToArray();
    }
};

} // namespace Vantu
