#pragma once

#include <string_view>

namespace engine
{

/// The two JSON dialects the game writes. Plain: member names as declared, enumerations as numbers
/// (the engine's own record writer). Named: per-member JSON names, enumerations by name (the JSON
/// library's records). In both, members missing from the input keep their defaults and unknown
/// input members are ignored.
enum class JsonDialect
{
    Plain,
    Named,
};

/// The argument type of the declaration functions below, found by argument-dependent lookup in the
/// namespace of T.
template <class T>
struct JsonTag
{};

/// One member of a record: its declared name, its JSON name (for the named dialect), its pointer.
template <class Record, class Value>
struct JsonField
{
    std::string_view name;
    std::string_view jsonName;
    Value Record::*member;
};

/// A member whose JSON name is its declared name.
template <class Record, class Value>
constexpr JsonField<Record, Value> JsonMember(std::string_view name, Value Record::*member)
{
    return {name, name, member};
}

/// A member with a separate JSON name for the named dialect.
template <class Record, class Value>
constexpr JsonField<Record, Value> JsonMember(std::string_view name, std::string_view jsonName, Value Record::*member)
{
    return {name, jsonName, member};
}

/// One enumeration value with the name the named dialect writes for it.
template <class Enum>
struct JsonEnumName
{
    Enum value;
    std::string_view name;
};

// A record declares its members once, next to the type, in the type's namespace:
//
//   constexpr auto JsonFields(engine::JsonTag<Reward>)
//   {
//       return std::tuple{engine::JsonMember("amount", &Reward::amount),
//                         engine::JsonMember("itemType", "type", &Reward::itemType)};
//   }
//
// (or as a hidden friend inside the record, which also suits records nested in classes), and an
// enumeration that the named dialect writes declares its names:
//
//   constexpr auto JsonEnumNames(engine::JsonTag<ItemType>)
//   {
//       using N = engine::JsonEnumName<ItemType>;
//       return std::array{N{ItemType::Coins, "Coins"}, N{ItemType::Lives, "Lives"}};
//   }
//
// Members may be bool, integers, floating point, std::string, enumerations, nested records,
// std::vector, std::map or std::unordered_map keyed by string or enumeration, std::optional
// (omitted when empty, null reads as empty) and nlohmann::json (kept as is).

} // namespace engine
