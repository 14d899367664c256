/*
 * Maps each record to its level-file keys through one JsonFields overload per type, a tuple
 * pairing a key with a member pointer. LevelReader converts parsed JSON into these records, and
 * LevelWriter walks the same tuples to put the members back in order. The tuple order is therefore
 * the order of members in a written level, and a member missing from its tuple is not written. The
 * calls are unqualified and found through the tag's template argument, so an overload belongs in
 * the namespace of its record.
 */
#pragma once

// The level file's member names for the vectors and the board's typed records. They live here, beside
// the reader, because the names are the level file's business; the records themselves stay plain.
// The Bezier members (`bezierCurve`, `spawnPositionBezier`) are not declared: the reader fills them
// itself, since a path's nodes are shared objects rather than plain members.

#include <tuple>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/JsonRecord.h"
#include "level/data/BezierGroundData.h"
#include "level/data/ChainData.h"
#include "level/data/DestroyableData.h"
#include "level/data/DynamicPlatformData.h"
#include "level/data/FerrData.h"
#include "level/data/LockData.h"
#include "level/data/MatchableData.h"
#include "level/data/PaintObjectData.h"
#include "level/data/PortalData.h"
#include "level/data/RescueAreaData.h"
#include "level/data/SpawnDefinitionData.h"

namespace engine
{

// This overload and the next stand in `engine`, the namespace of the vectors, so that the lookup
// by argument finds them. Being constexpr, the functions are implicitly inline and may be included
// in several source files.
constexpr auto JsonFields(JsonTag<Vector2>)
{
    // LevelWriter::CompressJson searches for the quoted keys "x", "y" and "z" to shorten their
    // decimals, so a renamed key would be written at full length. Digits are cut, not rounded:
    // with two decimals 1.239 becomes 1.23.
    return std::tuple{JsonMember("x", &Vector2::x), JsonMember("y", &Vector2::y)};
}

constexpr auto JsonFields(JsonTag<Vector3>)
{
    // A tuple is used because member pointers of different records and types cannot share one
    // array. LevelWriter expands it from left to right, which yields x, y, z.
    return std::tuple{JsonMember("x", &Vector3::x), JsonMember("y", &Vector3::y), JsonMember("z", &Vector3::z)};
}

} // namespace engine

namespace VurOzaCore
{

constexpr auto JsonFields(engine::JsonTag<DynamicPlatformData::Waypoint>)
{
    using W = DynamicPlatformData::Waypoint;
    // "rotation" is the fourth key whose decimals LevelWriter cuts when a plain number follows it.
    // "scale" is not on that list; if an object follows either key, the cut applies to the
    // coordinates inside it.
    return std::tuple{engine::JsonMember("position", &W::position), engine::JsonMember("scale", &W::scale),
                      engine::JsonMember("rotation", &W::rotation)};
}

constexpr auto JsonFields(engine::JsonTag<DynamicPlatformData>)
{
    using D = DynamicPlatformData;
    // "shortestRotation" is untouched by that cut, because the search text includes both quotes
    // and respects case.
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId),
                      engine::JsonMember("loop", &D::loop),
                      engine::JsonMember("shortestRotation", &D::shortestRotation),
                      engine::JsonMember("advanceTrigger", &D::advanceTrigger),
                      engine::JsonMember("advanceDuration", &D::advanceDuration),
                      engine::JsonMember("waypoints", &D::waypoints)};
}

constexpr auto JsonFields(engine::JsonTag<LockData>)
{
    using D = LockData;
    // Keys are matched exactly, so the capital R of "RequiresKey" is part of the file format and
    // differs from the other keys here.
    return std::tuple{
        engine::JsonMember("instanceId", &D::instanceId), engine::JsonMember("matchIndex", &D::matchIndex),
        engine::JsonMember("requiredAmount", &D::requiredAmount), engine::JsonMember("RequiresKey", &D::RequiresKey)};
}

constexpr auto JsonFields(engine::JsonTag<ChainData>)
{
    using D = ChainData;
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId),
                      engine::JsonMember("needsToDestroyBoth", &D::needsToDestroyBoth),
                      engine::JsonMember("unlinkBoth", &D::unlinkBoth), engine::JsonMember("anchorOne", &D::anchorOne),
                      engine::JsonMember("anchorTwo", &D::anchorTwo)};
}

constexpr auto JsonFields(engine::JsonTag<DestroyableData>)
{
    using D = DestroyableData;
    // "matchIndex" also occurs in other records. This is no clash, since a key is looked up only
    // within its own JSON object.
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId),
                      engine::JsonMember("destroyedByMatch", &D::destroyedByMatch),
                      engine::JsonMember("matchIndex", &D::matchIndex)};
}

constexpr auto JsonFields(engine::JsonTag<RescueAreaData>)
{
    using D = RescueAreaData;
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId),
                      engine::JsonMember("countMatchable", &D::countMatchable),
                      engine::JsonMember("countRescuable", &D::countRescuable)};
}

constexpr auto JsonFields(engine::JsonTag<BezierGroundData>)
{
    using D = BezierGroundData;
    // LevelWriter inserts "bezierCurve" right behind "instanceId", giving instanceId, bezierCurve,
    // loop, bezierPrecision. If "instanceId" were renamed or removed here, the insertion would
    // find no anchor and the curve would be dropped without an error.
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId), engine::JsonMember("loop", &D::loop),
                      engine::JsonMember("bezierPrecision", &D::bezierPrecision)};
}

constexpr auto JsonFields(engine::JsonTag<FerrData::PointControl>)
{
    using D = FerrData::PointControl;
    // The nested FerrData records carry no "instanceId"; it is listed once, on the enclosing
    // FerrData.
    return std::tuple{engine::JsonMember("radius", &D::radius), engine::JsonMember("controlNext", &D::controlNext),
                      engine::JsonMember("controlPrev", &D::controlPrev), engine::JsonMember("type", &D::type)};
}

constexpr auto JsonFields(engine::JsonTag<FerrData::PointData>)
{
    using D = FerrData::PointData;
    return std::tuple{engine::JsonMember("directionOverride", &D::directionOverride),
                      engine::JsonMember("cutOverrides", &D::cutOverrides), engine::JsonMember("scale", &D::scale)};
}

constexpr auto JsonFields(engine::JsonTag<FerrData::PathData>)
{
    using D = FerrData::PathData;
    // Three separate lists, each under its own key; nothing in this table ties their lengths
    // together.
    return std::tuple{engine::JsonMember("positionList", &D::positionList),
                      engine::JsonMember("pointControlList", &D::pointControlList),
                      engine::JsonMember("pointList", &D::pointList)};
}

constexpr auto JsonFields(engine::JsonTag<FerrData::TerrainData>)
{
    using D = FerrData::TerrainData;
    return std::tuple{engine::JsonMember("fillMode", &D::fillMode), engine::JsonMember("edgeMode", &D::edgeMode),
                      engine::JsonMember("colliderMode", &D::colliderMode)};
}

constexpr auto JsonFields(engine::JsonTag<FerrData>)
{
    // Nested records appear as single members here and have their own overloads above, so a change
    // to a nested key belongs there.
    return std::tuple{engine::JsonMember("instanceId", &FerrData::instanceId),
                      engine::JsonMember("pathData", &FerrData::pathData),
                      engine::JsonMember("terrainData", &FerrData::terrainData)};
}

constexpr auto JsonFields(engine::JsonTag<MatchableData>)
{
    using D = MatchableData;
    // The flags are spelled "isChained" and "isMagic" here but "chained" and "magic" in
    // MatchableDefinition; the two spellings are not interchangeable.
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId),
                      engine::JsonMember("matchableId", &D::matchableId),
                      engine::JsonMember("isChained", &D::isChained), engine::JsonMember("isMagic", &D::isMagic)};
}

constexpr auto JsonFields(engine::JsonTag<PortalData>)
{
    using D = PortalData;
    // The key ends in a capital "ID", unlike "instanceId", and must keep that spelling for
    // existing levels to be read.
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId), engine::JsonMember("entrance", &D::entrance),
                      engine::JsonMember("portalID", &D::portalID)};
}

constexpr auto JsonFields(engine::JsonTag<PaintObjectData>)
{
    using D = PaintObjectData;
    return std::tuple{engine::JsonMember("instanceId", &D::instanceId),
                      engine::JsonMember("matchIndex", &D::matchIndex)};
}

constexpr auto JsonFields(engine::JsonTag<MatchableDefinition>)
{
    using D = MatchableDefinition;
    return std::tuple{engine::JsonMember("matchIndex", &D::matchIndex),
                      engine::JsonMember("minTotalCount", &D::minTotalCount),
                      engine::JsonMember("maxTotalCount", &D::maxTotalCount),
                      engine::JsonMember("maxBatchCount", &D::maxBatchCount),
                      engine::JsonMember("spawnWeight", &D::spawnWeight),
                      engine::JsonMember("chained", &D::chained),
                      engine::JsonMember("magic", &D::magic)};
}

constexpr auto JsonFields(engine::JsonTag<SpawnableDefinition>)
{
    using D = SpawnableDefinition;
    // The two count limits, the batch limit and the weight use the same keys as in
    // MatchableDefinition, but the tables are independent, so a change to one does not reach the
    // other.
    return std::tuple{engine::JsonMember("spawnIndex", &D::spawnIndex),
                      engine::JsonMember("spawnGuid", &D::spawnGuid),
                      engine::JsonMember("minTotalCount", &D::minTotalCount),
                      engine::JsonMember("maxTotalCount", &D::maxTotalCount),
                      engine::JsonMember("maxBatchCount", &D::maxBatchCount),
                      engine::JsonMember("spawnWeight", &D::spawnWeight),
                      engine::JsonMember("additionalIndex", &D::additionalIndex)};
}

constexpr auto JsonFields(engine::JsonTag<SpawnDefinitionData>)
{
    using D = SpawnDefinitionData;
    // "spawnables" is the anchor behind which LevelWriter inserts "spawnPositionBezier", so the
    // path comes last in the written object. Members added after it would follow the path, and
    // renaming it without changing the writer would lose the path from saved levels.
    return std::tuple{engine::JsonMember("totalAmount", &D::totalAmount),
                      engine::JsonMember("matchables", &D::matchables),
                      engine::JsonMember("spawnables", &D::spawnables)};
}

} // namespace VurOzaCore
