/*
 * Converts C++ values to and from JSON, choosing the code for each type at compile time. Write and
 * Read branch on the type and call themselves for items and members, while records are walked
 * through the tuple that JsonFields returns. The dialect decides just two things: which member
 * name is used and whether enumerations go out as names or numbers. A failing read sets a message
 * at the innermost value, and each enclosing reader adds its part of the path on the way out. The
 * public functions turn that into text and keep half-read values from reaching the caller.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonRecord.h"

namespace engine
{

/// A type that declares its members with JsonFields (see JsonRecord.h).
template <class T>
concept JsonRecordType = requires { JsonFields(JsonTag<T>{}); };

/// An enumeration that declares its names with JsonEnumNames (see JsonRecord.h).
template <class T>
concept JsonNamedEnumType = std::is_enum_v<T> && requires { JsonEnumNames(JsonTag<T>{}); };

namespace detail
{
// These traits let Write and Read recognise containers whatever their element, comparator or
// allocator types are. IsMap matches both ordered and unordered maps, so one branch serves both.
template <class T>
struct IsOptional : std::false_type
{};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type
{};
template <class T>
struct IsVector : std::false_type
{};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type
{};
template <class T>
struct IsMap : std::false_type
{};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type
{};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type
{};
// Depends on T so that the static_assert using it fires just when an unsupported type reaches that
// branch, not whenever the template is defined.
template <class T>
inline constexpr bool ALWAYS_FALSE = false;

/// Where a read failed ("items[2].type") and why.
struct JsonReadFailure
{
    // Empty while the failure is at the value being read; the callers fill it in.
    std::string path;
    std::string message;

    void Prefix(std::string_view segment);
    std::string ToText() const;
};
} // namespace detail

/// Writes and reads declared records (and vectors, maps, optionals and scalars of them) in one JSON
/// dialect. Reading never throws: it answers a failure with the path and reason as text. Use the
/// aliases PlainJson and NamedJson.
template <JsonDialect D>
class JsonCodec
{
public:
    /// The value as a JSON document.
    template <class T>
    static nlohmann::json ToJson(const T& value)
    {
        nlohmann::json out;
        Write(value, out);
        return out;
    }

    /// The value as JSON text: compact with `indent` -1, else pretty.
    template <class T>
    static std::string ToText(const T& value, int indent = -1)
    {
        return Json::Dump(ToJson(value), indent);
    }

    /// Reads the document over `target`: members it lacks keep the values `target` had. On failure
    /// `target` is unchanged.
    template <class T>
    static bool FromJsonInto(const nlohmann::json& json, T& target, std::string* error = nullptr)
    {
        // Read works on a copy because it may change several members before one fails. Starting
        // from the target's values is also what makes the merge: {a: 1, b: 2} read over with {"b":
        // 5} gives a 1 and b 5. Nested records merge the same way, but vectors and maps are
        // replaced whole.
        T value = target;
        detail::JsonReadFailure failure;
        if (!Read(json, value, failure))
        {
            if (error != nullptr)
            {
                *error = failure.ToText();
            }
            return false;
        }
        target = std::move(value);
        return true;
    }

    /// Reads a new value from the document; members it lacks keep the type's defaults.
    template <class T>
    static std::optional<T> FromJson(const nlohmann::json& json, std::string* error = nullptr)
    {
        // Builds the default value inside the optional, so T needs a default constructor and Read
        // fills it in place.
        std::optional<T> value{std::in_place};
        detail::JsonReadFailure failure;
        if (!Read(json, *value, failure))
        {
            if (error != nullptr)
            {
                *error = failure.ToText();
            }
            return std::nullopt;
        }
        return value;
    }

    /// Parses the text and reads it over `target` as FromJsonInto does.
    template <class T>
    static bool FromTextInto(std::string_view text, T& target, std::string* error = nullptr)
    {
        std::optional<nlohmann::json> json = Json::Parse(text, error);
        // When parsing fails, Parse has already filled `error` and the right side is not
        // evaluated.
        return json && FromJsonInto(*json, target, error);
    }

    /// Parses the text and reads a new value as FromJson does.
    template <class T>
    static std::optional<T> FromText(std::string_view text, std::string* error = nullptr)
    {
        std::optional<nlohmann::json> json = Json::Parse(text, error);
        if (!json)
        {
            return std::nullopt;
        }
        return FromJson<T>(*json, error);
    }

private:
    // Gives the key for writing, for lookup and for failure paths, so an error names the member as
    // it stands in the text. A field declared as ("itemType", "type") is "itemType" in Plain and
    // "type" in Named.
    template <class Field>
    static std::string FieldName(const Field& field)
    {
        return std::string(D == JsonDialect::Plain ? field.name : field.jsonName);
    }

    // The first entry with a matching value wins, so when two names share a value the earlier one
    // is written. Plain skips the search and needs no JsonEnumNames.
    template <class E>
    static nlohmann::json EnumToJson(E value)
    {
        if constexpr (D == JsonDialect::Named)
        {
            static_assert(JsonNamedEnumType<E>, "the named dialect writes enumerations by name: declare JsonEnumNames");
            for (const auto& entry : JsonEnumNames(JsonTag<E>{}))
            {
                if (entry.value == value)
                {
                    return std::string(entry.name);
                }
            }
        }
        // Values without a name are written as numbers, and read back as such.
        return static_cast<std::underlying_type_t<E>>(value);
    }

    // Reads an enumeration given as a string, which the plain dialect refuses. `value` is set only
    // on a match.
    template <class E>
    static bool EnumFromName(std::string_view name, E& value, detail::JsonReadFailure& failure)
    {
        if constexpr (D == JsonDialect::Named)
        {
            const auto names = JsonEnumNames(JsonTag<E>{});
            // An exact match is sought through the whole list before case is ignored. With names
            // "a" and "A" declared in that order, the text "A" gets the second one; a single
            // caseless pass would stop at the first.
            for (const auto& entry : names)
            {
                if (entry.name == name)
                {
                    value = entry.value;
                    return true;
                }
            }
            for (const auto& entry : names)
            {
                if (Json::NamesEqualIgnoringCase(entry.name, name))
                {
                    value = entry.value;
                    return true;
                }
            }
            failure.message = "unknown enumeration name \"" + std::string(name) + "\"";
            return false;
        }
        else
        {
            failure.message = "expected an enumeration number";
            return false;
        }
    }

    // JSON object keys have to be strings, so an enumeration that comes out as the number 3
    // becomes the key "3". A name is taken as it is, since dump would put quotes around it.
    template <class K>
    static std::string KeyToText(const K& key)
    {
        if constexpr (std::is_enum_v<K>)
        {
            const nlohmann::json json = EnumToJson(key);
            return json.is_string() ? json.get<std::string>() : json.dump();
        }
        else
        {
            static_assert(std::is_convertible_v<const K&, std::string_view>,
                          "map keys must be strings or enumerations");
            return std::string(key);
        }
    }

    template <class K>
    static bool KeyFromText(const std::string& text, K& key, detail::JsonReadFailure& failure)
    {
        if constexpr (std::is_enum_v<K>)
        {
            // Undoes KeyToText: "3" parses as an integer and is read as a number in either
            // dialect. A name such as Coins is not valid JSON, so Parse returns nullopt and the
            // text is looked up as a name. No error pointer is passed, because that outcome is
            // expected here.
            std::optional<nlohmann::json> number = Json::Parse(text);
            if (number && number->is_number_integer())
            {
                return Read(*number, key, failure);
            }
            return EnumFromName(text, key, failure);
        }
        else
        {
            key = K(text);
            return true;
        }
    }

    // The order of the tests matters where a type fits more than one; nlohmann::json comes first
    // so that it is stored as it is. `out` may be a fresh null, and each branch gives it its final
    // kind.
    template <class T>
    static void Write(const T& value, nlohmann::json& out)
    {
        if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, bool> || std::is_arithmetic_v<T>)
        {
            out = value;
        }
        else if constexpr (std::is_enum_v<T>)
        {
            out = EnumToJson(value);
        }
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        {
            // Takes anything that converts to a string_view, whereas Read accepts just std::string
            // as text.
            out = std::string(std::string_view(value));
        }
        else if constexpr (detail::IsOptional<T>::value)
        {
            if (value)
            {
                Write(*value, out);
            }
            else
            {
                // Reached for an empty optional at the top level or inside a vector or map, where
                // null holds its place. As a record member it is left out by WriteField.
                out = nullptr;
            }
        }
        else if constexpr (detail::IsVector<T>::value)
        {
            // Set before the loop so that an empty vector is written as [] and not as null. Each
            // item is then written straight into the new last element.
            out = nlohmann::json::array();
            for (const auto& item : value)
            {
                Write(item, out.emplace_back());
            }
        }
        else if constexpr (detail::IsMap<T>::value)
        {
            // Makes an empty map come out as {} rather than null.
            out = nlohmann::json::object();
            for (const auto& [key, item] : value)
            {
                Write(item, out[KeyToText(key)]);
            }
        }
        else if constexpr (JsonRecordType<T>)
        {
            out = nlohmann::json::object();
            // Calls WriteField once for each declared field. nlohmann::json keeps object members
            // sorted by key, so the text does not follow the declaration order.
            std::apply([&](const auto&... fields) { (WriteField(value, fields, out), ...); }, JsonFields(JsonTag<T>{}));
        }
        else
        {
            static_assert(detail::ALWAYS_FALSE<T>, "type has no JSON form: declare JsonFields for it");
        }
    }

    template <class Record, class Field>
    static void WriteField(const Record& record, const Field& field, nlohmann::json& out)
    {
        const auto& member = record.*(field.member);
        if constexpr (detail::IsOptional<std::remove_cvref_t<decltype(member)>>::value)
        {
            // Checked before the key is looked up, because operator[] on a missing key would
            // insert it with a null.
            if (!member)
            {
                return;
            }
        }
        Write(member, out[FieldName(field)]);
    }

    // Reads an integer without silent wrapping: 255 fits a std::uint8_t, while 256 falls through
    // to the out-of-range message. `value` is written only on success.
    template <class T>
    static bool ReadInteger(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        using Limits = std::numeric_limits<T>;
        // Has to come before the next test, because is_number_integer is also true for unsigned
        // numbers. The parser stores non-negative integers as unsigned, so values above the signed
        // 64-bit maximum arrive here intact.
        if (in.is_number_unsigned())
        {
            const auto number = in.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(Limits::max()))
            {
                value = static_cast<T>(number);
                return true;
            }
        }
        else if (in.is_number_integer())
        {
            const auto number = in.get<std::int64_t>();
            // The upper bound is compared as unsigned, since the maximum of std::uint64_t cast to
            // a signed type would turn into -1. The sign is tested first, as a negative number
            // cast to unsigned would look huge. For an unsigned T the minimum is 0, so -1 already
            // fails the first comparison.
            if (number >= static_cast<std::int64_t>(Limits::min()) &&
                (number < 0 || static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(Limits::max())))
            {
                value = static_cast<T>(number);
                return true;
            }
        }
        else if (in.is_number_float())
        {
            // Writers that keep every number as a double send whole numbers as "5.0".
            const double number = in.get<double>();
            // 5.0 equals its truncated self and can pass, 5.5 does not. NaN fails too, since it
            // equals nothing.
            if (std::trunc(number) == number && number >= static_cast<double>(Limits::min()) &&
                number <= static_cast<double>(Limits::max()))
            {
                value = static_cast<T>(number);
                return true;
            }
        }
        else
        {
            failure.message = "expected an integer";
            return false;
        }
        failure.message = "integer out of range";
        return false;
    }

    /// Reads one value of any supported type, handing each kind to its own reader.
    template <class T>
    static bool Read(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        if constexpr (std::is_same_v<T, nlohmann::json>)
        {
            value = in;
            return true;
        }
        else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                           std::is_same_v<T, std::string>)
        {
            return ReadScalar(in, value, failure);
        }
        else if constexpr (detail::IsOptional<T>::value)
        {
            return ReadOptional(in, value, failure);
        }
        else if constexpr (detail::IsVector<T>::value)
        {
            return ReadVector(in, value, failure);
        }
        else if constexpr (detail::IsMap<T>::value)
        {
            return ReadMap(in, value, failure);
        }
        else if constexpr (JsonRecordType<T>)
        {
            return ReadRecord(in, value, failure);
        }
        else
        {
            static_assert(detail::ALWAYS_FALSE<T>, "type has no JSON form: declare JsonFields for it");
        }
    }

    // Kinds are strict: text is not turned into numbers, nor numbers into booleans or text.
    template <class T>
    static bool ReadScalar(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        // Comes before the integral test because bool is an integral type too and would otherwise
        // be read from 0 and 1.
        if constexpr (std::is_same_v<T, bool>)
        {
            if (!in.is_boolean())
            {
                failure.message = "expected a boolean";
                return false;
            }
            value = in.get<bool>();
            return true;
        }
        else if constexpr (std::is_integral_v<T>)
        {
            return ReadInteger(in, value, failure);
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            // True for whole numbers as well, so 3 can fill a double as 3.0. A float target is
            // narrowed from double and may lose digits.
            if (!in.is_number())
            {
                failure.message = "expected a number";
                return false;
            }
            value = static_cast<T>(in.get<double>());
            return true;
        }
        else if constexpr (std::is_enum_v<T>)
        {
            return ReadEnum(in, value, failure);
        }
        else
        {
            // std::string is the one type Read sends here that no branch above has taken.
            if (!in.is_string())
            {
                failure.message = "expected a string";
                return false;
            }
            value = in.get<std::string>();
            return true;
        }
    }

    // Numbers are accepted in both dialects, so named input may also use them; a string goes on to
    // EnumFromName.
    template <class E>
    static bool ReadEnum(const nlohmann::json& in, E& value, detail::JsonReadFailure& failure)
    {
        if (in.is_string())
        {
            return EnumFromName(in.get_ref<const std::string&>(), value, failure);
        }
        std::underlying_type_t<E> number{};
        if (!ReadInteger(in, number, failure))
        {
            return false;
        }
        // The number need only fit the underlying type, not match a declared entry. A value
        // without a name therefore survives being written by EnumToJson and read back.
        value = static_cast<E>(number);
        return true;
    }

    // Null empties the optional; anything else must be readable as its value type.
    template <class T>
    static bool ReadOptional(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        if (in.is_null())
        {
            value.reset();
            return true;
        }
        // Starts from a new item, not from the one `value` may hold. A record inside an optional
        // therefore gets its type's defaults for missing members, where a plain nested record
        // keeps its current ones.
        typename T::value_type item{};
        if (!Read(in, item, failure))
        {
            return false;
        }
        value = std::move(item);
        return true;
    }

    // Replaces the whole vector: [9] read over {1, 2, 3} leaves just 9.
    template <class T>
    static bool ReadVector(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        if (!in.is_array())
        {
            failure.message = "expected an array";
            return false;
        }
        // Filled apart from `value`, so a bad item leaves the old vector in place.
        T items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            // Through a local, since std::vector<bool> hands out proxies rather than references.
            typename T::value_type item{};
            if (!Read(in[i], item, failure))
            {
                // Counts from zero, so a wrong third item is reported as "[2]", with the names of
                // enclosing members put in front later.
                failure.Prefix("[" + std::to_string(i) + "]");
                return false;
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    }

    // Replaces the whole map, as ReadVector does; old keys that the input lacks are gone.
    template <class T>
    static bool ReadMap(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        if (!in.is_object())
        {
            failure.message = "expected an object";
            return false;
        }
        T items;
        for (const auto& [text, item] : in.items())
        {
            typename T::key_type key{};
            typename T::mapped_type mapped{};
            // Stops at a bad key without reading its item. Either failure is reported under the
            // key's text.
            if (!KeyFromText(text, key, failure) || !Read(item, mapped, failure))
            {
                failure.Prefix("[\"" + text + "\"]");
                return false;
            }
            // Different texts can mean one enumeration key, such as "Coins" and "coins" in the
            // named dialect. The later one replaces the earlier; object keys are visited in sorted
            // order, so here "coins" wins.
            items.insert_or_assign(std::move(key), std::move(mapped));
        }
        value = std::move(items);
        return true;
    }

    template <class T>
    static bool ReadRecord(const nlohmann::json& in, T& value, detail::JsonReadFailure& failure)
    {
        if (!in.is_object())
        {
            failure.message = "expected an object";
            return false;
        }
        // The && fold reads fields in declaration order and stops at the first failure, with
        // earlier fields already changed in `value`. Only declared fields are looked up, so
        // unknown members in the input go unnoticed, and a record without fields reads as true.
        return std::apply([&](const auto&... fields) { return (ReadField(in, value, fields, failure) && ...); },
                          JsonFields(JsonTag<T>{}));
    }

    template <class Record, class Field>
    static bool ReadField(const nlohmann::json& in, Record& record, const Field& field,
                          detail::JsonReadFailure& failure)
    {
        const std::string name = FieldName(field);
        const auto found = in.find(name);
        // A missing member counts as success and leaves the field as it was, which is what lets
        // FromJsonInto merge and FromJson keep defaults.
        if (found == in.end())
        {
            return true;
        }
        auto& member = record.*(field.member);
        // A null keeps the member's default, except that it empties an optional.
        if (found->is_null() && !detail::IsOptional<std::remove_cvref_t<decltype(member)>>::value)
        {
            return true;
        }
        // Reads straight into the member, so a nested record keeps those of its values that the
        // input does not mention.
        if (Read(*found, member, failure))
        {
            return true;
        }
        // Reached only on failure; readers further in have already added their parts to the path.
        failure.Prefix(name);
        return false;
    }
};

/// The engine's plain record dialect: declared names, enumerations as numbers.
using PlainJson = JsonCodec<JsonDialect::Plain>;
/// The JSON library's record dialect: per-member JSON names, enumerations by name.
using NamedJson = JsonCodec<JsonDialect::Named>;

} // namespace engine
