#pragma once

#include "meta/events/EventRecords.h"

namespace TamselMeta
{

/// A level-collection event (and its tolber, zippet and special variants): players past a saga
/// level and at a player level score the levels they complete.
struct LevelCollectionEvent : Events::Event
{
    std::int32_t requiredPlayerLevel = 0;
    /// Players whose next saga level is above it take part.
    std::int32_t requiredSagaLevel = 0;

    nlohmann::json ToJson() const override;
};

/// The level-collection members, for the kinds' declarations.
template <class Record>
constexpr auto LevelCollectionEventFields()
{
    return std::tuple_cat(Events::EventFields<Record>(),
                          std::tuple{engine::JsonMember("requiredPlayerLevel", &Record::requiredPlayerLevel),
                                     engine::JsonMember("requiredSagaLevel", &Record::requiredSagaLevel)});
}

constexpr auto JsonFields(engine::JsonTag<LevelCollectionEvent>)
{
    return LevelCollectionEventFields<LevelCollectionEvent>();
}

} // namespace TamselMeta
