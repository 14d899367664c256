#pragma once

#include "board/IData.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/BezierGroundData.h"

namespace VurOzaCore
{

/// A curved ground: its record's curve, loop and precision go to the BezierCurve of its object, from
/// which the object's BezierMesh builds the fill, border and collider before the first frame, so the
/// record must be set while the level is built.
class BezierGround : public Vantu::MonoBehaviour, public IData<BezierGroundData>
{
public:
    BezierGroundData& Data() override { return m_data; }
    void SetData(const BezierGroundData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}

private:
    BezierGroundData m_data;
};

} // namespace VurOzaCore
