#include "level/data/LevelKeyTable.h"

#include <algorithm>
#include <vector>

namespace VurOzaCore
{

namespace
{

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, LevelKeyTable::PAIR_COUNT> REPLACE_DICTIONARY{{
    {"dataVersion", "dv"},
    {"levelObjectDatas", "lod"},
    {"dynamicPlatformDatas", "dpd"},
    {"lockDatas", "ld"},
    {"chainDatas", "cd"},
    {"destroyableDatas", "dd"},
    {"rescueAreaData", "rad"},
    {"bezierCurveDatas", "bcd"},
    {"levelCameraData", "lcd"},
    {"spawnDefinition", "sd"},
    {"matchableDatas", "mds"},
    {"levelGoalData", "lgd"},
    {"ferrDatas", "fd"},
    {"position", "p"},
    {"rotation", "r"},
    {"scale", "s"},
    {"prefabIndex", "pi"},
    {"prefabGuid", "pg"},
    {"instanceId", "id"},
    {"layer", "lr"},
    {"advanceTrigger", "at"},
    {"advanceDuration", "ad"},
    {"loop", "lp"},
    {"shortestRotation", "sr"},
    {"waypoints", "wp"},
    {"matchIndex", "mi"},
    {"requiredAmount", "ra"},
    {"needsToDestroyBoth", "nd"},
    {"unlinkBoth", "ub"},
    {"anchorOne", "a1"},
    {"anchorTwo", "a2"},
    {"destroyedByMatch", "dm"},
    {"countMatchable", "cm"},
    {"countRescuable", "cr"},
    {"tangent0", "t0"},
    {"tangent1", "t1"},
    {"tangetType0", "tp0"},
    {"tangetType1", "tp1"},
    {"bezierPrecision", "bp"},
    {"totalAmount", "ta"},
    {"matchables", "ma"},
    {"spawnables", "sp"},
    {"spawnPositionBezier", "spb"},
    {"minTotalCount", "mic"},
    {"maxTotalCount", "mac"},
    {"maxBatchCount", "mab"},
    {"spawnWeight", "sw"},
    {"chained", "chd"},
    {"spawnIndex", "spi"},
    {"spawnGuid", "spg"},
    {"additionalIndex", "adi"},
    {"movesAmount", "mov"},
    {"goalType", "gty"},
    {"goalTarget", "gta"},
    {"targetId", "tid"},
    {"targetGuid", "tgid"},
    {"amount", "am"},
    {"onlySpawnGoalAmount", "os"},
    {"difficulty", "df"},
    {"m_showTutorial", "st"},
    {"m_tutorialName", "tn"},
    {"pathData", "pd"},
    {"positionList", "pl"},
    {"pointControlList", "pcl"},
    {"radius", "rd"},
    {"controlNext", "cn"},
    {"controlPrev", "cp"},
    {"pointList", "ptl"},
    {"directionOverride", "do"},
    {"cutOverrides", "co"},
    {"terrainData", "td"},
    {"fillMode", "fm"},
    {"edgeMode", "em"},
    {"colliderMode", "com"},
}};

/// The longest key of one side of the table: longer text is never looked up.
template <std::string_view Pair::*Key>
constexpr std::size_t Longest()
{
    std::size_t longest = 0;
    for (const Pair& pair : REPLACE_DICTIONARY)
    {
        longest = std::max(longest, (pair.*Key).size());
    }
    return longest;
}

constexpr std::size_t LONGEST_SHORT_KEY = Longest<&Pair::second>();
constexpr std::size_t LONGEST_LONG_KEY = Longest<&Pair::first>();

/// The pairs sorted by one of their keys, for the lookups of both directions.
template <std::string_view Pair::*Key>
const std::vector<Pair>& SortedBy()
{
    static const std::vector<Pair> sorted = [] {
        std::vector<Pair> pairs(REPLACE_DICTIONARY.begin(), REPLACE_DICTIONARY.end());
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.*Key < b.*Key; });
        return pairs;
    }();
    return sorted;
}

/// The other key of the pair whose `From` key is `key`; empty when there is none.
template <std::string_view Pair::*From, std::string_view Pair::*To>
std::string_view Translate(std::string_view key, std::size_t longest)
{
    if (key.empty() || key.size() > longest)
    {
        return {};
    }
    const std::vector<Pair>& pairs = SortedBy<From>();
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), key,
                                        [](const Pair& pair, std::string_view wanted) { return pair.*From < wanted; });
    return found != pairs.end() && (*found).*From == key ? (*found).*To : std::string_view{};
}

/// The text with every quoted key that `translate` knows replaced by its quoted translation. One scan
/// from quote to quote gives the same text as replacing the pairs one after another, because no short
/// key is a long key or another short key: a replacement never creates a match.
template <class Translation>
std::string ReplaceQuotedKeys(std::string_view text, Translation translate)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t copied = 0;
    std::size_t open = text.find('"');
    while (open != std::string_view::npos)
    {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos)
        {
            break;
        }
        const std::string_view replacement = translate(text.substr(open + 1, close - open - 1));
        if (replacement.empty())
        {
            // The closing quote may open the next candidate.
            open = close;
            continue;
        }
        out.append(text.substr(copied, open + 1 - copied));
        out.append(replacement);
        copied = close;
        open = text.find('"', close + 1);
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace

const std::array<Pair, LevelKeyTable::PAIR_COUNT>& LevelKeyTable::ReplaceDictionary()
{
    return REPLACE_DICTIONARY;
}

std::string_view LevelKeyTable::ExpandKey(std::string_view shortKey)
{
    return Translate<&Pair::second, &Pair::first>(shortKey, LONGEST_SHORT_KEY);
}

std::string_view LevelKeyTable::ShortenKey(std::string_view longKey)
{
    return Translate<&Pair::first, &Pair::second>(longKey, LONGEST_LONG_KEY);
}

std::string LevelKeyTable::DecompressJson(std::string_view text)
{
    return ReplaceQuotedKeys(text, &LevelKeyTable::ExpandKey);
}

std::string LevelKeyTable::CompressKeys(std::string_view text)
{
    return ReplaceQuotedKeys(text, &LevelKeyTable::ShortenKey);
}

} // namespace VurOzaCore
