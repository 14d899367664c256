/*
 * Fills in the title and starts a delayed call that closes the popup. The timer carries the
 * popup's instance id, and IsWaiting looks it up by that id.
 */
#include "screens/level/LevelGoalsPopup.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

void LevelGoalsPopup::Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content)
{
    Popup::Init(host, std::move(content));
    if (Vantu::UI::LocalizedTextMeshProText* title = TitleText.Get())
    {
        if (SovraPeak != nullptr && SovraPeak->IsParticipatingInEvent())
        {
            title->SetText(PEAK_TITLE);
        }
        else
        {
            // The number fills the title's argument; without a provider it is 1.
            title->SetArgument("LevelNumber", PlayingLevelNumber ? PlayingLevelNumber() : 1);
        }
    }
    // The popup's own id names its timer, so that the level start can ask whether it still runs.
    m_tweenId = GetInstanceID();
    const engine::Ref<LevelGoalsPopup> self = this;
    engine::Tweens::DelayedCall(GetRuntime(), TimeShown,
                                [self] {
                                    // The popup may be removed before the time is up, so the timer
                                    // closes it only if it still exists.
                                    if (LevelGoalsPopup* popup = self.Get())
                                    {
                                        popup->Close();
                                    }
                                })
        .SetId(m_tweenId)
        .SetTarget(this);
}

// Turns false once the timer has fired or been killed.
bool LevelGoalsPopup::IsWaiting() const
{
    return GetRuntime().GetServer<engine::TweenServer>().IsTweening(m_tweenId);
}
