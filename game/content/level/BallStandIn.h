#pragma once

#include "board/IData.h"
#include "board/ILevelRoot.h"
#include "board/balls/Matchable.h"
#include "board/balls/Spawnable.h"

/// The placed ball of the built-in levels until the board's ball exists: takes its record (colour,
/// chained, magic), shows the colour and joins the spawner's live list as pre-placed.
class BallStandIn : public VurOzaCore::Spawnable, public VurOzaCore::IData<VurOzaCore::Matchable::MatchableData>
{
public:
    VurOzaCore::Matchable::MatchableData& Data() override { return m_data; }
    void SetData(const VurOzaCore::Matchable::MatchableData& data) override { m_data = data; }
    void LevelDataLoaded(VurOzaCore::ILevelRoot& level) override;

private:
    VurOzaCore::Matchable::MatchableData m_data;
};
