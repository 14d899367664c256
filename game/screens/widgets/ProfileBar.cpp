/*
 * Draws the player's name, level and experience, and animates what was gained since the values
 * last shown. Those values live in the run's registry, so a new bar can compare them with the
 * current progress. Setup prepares them and the first fill target; CheckForXPChange then settles
 * the display directly or starts UpdateXPBar, which sends icons in waves. A landing icon raises
 * the shown experience and the target, and OnUpdate moves the image towards that target.
 */
#include "screens/widgets/ProfileBar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/PlayerName.h"
#include "screens/main_road/EditProfilePopup.h"
#include "screens/widgets/RewardObjectFloater.h"

using TamselMeta::InventoryItemBundle;
using TamselMeta::PlayerName;
using Vantu::Debug;

namespace
{
// The number of icons that carry amount experience in icons of k.
int IconsFor(float amount, int k)
{
    // Rounded up, so a remainder still gets an icon: 25 experience at 10 per icon gives 2.5, hence
    // 3 icons. A negative amount gives none. k must not be zero, which CheckForXPChange ensures
    // through CanAnimate.
    const float count = std::ceil(amount / static_cast<float>(k));
    return count > 0.0f ? static_cast<int>(count) : 0;
}
} // namespace

std::string_view ProfileBar::PlayerNameKey()
{
    return PlayerName::KEY;
}

std::string ProfileBar::GetPlayerName(engine::Runtime& runtime)
{
    return PlayerName::Get(runtime);
}

std::string ProfileBar::RandomiseName(engine::Runtime& runtime)
{
    return PlayerName::Randomise(runtime.GetRandom());
}

ProfileBar::ShownValues& ProfileBar::Shown(engine::Runtime& runtime)
{
    return Vantu::SingletonRegistry::Of(runtime).Value<ShownValues>();
}

void ProfileBar::SaveShownValues(engine::Runtime& runtime, int xp, int level)
{
    Shown(runtime) = {xp, level};
}

void ProfileBar::UpdateProfile()
{
    if (m_nameText)
    {
        m_nameText->SetText(GetPlayerName(GetRuntime()));
    }
}

void ProfileBar::Init(Vantu::UI::PopupHost& host)
{
    Banner::Init(host);
    loadLevelEventListener.StartListening(*this);
}

void ProfileBar::OnLoadCoreLevel()
{
    Vantu::UI::PopupHost::CloseBanner<ProfileBar>();
}

void ProfileBar::EditPlayerInfo()
{
    Vantu::UI::PopupHost::Show<EditProfilePopup>();
    AudioWrapper::Post("ui/ui_select");
}

void ProfileBar::OnStart()
{
    m_started = true;
    stepListener.StartListening(*this);
    Setup();
    RegisterUpdate();
}

void ProfileBar::OnEnable()
{
    Banner::OnEnable();
    // A bar shown again on a new map sets up again; the first showing waits for its wiring.
    if (m_started)
    {
        stepListener.StartListening(*this);
        // Without clearing the flag, Setup would return at once and keep the old name and target.
        m_setUp = false;
        Setup();
        RegisterUpdate();
    }
}

void ProfileBar::OnDisable()
{
    loadLevelEventListener.StopListening();
    stepListener.StopListening();
    // Icons still in the air are forgotten: OnIconLanded ignores a landing when none is pending,
    // so a late one adds nothing while the bar is off.
    m_pendingIcons = 0;
    Banner::OnDisable();
}

void ProfileBar::Setup()
{
    if (m_setUp)
    {
        return;
    }
    m_setUp = true;
    UpdateProfile();
    ShownValues& shown = Shown(GetRuntime());
    // While level 2 is the saga's next, every new bar replays level 1's experience from empty.
    if (ReadSagaLevel() == 2)
    {
        shown = {0, ReadPlayerLevel()};
    }
    else if (shown.level < 1)
    {
        // The first bar of a run takes over the present progress, so what was earned earlier is
        // not animated.
        shown = {ReadPlayerXp(), ReadPlayerLevel()};
    }
    ShowLevel(shown.level);
    const int threshold = ReadThreshold(shown.level);
    m_targetFill = threshold > 0 ? GetFill(shown.xp, threshold) : 0.0f;
}

void ProfileBar::OnUpdate()
{
    engine::Image* fill = m_xpFill.Get();
    if (fill == nullptr || m_targetFill < 0.0f || fill->GetFillAmount() == m_targetFill)
    {
        return;
    }
    // With a duration of 2 seconds and a frame of 0.02, the step is 0.01. The smaller of the
    // raised fill and the target wins, so the fill stops on the target, and a lower target is
    // taken at once.
    const float step = m_xpFillDuration > 0.0f ? GetRuntime().GetTime().DeltaTime() / m_xpFillDuration : 1.0f;
    fill->SetFillAmount(std::min(1.0f, std::min(fill->GetFillAmount() + step, m_targetFill)));
}

float ProfileBar::Fill() const
{
    // Without a bar to draw, the fill is where it is going.
    return m_xpFill ? m_xpFill->GetFillAmount() : std::max(m_targetFill, 0.0f);
}

void ProfileBar::SetFill(float fill)
{
    if (m_xpFill)
    {
        m_xpFill->SetFillAmount(fill);
    }
}

float ProfileBar::GetFill(int xp, int limit) const
{
    const float limitF = static_cast<float>(limit);
    // Only the part within one level counts: 250 against a limit of 100 leaves 50, a ratio of 0.5,
    // which the curve then maps. The limit must not be zero.
    const float ratio = std::fmod(static_cast<float>(xp), limitF) / limitF;
    return std::min(1.0f, m_xpFillCurve.Evaluate(ratio));
}

int ProfileBar::ReadPlayerXp()
{
    // Without an inventory the bar reads back what it last showed, so CheckForXPChange finds no
    // change to animate.
    return m_coreProgress != nullptr ? m_coreProgress->GetPlayerXp() : Shown(GetRuntime()).xp;
}

int ProfileBar::ReadPlayerLevel()
{
    return m_coreProgress != nullptr ? m_coreProgress->GetPlayerLevel() : Shown(GetRuntime()).level;
}

int ProfileBar::ReadSagaLevel()
{
    return m_coreProgress != nullptr ? m_coreProgress->GetSagaLevel() : 0;
}

int ProfileBar::ReadThreshold(int level) const
{
    return m_parameters != nullptr ? m_parameters->GetPlayerXpRequiredForNextLevelUp(level) : 0;
}

std::optional<ProfileBar::Bundle> ProfileBar::ReadLevelUpBundle() const
{
    return m_rewardManager != nullptr ? m_rewardManager->GetExistingRewardBundle(Bundle::BundleSourceType::LevelUp)
                                      : std::nullopt;
}

// The waiting routine resumes only through onFinished, so without a reward manager it is called
// here. An unreadable bundle is logged and passed on as an empty reward. The outcome flag is
// ignored, so either result ends the wait.
void ProfileBar::ShowLevelUpChest(const Bundle& bundle, std::function<void()> onFinished)
{
    std::optional<TamselMeta::Reward> reward;
    try
    {
        reward = TamselMeta::RewardManager::CreateRewardFromBundle(bundle);
    }
    catch (const std::invalid_argument& error)
    {
        Debug::LogError(std::string("[ProfileBar] Unreadable level-up bundle: ") + error.what());
    }
    if (m_rewardManager == nullptr)
    {
        onFinished();
        return;
    }
    m_rewardManager->ApplyLevelUpReward(reward, ReadPlayerLevel(), [onFinished](bool) { onFinished(); });
}

void ProfileBar::ClaimBundle(const std::string& bundleId)
{
    if (m_rewardManager != nullptr)
    {
        m_rewardManager->ClaimReward(bundleId);
    }
}

bool ProfileBar::CanAnimate(int threshold) const
{
    if (threshold <= 0 || m_xpIconSpawnedPerXpAmount <= 0)
    {
        Debug::LogError("[ProfileBar] Cannot animate experience: threshold " + std::to_string(threshold) +
                        ", experience per icon " + std::to_string(m_xpIconSpawnedPerXpAmount));
        return false;
    }
    return true;
}

void ProfileBar::ShowLevel(int level)
{
    if (m_levelText)
    {
        m_levelText->SetText(std::to_string(level));
    }
}

void ProfileBar::CheckForXPChange(TamselMeta::CallbackData* data)
{
    Setup();
    Completed completed = data != nullptr ? data->onCompleted : nullptr;
    engine::Runtime& runtime = GetRuntime();
    // A copy, because the registry's values change as icons land.
    const ShownValues shown = Shown(runtime);
    const int threshold = ReadThreshold(shown.level);
    const int xpNow = ReadPlayerXp();
    const int lvlNow = ReadPlayerLevel();
    const bool unchanged = xpNow == shown.xp && lvlNow == shown.level;
    if (!unchanged && !CanAnimate(threshold))
    {
        // Shown as it stands now, without the animation that cannot be made.
        SaveShownValues(runtime, xpNow, lvlNow);
        ShowLevel(lvlNow);
        SetFill(0.0f);
        m_targetFill = 0.0f;
    }
    else if (!unchanged)
    {
        SetFill(GetFill(shown.xp, threshold));
        ShowLevel(shown.level + shown.xp / threshold);
        StartCoroutine(UpdateXPBar(shown.xp, xpNow, shown.level, lvlNow, threshold, std::move(completed)));
        // The callback has moved into the routine; going on would start a second reward check
        // beside the routine's own.
        return;
    }
    else if (threshold > 0)
    {
        SetFill(GetFill(shown.xp, threshold));
        ShowLevel(shown.level + shown.xp / threshold);
    }
    else
    {
        SetFill(0.0f);
        if (m_levelText)
        {
            m_levelText->SetText("-");
        }
    }
    if (ReadLevelUpBundle())
    {
        StartCoroutine(CheckForRewardAvailability(std::move(completed)));
    }
    else if (completed)
    {
        completed();
    }
}

engine::Routine ProfileBar::UpdateXPBar(int fromXP, int toXP, int fromLvl, int toLvl, int threshold, Completed callback)
{
    m_threshold = threshold;
    const int k = m_xpIconSpawnedPerXpAmount;
    // Waits are named, not temporaries of the co_await expression: GCC 12 destroys those twice.
    const engine::WaitUntil landed{[this] { return m_pendingIcons <= 0; }};
    // No level-up: with a threshold of 100, going from 20 to 45 at 10 per icon flies 3 icons,
    // which count the shown experience up to 50; the target is then set back to that of 45.
    if (toLvl == fromLvl && toXP < threshold)
    {
        co_await SpawnRoutine(IconsFor(static_cast<float>(toXP - fromXP), k));
        co_await landed;
        m_targetFill = GetFill(toXP, threshold);
    }
    else
    {
        // The first wave covers the rest of the old level: at 70 of 100, 30 are left, so 3 icons.
        co_await SpawnRoutine(IconsFor(static_cast<float>(threshold - fromXP % threshold), k));
        // The exact comparison can hold because OnUpdate clamps the fill to the target itself;
        // without an image, Fill returns the target.
        const engine::WaitUntil filled{[this] { return m_pendingIcons <= 0 && Fill() == m_targetFill; }};
        co_await filled;
        AudioWrapper::Post("ui/ui_playerlevelup");
        // An empty callback, since the step must complete once, at the end, and not right after
        // the chest.
        Completed none;
        co_await CheckForRewardAvailability(none);
        const int level = ReadPlayerLevel();
        // The reward check has just saved the real progress; going back to zero lets the second
        // wave count up from an empty bar.
        Shown(GetRuntime()) = {0, level};
        SetFill(0.0f);
        m_targetFill = 0.0f;
        ShowLevel(level);
        // The second wave carries what is left over: a toXP of 120 against 100 leaves 20, so 2
        // icons.
        co_await SpawnRoutine(IconsFor(std::fmod(static_cast<float>(toXP), static_cast<float>(threshold)), k));
        co_await landed;
        m_targetFill = GetFill(toXP % threshold, threshold);
    }
    // Icons carry round amounts, so the exact values replace the counted ones; otherwise the next
    // check would see a change.
    SaveShownValues(GetRuntime(), toXP, toLvl);
    if (callback)
    {
        callback();
    }
}

engine::Routine ProfileBar::SpawnRoutine(int count)
{
    for (int i = 0; i < count; ++i)
    {
        SpawnXPFlyer();
        // The pause depends on the frame time: at 0.02 seconds a frame and 10 experience per icon
        // it is 0.2 seconds. It follows the last icon too.
        co_await engine::WaitForSeconds{GetRuntime().GetTime().DeltaTime() *
                                        static_cast<float>(m_xpIconSpawnedPerXpAmount)};
    }
}

void ProfileBar::SpawnXPFlyer()
{
    // Counted before the icon exists, since landed may run within this very call and OnIconLanded
    // needs a pending icon.
    ++m_pendingIcons;
    ++m_spawnedIcons;
    const int threshold = m_threshold;
    const engine::Ref<ProfileBar> self = this;
    auto landed = [self, threshold] {
        if (ProfileBar* bar = self.Get())
        {
            bar->OnIconLanded(threshold);
        }
    };
    engine::Transform* start = m_flyingXPStart.Get();
    engine::Transform* target = m_flyingXPTarget.Get();
    // With no prefab, end point or created flier, the landing is run here; the routine would
    // otherwise keep waiting for it.
    if (m_rewardObjectFloaterPrefab == nullptr || start == nullptr || target == nullptr ||
        RewardObjectFloater::Create(GetRuntime(), *m_rewardObjectFloaterPrefab, start, start->GetPosition(),
                                    target->GetPosition(), landed) == nullptr)
    {
        landed();
    }
}

void ProfileBar::OnIconLanded(int threshold)
{
    if (m_pendingIcons <= 0)
    {
        return;
    }
    ShownValues& shown = Shown(GetRuntime());
    shown.xp += m_xpIconSpawnedPerXpAmount;
    m_targetFill = GetFill(shown.xp, threshold);
    --m_pendingIcons;
    ProgressBarLevelUpAudioEventArgs args(&GetGameObject(), "ui/ui_playerlevelupprogress", Fill());
    AudioWrapper::Post("ProgressBarFill", args);
}

engine::Routine ProfileBar::CheckForRewardAvailability(Completed callback)
{
    const std::optional<Bundle> bundle = ReadLevelUpBundle();
    if (bundle && bundle->Items.empty())
    {
        // A chest of nothing would never close: it is claimed at once.
        Debug::LogWarning("[ProfileBar] Claiming the empty level-up bundle " + bundle->Id);
        ClaimBundle(bundle->Id);
    }
    else if (bundle)
    {
        // Shared: the chest may close after the bar and its routine are gone.
        const auto finished = std::make_shared<bool>(false);
        ShowLevelUpChest(*bundle, [finished] { *finished = true; });
        const engine::WaitUntil closed{[finished] { return *finished; }};
        co_await closed;
    }
    if (callback)
    {
        callback();
    }
    // Read again after the reward, so progress it changed counts as shown and is not animated by
    // the next step.
    SaveShownValues(GetRuntime(), ReadPlayerXp(), ReadPlayerLevel());
}
