#include "level/data/LevelWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonCodec.h"
#include "level/data/BezierJson.h"
#include "level/data/LevelKeyTable.h"

namespace VurOzaCore
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The end of the fraction digits' cut at `at`, the position after a decimal point: what is copied
/// of them (`kept`) and where the copy resumes (`resume`).
struct FractionCut
{
    std::size_t kept;
    std::size_t resume;
};

FractionCut CutFraction(std::string_view text, std::size_t at, int decimalCount)
{
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]) && end - at < LevelWriter::MAX_FRACTION_DIGITS)
    {
        ++end;
    }
    const std::size_t keep = std::min<std::size_t>(end - at, static_cast<std::size_t>(std::max(decimalCount, 1)));
    return FractionCut{at + keep, end};
}

template <class T>
nlohmann::ordered_json InDeclaredOrder(const T& value, const nlohmann::json& written);

template <class Record, class Field>
void AppendMember(const Record& record, const Field& field, const nlohmann::json& written, nlohmann::ordered_json& out)
{
    if (const auto found = written.find(field.name); found != written.end())
    {
        out[std::string(field.name)] = InDeclaredOrder(record.*(field.member), *found);
    }
}

/// The written JSON of `value` with every record's members in their declared order: the JSON library
/// keeps an object's members sorted by name, and the editor writes them in the record's order.
template <class T>
nlohmann::ordered_json InDeclaredOrder(const T& value, const nlohmann::json& written)
{
    if constexpr (engine::JsonRecordType<T>)
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        std::apply([&](const auto&... fields) { (AppendMember(value, fields, written, out), ...); },
                   JsonFields(engine::JsonTag<T>{}));
        return out;
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        // Written as the shortest text that reads back as the float (1.4, not 1.399999976), so that
        // cutting decimals keeps the digits the value was given.
        std::array<char, 32> text{};
        const auto end = std::to_chars(text.data(), text.data() + text.size(), value);
        double shortest = 0.0;
        std::from_chars(text.data(), end.ptr, shortest);
        return nlohmann::ordered_json(shortest);
    }
    else if constexpr (engine::detail::IsOptional<T>::value)
    {
        return value ? InDeclaredOrder(*value, written) : nlohmann::ordered_json(nullptr);
    }
    else if constexpr (engine::detail::IsVector<T>::value)
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (std::size_t k = 0; k < value.size() && k < written.size(); ++k)
        {
            out.push_back(InDeclaredOrder(value[k], written[k]));
        }
        return out;
    }
    else
    {
        return nlohmann::ordered_json(written);
    }
}

/// `object` with `key` set to `value` right behind the member `after` (the record's declared order).
nlohmann::ordered_json InsertAfter(const nlohmann::ordered_json& object, std::string_view after, std::string_view key,
                                   nlohmann::ordered_json value)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, member] : object.items())
    {
        out[name] = member;
        if (name == after)
        {
            out[std::string(key)] = std::move(value);
        }
    }
    return out;
}

/// The Bezier paths, which the record declarations leave out (see LevelRecordJson.h).
void WriteBeziers(const LevelData& levelData, nlohmann::ordered_json& out)
{
    const auto path = [](const Vantu::Bezier& bezier) {
        const BezierJson::PathRecord record = BezierJson::ToRecord(bezier);
        return InDeclaredOrder(record, engine::PlainJson::ToJson(record));
    };
    nlohmann::ordered_json& grounds = out["bezierCurveDatas"];
    for (std::size_t k = 0; k < grounds.size() && k < levelData.bezierCurveDatas.size(); ++k)
    {
        grounds[k] =
            InsertAfter(grounds[k], "instanceId", "bezierCurve", path(levelData.bezierCurveDatas[k].bezierCurve));
    }
    out["spawnDefinition"] = InsertAfter(out["spawnDefinition"], "spawnables", "spawnPositionBezier",
                                         path(levelData.spawnDefinition.spawnPositionBezier));
}

} // namespace

std::string LevelWriter::RoundValues(std::string_view source, std::string_view fieldName, int decimalCount)
{
    std::string out;
    out.reserve(source.size());
    std::size_t copied = 0;
    std::size_t found = fieldName.empty() ? std::string_view::npos : source.find(fieldName);
    while (found != std::string_view::npos)
    {
        // The value follows the key: blanks and the colon, a sign, the whole digits, the point.
        std::size_t at = found + fieldName.size();
        while (at < source.size() && (source[at] == ' ' || source[at] == ':' || source[at] == '\n' ||
                                      source[at] == '\t' || source[at] == '\r'))
        {
            ++at;
        }
        if (at < source.size() && source[at] == '-')
        {
            ++at;
        }
        const std::size_t wholeStart = at;
        while (at < source.size() && IsDigit(source[at]))
        {
            ++at;
        }
        if (at > wholeStart && at + 1 < source.size() && source[at] == '.' && IsDigit(source[at + 1]))
        {
            const FractionCut cut = CutFraction(source, at + 1, decimalCount);
            out.append(source.substr(copied, cut.kept - copied));
            copied = cut.resume;
            at = cut.resume;
        }
        found = source.find(fieldName, at);
    }
    out.append(source.substr(copied));
    return out;
}

std::string LevelWriter::CompressJson(std::string_view text)
{
    static constexpr std::array<std::string_view, 4> ROUNDED_FIELDS{"\"x\"", "\"y\"", "\"z\"", "\"rotation\""};
    std::string rounded(text);
    for (std::string_view field : ROUNDED_FIELDS)
    {
        rounded = RoundValues(rounded, field, DECIMAL_COUNT);
    }
    return LevelKeyTable::CompressKeys(rounded);
}

std::string LevelWriter::WriteLevel(const LevelData& levelData)
{
    nlohmann::ordered_json ordered = InDeclaredOrder(levelData, engine::PlainJson::ToJson(levelData));
    WriteBeziers(levelData, ordered);
    return CompressJson(ordered.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace VurOzaCore
