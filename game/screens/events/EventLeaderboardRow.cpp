/*
 * Fills one leaderboard row from the values given to Setup and copes with wired objects that are
 * missing. Setup writes the texts first, creates the reward icons through CreateItem and ends with
 * SetObjectVisibility, which decides what of it is seen. Both overloads of Show skip null
 * references.
 */
#include "screens/events/EventLeaderboardRow.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace
{

void Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
    {
        object->SetActive(shown);
    }
}

void Show(const engine::Ref<engine::TextGraphic>& label, bool shown)
{
    if (label)
    {
        label->GetGameObject().SetActive(shown);
    }
}

/// "-" below min, else the number.
void ShowNumber(const engine::Ref<engine::TextGraphic>& label, int value, int min)
{
    if (label)
    {
        label->SetText(value < min ? "-" : std::to_string(value));
    }
}

} // namespace

void EventLeaderboardRow::Setup(const std::string& name, int position, int score, bool localPlayer,
                                std::vector<TamselMeta::InventoryItemStacked> rewardItems)
{
    if (PlayerName)
    {
        // Another player's name is the server's text: its tags are shown, never applied.
        PlayerName->SetRichText(false);
        PlayerName->SetText(name);
    }
    ShowNumber(Position, position, 1);
    // The limits differ because 0 is a real score but no rank: score 0 reads "0" and -1 reads "-",
    // while position 0 already reads "-".
    ShowNumber(Score, score, 0);
    Show(LocalPlayerBackground, localPlayer);
    Show(OtherPlayerBackground, !localPlayer);
    m_localPlayer = localPlayer;
    m_rewardItems = std::move(rewardItems);
    m_rewards.clear();
    // Reads the member, as rewardItems has been moved from.
    for (const TamselMeta::InventoryItemStacked& item : m_rewardItems)
    {
        if (engine::GameObject* icon = CreateItem(item))
        {
            m_rewards.emplace_back(*icon);
        }
    }
    // An empty name counts as no player: -1 brings up the placeholder whatever position says.
    SetObjectVisibility(name.empty() ? -1 : position);
}

engine::GameObject* EventLeaderboardRow::CreateItem(const TamselMeta::InventoryItemStacked& item)
{
    if (RewardTemplate == nullptr || !RewardContainer)
    {
        return nullptr;
    }
    engine::GameObject& icon = GetRuntime().Instantiate(*RewardTemplate, RewardContainer.Get());
    // Without an image or a sprite mapping the icon keeps the template's picture.
    if (auto* image = icon.GetComponent<engine::Image>(); image != nullptr && ShopSpriteMapping != nullptr)
    {
        image->SetSprite(ShopSpriteMapping->GetItemSprite(item.itemType, item.itemID));
    }
    if (auto* count = icon.GetComponentInChildren<engine::TextGraphic>())
    {
        count->SetText(std::to_string(item.count));
    }
    return &icon;
}

void EventLeaderboardRow::SetObjectVisibility(int position)
{
    const bool ranked = position > 0;
    Show(PlayerName, ranked);
    Show(Position, ranked);
    Show(Score, ranked);
    Show(Placeholder, !ranked);
    // Position 2 shows Medal[1] alone; a position below 1 or past the last medal shows none.
    for (std::size_t i = 0; i < Medal.size(); ++i)
    {
        Show(Medal[i], position == static_cast<int>(i) + 1);
    }
}
