#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/UserData.h"
#include "meta/UtcClock.h"

/// Asks the player to rate the game at chosen saga levels: when the map comes back within 40 s of a
/// completed level, the player has not agreed to rate yet and has completed a listed level above
/// that of the last answer. The answer and its level are kept in the synced user data. A
/// configured asset: it lives for the whole run.
class RatingPrompt : public engine::Asset
{
public:
    static constexpr const char* RatingPromptTime = "RPTime";
    static constexpr const char* RatingPromptShown = "RPShown";
    static constexpr const char* RatingPromptLevel = "RPLevel";
    static constexpr const char* RatingPromptVersion = "RPVersion";
    static constexpr double PROMPT_WINDOW_SECONDS = 40.0;

    /// The last answer, as the user data keeps it.
    struct Data
    {
        std::int64_t time = 0;
        std::string version;
        std::int32_t level = 0;
        bool rated = false;
    };

    /// Where the prompt's facts come from; a test puts in its own with SetDataProvider.
    class Configuration
    {
    public:
        explicit Configuration(RatingPrompt& owner) : m_ratingPrompt(owner) {}
        virtual ~Configuration() = default;
        virtual std::string GetLevelConfiguration() const;
        virtual std::int32_t GetSagaLevelCompleted() const;
        virtual Data GetPromptData() const;
        virtual void SetRatingPromptShown(bool rated);

        bool IsTimeForRating() const;
        bool HasRatingPromptBeenShown() const { return GetPromptData().rated; }
        bool ShowPromptOnCurrentLevel() const;

        /// UTC milliseconds of the last completed level; none before.
        std::int64_t LevelCompletedAt = INT64_MIN;

    protected:
        RatingPrompt& m_ratingPrompt;
    };

    // Wired by content; may be null.
    TamselMeta::UserData* m_userData = nullptr;
    TamselMeta::GameParameters* m_gameParameters = nullptr;
    TamselMeta::Inventory* m_coreProgress = nullptr;
    Vantu::GameEventListener levelCompletedListener;
    Vantu::GameEventListener stepListener;
    /// UTC milliseconds; the device's by default.
    TamselMeta::UtcClock utcClock = TamselMeta::DeviceUtcMillis;

    RatingPrompt();

    /// The level-complete channel's response: remembers the time.
    void OnLevelCompleted();
    /// The landing step.
    void CheckForRatingPrompt(TamselMeta::CallbackData* data);
    void SetDataProvider(std::unique_ptr<Configuration> configuration) { m_configuration = std::move(configuration); }
    void SetLevelCompleted(std::int64_t utcMillis) { m_configuration->LevelCompletedAt = utcMillis; }
    void ResetShownInfo();
    /// Whether levelsText, a JSON array of saga levels, lists one that completed reaches and that
    /// lies above lastAnswerLevel; "null" lists none; none when the text is no array of integers.
    static std::optional<bool> ListedLevelReached(const std::string& levelsText, std::int64_t completed,
                                                  std::int64_t lastAnswerLevel);
    Configuration& GetConfiguration() { return *m_configuration; }

private:
    /// The pre-rating popup's answer, then the step's completion.
    void ShowPreRatingPopup(std::function<void(bool)> callback);

    std::unique_ptr<Configuration> m_configuration;
};
