/*
 * Turns a level text into a checked record in a fixed chain: NUL check, key expansion, parsing, a
 * float range check, the record conversion, the Bezier members and last the sanitizing. A failing
 * step leaves its reason in one shared string and ends the chain with an empty record. ReadLevel
 * wraps this chain for the game, logs each failure and refuses newer data versions.
 */
#include "level/data/LevelReader.h"

#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Json.h"
#include "engine/io/JsonCodec.h"
#include "framework/kernel/Debug.h"
#include "level/data/BezierJson.h"
#include "level/data/LevelDataValidator.h"
#include "level/data/LevelKeyTable.h"

namespace VurOzaCore
{

namespace
{

/// Whether every fractional number of the document fits a float; the records hold floats, and a
/// wider value would turn into infinity on the way in. Walks without recursion, whatever the depth.
bool NumbersFitFloats(const nlohmann::json& root, std::string* error)
{
    // An explicit stack of pointers into `root`, which must stay unchanged during the walk. The
    // last child pushed is visited first, so for [1e300, 1e200] the message names 1e+200.
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty())
    {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        if (value->is_number_float())
        {
            const double number = value->get<double>();
            // The limit is about 3.4e38, so 1e39 fails while -3e38 passes. The negated comparison
            // also refuses a NaN. Integers skip the test because even the largest 64-bit value
            // lies far below the limit.
            if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
            {
                if (error != nullptr)
                {
                    *error = fmt::format("number {} does not fit a float", value->dump());
                }
                return false;
            }
        }
        else if (value->is_structured())
        {
            for (const nlohmann::json& child : *value)
            {
                pending.push_back(&child);
            }
        }
    }
    return true;
}

/// The Bezier members, which the record declarations leave out (see LevelRecordJson.h).
bool ReadBeziers(const nlohmann::json& json, LevelData& levelData, std::string* error)
{
    // Needs a `levelData` converted from this same `json`: the loop runs over the record's entries
    // and uses their index on the JSON array without a bounds check.
    const auto grounds = json.find("bezierCurveDatas");
    if (grounds != json.end() && grounds->is_array())
    {
        for (std::size_t i = 0; i < levelData.bezierCurveDatas.size(); ++i)
        {
            const auto curve = (*grounds)[i].find("bezierCurve");
            if (curve == (*grounds)[i].end() || curve->is_null())
            {
                // An absent or null curve is no error; the entry keeps the curve it already has.
                continue;
            }
            if (!BezierJson::Read(*curve, levelData.bezierCurveDatas[i].bezierCurve, error))
            {
                // The inner reason is wrapped with its place, giving for the third entry
                // "bezierCurveDatas[2].bezierCurve: ...".
                if (error != nullptr)
                {
                    *error = fmt::format("bezierCurveDatas[{}].bezierCurve: {}", i, *error);
                }
                return false;
            }
        }
    }
    const auto spawn = json.find("spawnDefinition");
    if (spawn == json.end() || !spawn->is_object())
    {
        return true;
    }
    const auto path = spawn->find("spawnPositionBezier");
    if (path == spawn->end() || path->is_null())
    {
        return true;
    }
    if (BezierJson::Read(*path, levelData.spawnDefinition.spawnPositionBezier, error))
    {
        return true;
    }
    if (error != nullptr)
    {
        *error = fmt::format("spawnDefinition.spawnPositionBezier: {}", *error);
    }
    return false;
}

} // namespace

std::string LevelReader::DecompressJson(std::string_view text)
{
    return LevelKeyTable::DecompressJson(text);
}

bool LevelReader::LoadLevelDataFromJson(std::string_view text, std::optional<LevelData>& levelData, std::string* error)
{
    // Cleared first, so a failure never leaves the caller an earlier level.
    levelData.reset();
    // The JSON parser takes a NUL byte for the end of the text and would read only what precedes it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    {
        if (error != nullptr)
        {
            *error = fmt::format("the text holds a NUL byte at offset {}", nul);
        }
        return false;
    }
    std::string reason;
    const std::optional<nlohmann::json> json = engine::Json::Parse(DecompressJson(text), &reason);
    // Success with an empty record: callers must test `levelData` as well as the return value, as
    // ReadLevel does.
    if (json && json->is_null())
    {
        return true;
    }
    std::optional<LevelData> read;
    // The range check has to precede FromJson, since the converted floats no longer show which
    // number was too large.
    if (json && NumbersFitFloats(*json, &reason))
    {
        read = engine::PlainJson::FromJson<LevelData>(*json, &reason);
        if (read && !ReadBeziers(*json, *read, &reason))
        {
            // One unreadable curve discards the whole level, not just that path.
            read.reset();
        }
    }
    if (!read)
    {
        if (error != nullptr)
        {
            *error = reason;
        }
        return false;
    }
    // A newer layout may give the fields other meanings; the version check refuses it anyway.
    if (read->dataVersion <= LevelData::CURRENT_DATA_VERSION)
    {
        LevelDataValidator::Sanitize(*read);
    }
    // A record of a newer data version also arrives here, unsanitized and with a true result, so a
    // direct caller has to compare `dataVersion` itself.
    levelData = std::move(read);
    return true;
}

std::optional<LevelData> LevelReader::ReadLevel(std::string_view text)
{
    if (text.empty())
    {
        return std::nullopt;
    }
    std::optional<LevelData> levelData;
    std::string error;
    if (!LoadLevelDataFromJson(text, levelData, &error))
    {
        Vantu::Debug::LogError("JSON load error:\n" + error);
        return std::nullopt;
    }
    if (!levelData)
    {
        Vantu::Debug::LogError(fmt::format("levelData is null. Source json:\n{}", text));
        return std::nullopt;
    }
    // An equal or older version passes; only a greater one is refused.
    if (levelData->dataVersion > LevelData::CURRENT_DATA_VERSION)
    {
        Vantu::Debug::LogError(fmt::format("LevelData version mismatch.\nSaved file version {} > Supported version {}",
                                           levelData->dataVersion, LevelData::CURRENT_DATA_VERSION));
        return std::nullopt;
    }
    return levelData;
}

} // namespace VurOzaCore
