#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/popups/Popup.h"
#include "meta/Reward.h"
#include "meta/RewardManager.h"
#include "screens/widgets/RewardItemContainer.h"

/// The chest popup of a level-up or a saga chest, in its plain form: the chest's picture, the
/// reward's icons and a claim button that flies them to their counters and closes the popup. The
/// reward manager's close action grants the reward.
class LevelUpChestPopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::Image> boxImage;
    engine::Ref<RewardItemContainer> itemContainer;
    /// Raised with the popup when the player claims.
    Vantu::GameEvent* OnEndEvent = nullptr;

    /// The chest's reward spots for a number of items: three items get three, two get two, any other
    /// number one, so that only the first item is shown; none without items.
    static std::vector<std::string> RewardBones(std::size_t itemCount);

    /// The chest to show: its picture, the new player level (-1 for none) and the reward.
    void Setup(std::shared_ptr<engine::Sprite> boxSprite, int level, TamselMeta::Reward reward);
    /// The claim button: flies the icons, raises OnEndEvent, tells the music and closes; later
    /// presses do nothing.
    void OnButtonPressed();
    void OnAppeared() override;
    /// The chest waits for its claim.
    void BackButtonPress() override {}

    int Level() const { return m_level; }
    const TamselMeta::Reward& GetReward() const { return m_reward; }
    /// The reward's items that get an icon.
    const TamselMeta::Reward& ShownReward() const { return m_shown; }

private:
    int m_level = -1;
    TamselMeta::Reward m_reward;
    TamselMeta::Reward m_shown;
};

/// Shows the rewards' chests in LevelUpChestPopup through the popup host. A configured asset.
class LevelUpChestPresenter final : public engine::Asset, public TamselMeta::IRewardChestPresenter
{
public:
    bool ShowChest(std::shared_ptr<engine::Sprite> boxSprite, int level, const TamselMeta::Reward& reward,
                   std::function<void()> onClosed) override;
};
