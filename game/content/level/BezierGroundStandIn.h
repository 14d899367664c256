#pragma once

#include "board/IData.h"
#include "board/ILevelRoot.h"
#include "engine/core/Component.h"
#include "level/data/BezierGroundData.h"

/// The Bezier ground of the built-in levels until the board's ground exists: its record's curve,
/// loop and precision go to the BezierCurve of its object, which BezierMesh builds before the first frame.
class BezierGroundStandIn : public engine::Component, public VurOzaCore::IData<VurOzaCore::BezierGroundData>
{
public:
    VurOzaCore::BezierGroundData& Data() override { return m_data; }
    void SetData(const VurOzaCore::BezierGroundData& data) override;
    void LevelDataLoaded(VurOzaCore::ILevelRoot& /*level*/) override {}

private:
    VurOzaCore::BezierGroundData m_data;
};
