/*
 * Fills the chest popup with a reward and handles its claim. The presenter opens the popup through
 * the host, sets it up and attaches the caller's close action, so control returns to the caller
 * when the popup closes. The full reward is kept beside a cut-down copy that feeds the icons.
 */
#include "screens/main_road/LevelUpChestPopup.h"

#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"

std::vector<std::string> LevelUpChestPopup::RewardBones(std::size_t itemCount)
{
    switch (itemCount)
    {
    case 0: return {};
    case 2: return {"Reward2_1", "Reward2_2"};
    case 3: return {"Reward3_1", "Reward3_2", "Reward3_3"};
    default: return {"Reward1"};
    }
}

void LevelUpChestPopup::Setup(std::shared_ptr<engine::Sprite> boxSprite, int level, TamselMeta::Reward reward)
{
    if (reward.items.empty())
    {
        Vantu::Debug::LogError("Unable to set reward popup items!");
    }
    if (engine::Image* image = boxImage.Get())
    {
        image->SetSprite(std::move(boxSprite));
    }
    m_level = level;
    m_reward = std::move(reward);
    m_shown = m_reward;
    // Cuts the list to the number of spots and never lengthens it: three items stay three, while
    // five get one spot and keep only the first.
    m_shown.items.resize(RewardBones(m_reward.items.size()).size());
    if (RewardItemContainer* container = itemContainer.Get())
    {
        container->Setup(m_shown);
    }
}

void LevelUpChestPopup::OnButtonPressed()
{
    // Stops a second press during the closing animation from claiming the icons and raising the
    // event again.
    if (GetState() == State::Disappearing)
    {
        return;
    }
    if (RewardItemContainer* container = itemContainer.Get())
    {
        container->ClaimItems();
    }
    if (OnEndEvent != nullptr)
    {
        OnEndEvent->Raise(this);
    }
    ::MorvuAudio::Announce(::MorvuAudio::GameEventType::LEVELUP_CHEST_POPUP_CLOSED, 0);
    AudioWrapper::Post("ui/ui_claimreward");
    AudioWrapper::Post("ui/ui_select");
    Close();
}

void LevelUpChestPopup::OnAppeared()
{
    Popup::OnAppeared();
    ::MorvuAudio::Announce(::MorvuAudio::GameEventType::LEVELUP_CHEST_POPUP_APPEARED, 0);
}

bool LevelUpChestPresenter::ShowChest(std::shared_ptr<engine::Sprite> boxSprite, int level,
                                      const TamselMeta::Reward& reward, std::function<void()> onClosed)
{
    LevelUpChestPopup* popup = Vantu::UI::PopupHost::Show<LevelUpChestPopup>();
    // On false onClosed is never called, so the caller has to go on by itself.
    if (popup == nullptr)
    {
        return false;
    }
    popup->Setup(std::move(boxSprite), level, reward);
    popup->onClose.push_back(std::move(onClosed));
    return true;
}
