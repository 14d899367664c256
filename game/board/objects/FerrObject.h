#pragma once

#include "board/IData.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/FerrData.h"

namespace VurOzaCore
{

/// A path-terrain ground: hands its record's points and modes to the path-terrain component on the same
/// object and has it build the shape.
class FerrObject : public Vantu::MonoBehaviour, public IData<FerrData>
{
public:
    /// The stored record, refreshed from the terrain component.
    FerrData& Data() override;
    /// Stores the record and builds the terrain from it.
    void SetData(const FerrData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}

    /// Rebuilds obj's terrain from data; nothing without both parts of the path and terrain, or
    /// without a terrain component. Point lists of unequal length build an empty path.
    static void SetDataTo(const FerrData& data, FerrObject* obj);
    /// Copies obj's terrain (points and modes) into data.
    static void SaveDataFrom(FerrData& data, const FerrObject* obj);

private:
    FerrData m_data;
};

} // namespace VurOzaCore
