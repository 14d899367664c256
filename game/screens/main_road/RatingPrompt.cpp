/*
 * Decides whether the landing step should ask for a rating, and stores the answer. A completed
 * level stamps the time; when the landing step runs, the configuration checks that stamp, the
 * stored answer and the listed levels. If the prompt is due, the step's completion waits for the
 * popup's answer, and otherwise it runs at once. Facts are read through Configuration's virtual
 * methods, so a replaced provider changes the decision without touching this flow.
 */
#include "screens/main_road/RatingPrompt.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/main_road/RatingPromptPopup.h"
#include "screens/popups/MessagePopup.h"

using Vantu::Debug;
using Vantu::UI::PopupHost;

namespace
{
constexpr const char* PARSE_FAILURE = "[RatingPrompt] Failed to parse GameParameters.Data.RatingPromptSagaLevel";
} // namespace

std::string RatingPrompt::Configuration::GetLevelConfiguration() const
{
    // Missing parameters read as an empty list, which means no prompt and no parse error.
    const TamselMeta::GameParameters* parameters = m_ratingPrompt.m_gameParameters;
    return parameters != nullptr ? parameters->Data().RatingPromptSagaLevel : std::string("[]");
}

// The saga level is the one to play next, so level 8 means 7 completed. Without progress the
// answer is 0.
std::int32_t RatingPrompt::Configuration::GetSagaLevelCompleted() const
{
    TamselMeta::Inventory* progress = m_ratingPrompt.m_coreProgress;
    return progress != nullptr ? progress->GetSagaLevel() - 1 : 0;
}

RatingPrompt::Data RatingPrompt::Configuration::GetPromptData() const
{
    Data data;
    if (const TamselMeta::UserData* user = m_ratingPrompt.m_userData)
    {
        data.time = user->GetLong(RatingPromptTime);
        data.version = user->GetString(RatingPromptVersion).value_or("");
        data.level = user->GetInt(RatingPromptLevel);
        data.rated = user->GetInt(RatingPromptShown) == 1;
    }
    return data;
}

// The level is stored for a "later" too, which keeps the same listed level from asking again. The
// clock's milliseconds are stored as whole seconds.
void RatingPrompt::Configuration::SetRatingPromptShown(bool rated)
{
    TamselMeta::UserData* user = m_ratingPrompt.m_userData;
    if (user == nullptr)
    {
        return;
    }
    user->Set(RatingPromptLevel, static_cast<std::int64_t>(GetSagaLevelCompleted()));
    user->Set(RatingPromptShown, static_cast<std::int64_t>(rated ? 1 : 0));
    user->Set(RatingPromptVersion, Vantu::BuildConfig::BuildVersion());
    user->Set(RatingPromptTime, m_ratingPrompt.utcClock() / 1000);
}

bool RatingPrompt::Configuration::IsTimeForRating() const
{
    // The INT64_MIN test must come first, as subtracting that value from the clock would overflow.
    // The limit is inclusive: 40000 ms still passes, 40001 ms does not.
    if (LevelCompletedAt == INT64_MIN ||
        static_cast<double>(m_ratingPrompt.utcClock() - LevelCompletedAt) / 1000.0 > PROMPT_WINDOW_SECONDS)
    {
        return false;
    }
    // A yes ends the asking until ResetShownInfo; a "later" only waits for a higher listed level.
    if (GetPromptData().rated)
    {
        return false;
    }
    return ShowPromptOnCurrentLevel();
}

// For "[5, 12, 30]" with 13 completed and the last answer at 5, level 12 qualifies. After an
// answer at 13 nothing does until 30 is completed. An empty array gives false, while no value
// marks text that cannot be used.
std::optional<bool> RatingPrompt::ListedLevelReached(const std::string& levelsText, std::int64_t completed,
                                                     std::int64_t lastAnswerLevel)
{
    // The engine's parser refuses documents nested too deep to read safely.
    const std::optional<nlohmann::json> parsed = engine::Json::Parse(levelsText);
    // JSON null parses successfully, so it has to be told apart here from failed parsing and from
    // the array check below.
    if (parsed && parsed->is_null())
    {
        return false;
    }
    if (!parsed)
    {
        return std::nullopt;
    }
    const nlohmann::json& levels = *parsed;
    // One element that is not an integer, such as "12" or 12.5, rejects the whole list.
    if (!levels.is_array() || !std::all_of(levels.begin(), levels.end(),
                                           [](const nlohmann::json& level) { return level.is_number_integer(); }))
    {
        return std::nullopt;
    }
    return std::any_of(levels.begin(), levels.end(), [&](const nlohmann::json& level) {
        const auto listed = level.get<std::int64_t>();
        return completed >= listed && listed > lastAnswerLevel;
    });
}

bool RatingPrompt::Configuration::ShowPromptOnCurrentLevel() const
{
    const std::optional<bool> reached =
        ListedLevelReached(GetLevelConfiguration(), GetSagaLevelCompleted(), GetPromptData().level);
    // Unusable text is logged and then counts as no prompt, so the landing step carries on.
    if (!reached)
    {
        Debug::LogError(PARSE_FAILURE, true);
    }
    return reached.value_or(false);
}

RatingPrompt::RatingPrompt() : m_configuration(std::make_unique<Configuration>(*this)) {}

void RatingPrompt::OnLevelCompleted()
{
    m_configuration->LevelCompletedAt = utcClock();
}

void RatingPrompt::CheckForRatingPrompt(TamselMeta::CallbackData* data)
{
    // The completion is copied because the popup's answer arrives after this call has returned,
    // when data may be gone.
    std::function<void()> completed = data != nullptr ? data->onCompleted : nullptr;
    if (!m_configuration->IsTimeForRating())
    {
        if (completed)
        {
            completed();
        }
        return;
    }
    ::MorvuAudio::Announce(::MorvuAudio::GameEventType::RATING_PROMPT_ACTIVATED, 0);
    // No store to open here: the answer is kept and "now" is acknowledged with a message.
    Debug::Log("[RatingPrompt] Opening Editor Rating Prompt");
    // The prompt is an asset of the whole run; its configuration is read when the answer comes.
    ShowPreRatingPopup([this, completed](bool answer) {
        // The answer is stored before the completion runs, so whatever follows in the sequence
        // already sees it.
        m_configuration->SetRatingPromptShown(answer);
        if (answer)
        {
            PopupHost::Show<MessagePopup>("OKMU_POPUPS/ratingTitle", "DEBUG/ratingBodyEditor");
        }
        if (completed)
        {
            completed();
        }
    });
}

void RatingPrompt::ShowPreRatingPopup(std::function<void(bool)> callback)
{
    RatingPromptPopup* popup = PopupHost::Show<RatingPromptPopup>();
    if (popup == nullptr)
    {
        // Without the popup the step still ends, as a "later".
        callback(false);
        return;
    }
    popup->RateAction.push_back(std::move(callback));
}

// With the level back at 0, every positive listed level the player has completed counts again. The
// completion stamp is left alone, so the 40 second window still applies.
void RatingPrompt::ResetShownInfo()
{
    if (m_userData == nullptr)
    {
        return;
    }
    m_userData->Set(RatingPromptLevel, static_cast<std::int64_t>(0));
    m_userData->Set(RatingPromptShown, static_cast<std::int64_t>(0));
    m_userData->Set(RatingPromptVersion, "");
    m_userData->Set(RatingPromptTime, static_cast<std::int64_t>(0));
}
