#pragma once

#include <string>

namespace VurOzaCore
{

/// Payload of the tutorial channel: a non-empty id shows the HUD banner of that tutorial, an empty
/// one hides it.
struct TutorialActivated
{
    std::string tutorialID;

    static TutorialActivated Create(std::string tutorialID) { return TutorialActivated{std::move(tutorialID)}; }
    /// Sets the id and answers the same record.
    TutorialActivated& Init(std::string id)
    {
        tutorialID = std::move(id);
        return *this;
    }
};

} // namespace VurOzaCore
