// Economy records from arbitrary text: no crash and no sanitizer report, whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "backend/ClientOperations.h"
#include "engine/core/Log.h"
#include "engine/io/JsonCodec.h"
#include "meta/GameParameters.h"
#include "meta/InventoryItemList.h"
#include "meta/Reward.h"
#include "meta/RewardManager.h"
#include "meta/UserData.h"

namespace
{
using namespace TamselMeta;

// Consumes the bundles one by one by id. An id that occurs twice is consumed twice, so the second
// call may meet a list the first has already changed.
void ClaimEvery(InventoryItemList& list)
{
    // The ids are copied out first because ConsumeBundle works on the same list, and a change to
    // it during the loop could invalidate the iterator.
    std::vector<std::string> ids;
    for (const InventoryItemBundle& bundle : list.bundles)
    {
        ids.push_back(bundle.Id);
    }
    for (const std::string& id : ids)
    {
        list.ConsumeBundle(id);
    }
}

void Exercise(const GameParameters::GameParameterData& data)
{
    GameParameters parameters;
    parameters.SetData(data);
    // The levels run from below the first to INT32_MAX, where adding 1 for the next level would
    // overflow a signed int.
    for (int level : {-1, 0, 1, 7, 1000, INT32_MAX})
    {
        (void)parameters.GetPlayerXpRequiredForNextLevelUp(level);
    }
    (void)parameters.GetIngameProduct("LifeRefill");
    (void)engine::NamedJson::ToText(data);
}

void Exercise(const RewardConfigData& data)
{
    if (data.VideoAdChestReward)
    {
        // INT32_MIN is among the seeds because it has no positive counterpart: negating it or
        // taking its absolute value overflows.
        for (int seed : {0, 1, -1, INT32_MAX, INT32_MIN})
        {
            (void)RewardManager::GetRandomReward(*data.VideoAdChestReward, seed);
        }
    }
    (void)engine::PlainJson::ToText(data);
}
} // namespace

// The same text is offered to each reader in turn, and a reader that refuses it just skips its own
// step. Nothing is compared here, so only a crash, an escaping exception or a sanitizer report
// fails the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initialiser runs once per process, so logging is switched off on the first input
    // only.
    static const bool quiet = [] {
        engine::Log::SetStandardErrorEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    InventoryItemList saved;
    if (engine::PlainJson::FromTextInto(text, saved))
    {
        ClaimEvery(saved);
        (void)engine::PlainJson::ToText(saved);
    }
    if (auto stacks = engine::NamedJson::FromText<std::vector<InventoryItemStacked>>(text))
    {
        InventoryItemList list;
        list.stackedItems = std::move(*stacks);
        // The bundle holds the same stacks the list already has, so claiming it brings each amount
        // together with itself, large and negative ones included.
        list.AddBundle({"all", InventoryItemBundle::BundleSourceType::IAP, "", "", list.stackedItems});
        ClaimEvery(list);
    }
    if (auto bundles = engine::NamedJson::FromText<std::vector<InventoryItemBundle>>(text))
    {
        InventoryItemList list;
        list.bundles = std::move(*bundles);
        ClaimEvery(list);
    }
    if (auto parameters = engine::NamedJson::FromText<GameParameters::GameParameterData>(text))
    {
        Exercise(*parameters);
    }
    if (auto rewards = engine::NamedJson::FromText<RewardConfigData>(text))
    {
        Exercise(*rewards);
    }
    (void)UserData::ParseStoredMap(text);
    if (auto queue = ClientOperations::FromStoredText(text))
    {
        for (const auto& op : queue->m_operations)
        {
            (void)op->ToJson();
        }
        (void)queue->ToStoredText();
    }
    return 0;
}
