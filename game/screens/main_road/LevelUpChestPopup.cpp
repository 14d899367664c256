#include "screens/main_road/LevelUpChestPopup.h"

#include "framework/ui/popups/PopupHost.h"

void LevelUpChestPopup::Setup(std::shared_ptr<engine::Sprite> boxSprite, int level, TamselMeta::Reward reward)
{
    if (engine::Image* image = boxImage.Get())
    {
        image->SetSprite(std::move(boxSprite));
    }
    m_level = level;
    m_reward = std::move(reward);
    if (RewardItemContainer* container = itemContainer.Get())
    {
        container->Setup(m_reward);
    }
}

void LevelUpChestPopup::OnButtonPressed()
{
    if (GetState() == State::Disappearing)
    {
        return;
    }
    if (RewardItemContainer* container = itemContainer.Get())
    {
        container->ClaimItems();
    }
    Close();
}

bool LevelUpChestPresenter::ShowChest(std::shared_ptr<engine::Sprite> boxSprite, int level,
                                      const TamselMeta::Reward& reward, std::function<void()> onClosed)
{
    LevelUpChestPopup* popup = Vantu::UI::PopupHost::Show<LevelUpChestPopup>();
    if (popup == nullptr)
    {
        return false;
    }
    popup->Setup(std::move(boxSprite), level, reward);
    popup->onClose.push_back(std::move(onClosed));
    return true;
}
