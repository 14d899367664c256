#pragma once

#include "engine/core/Runtime.h"

class LandingScreen;

namespace Vantu::UI
{
class PopupHost;
}

/// The player's own corner of the map: the profile bar banner and its landing step, the profile
/// editor, the settings popup, the rating prompt with its popup and landing step. Registered
/// before the main road, whose map adds the steps.
void RegisterProfileContent(engine::Runtime& runtime);
/// Gives the popup host the profile bar banner, the profile editor and the rating popup.
void AddProfilePrefabs(engine::Runtime& runtime, Vantu::UI::PopupHost& host);
/// Puts the profile bar's step first in the map's landing sequence and the rating prompt's last.
void AddProfileSteps(engine::Runtime& runtime, LandingScreen& landing, bool first);
