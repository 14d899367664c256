/*
 * Copies points and modes between a stored record and the path-terrain component on the same
 * object. SetData writes the record into the component and builds the shape, while Data first
 * reads the component back, so changes made there show up in the returned record.
 */
#include "board/objects/FerrObject.h"

#include "pathterrain/PathTerrain.h"

namespace VurOzaCore
{

FerrData& FerrObject::Data()
{
    SaveDataFrom(m_data, this);
    return m_data;
}

void FerrObject::SetData(const FerrData& data)
{
    m_data = data;
    SetDataTo(m_data, this);
}

void FerrObject::SetDataTo(const FerrData& data, FerrObject* obj)
{
    // Checked before ClearPoints, so an incomplete record leaves the present terrain as it was.
    if (!data.pathData || !data.terrainData || obj == nullptr)
    {
        return;
    }
    auto* terrain = obj->GetComponent<pathterrain::PathTerrain>();
    if (terrain == nullptr)
    {
        return;
    }
    const FerrData::PathData& path = *data.pathData;
    terrain->ClearPoints();
    // One index reads three parallel lists, so Count() must not exceed the shortest of them.
    for (int32_t i = 0; i < path.Count(); ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        const FerrData::PointControl& control = path.pointControlList[at];
        const FerrData::PointData& point = path.pointList[at];
        terrain->InsertPoint(i, path.positionList[at], {point.directionOverride, point.cutOverrides, point.scale},
                             {control.radius, control.controlNext, control.controlPrev,
                              static_cast<pathterrain::PointType>(control.type)});
    }
    terrain->SetFillMode(static_cast<pathterrain::FillMode>(data.terrainData->fillMode));
    terrain->SetEdgeMode(static_cast<pathterrain::EdgeMode>(data.terrainData->edgeMode));
    terrain->SetColliderMode(static_cast<pathterrain::ColliderMode>(data.terrainData->colliderMode));
    // Comes after the points and all three modes are in place, so the shape is built from the
    // complete new state.
    terrain->Build();
}

void FerrObject::SaveDataFrom(FerrData& data, const FerrObject* obj)
{
    const auto* terrain = obj != nullptr ? obj->GetComponent<pathterrain::PathTerrain>() : nullptr;
    // Without a terrain, data keeps its old content, and Data() returns the record as last stored.
    if (terrain == nullptr)
    {
        return;
    }
    // Collected in a fresh path that replaces the old one whole, so repeated calls do not pile up
    // points.
    FerrData::PathData path;
    path.positionList = terrain->Positions();
    for (const pathterrain::PointControl& control : terrain->Controls())
    {
        path.pointControlList.push_back(
            {control.radius, control.controlNext, control.controlPrev, static_cast<int32_t>(control.type)});
    }
    for (const pathterrain::PointData& point : terrain->Points())
    {
        path.pointList.push_back({point.directionOverride, point.cutOverrides, point.scale});
    }
    data.pathData = std::move(path);
    data.terrainData = FerrData::TerrainData{static_cast<int32_t>(terrain->GetFillMode()),
                                             static_cast<int32_t>(terrain->GetEdgeMode()),
                                             static_cast<int32_t>(terrain->GetColliderMode())};
}

} // namespace VurOzaCore
