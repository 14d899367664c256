#pragma once

namespace engine
{
class Runtime;
}

namespace Vantu::UI
{
class PopupHost;
}

/// Registers the templates of the level flow's popups, one named after each popup type.
void RegisterFlowContent(engine::Runtime& runtime);
/// Gives the host the flow's popup templates that are registered.
void AddFlowPopupPrefabs(engine::Runtime& runtime, Vantu::UI::PopupHost& host);
