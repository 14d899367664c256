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

constexpr std::size_t LONGEST_SHORT_KEY = 4;

/// The pairs sorted by short key, for the lookup during expansion.
const std::vector<Pair>& ByShortKey()
{
    static const std::vector<Pair> sorted = [] {
        std::vector<Pair> pairs(REPLACE_DICTIONARY.begin(), REPLACE_DICTIONARY.end());
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.second < b.second; });
        return pairs;
    }();
    return sorted;
}

} // namespace

const std::array<Pair, LevelKeyTable::PAIR_COUNT>& LevelKeyTable::ReplaceDictionary()
{
    return REPLACE_DICTIONARY;
}

std::string_view LevelKeyTable::ExpandKey(std::string_view shortKey)
{
    if (shortKey.empty() || shortKey.size() > LONGEST_SHORT_KEY)
    {
        return {};
    }
    const std::vector<Pair>& pairs = ByShortKey();
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), shortKey,
                                        [](const Pair& pair, std::string_view key) { return pair.second < key; });
    return found != pairs.end() && found->second == shortKey ? found->first : std::string_view{};
}

std::string LevelKeyTable::DecompressJson(std::string_view text)
{
    // One scan from quote to quote gives the same text as replacing the pairs one after another,
    // because no short key is a long key or another short key: a replacement never creates a match.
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
        const std::string_view longKey = ExpandKey(text.substr(open + 1, close - open - 1));
        if (longKey.empty())
        {
            // The closing quote may open the next candidate.
            open = close;
            continue;
        }
        out.append(text.substr(copied, open + 1 - copied));
        out.append(longKey);
        copied = close;
        open = text.find('"', close + 1);
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace VurOzaCore
