#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class GameObject;
}

namespace TamselMeta
{

class Tab;

/// A tab bar: selecting a tab shows its page and lights its background; every other page is hidden
/// and its tab greyed. The first tab is selected at creation.
class TabSystem : public Vantu::MonoBehaviour
{
public:
    enum class SelectionMode
    {
        Snap = 0,
    };

    /// A tab and the page object shown while it is selected.
    struct TabObjectConnection
    {
        engine::Ref<Tab> tab;
        engine::Ref<engine::GameObject> gameObject;
    };

    SelectionMode selectionMode = SelectionMode::Snap;
    std::vector<TabObjectConnection> tabs;
    engine::Ref<Tab> currentTab;

    /// Makes tab current and switches the pages; selecting the current tab again changes nothing.
    void TabSelected(Tab& tab);
    /// Selects the tab of that connection; out of range (or a connection without a tab) is ignored.
    void SelectTabByIndex(int index);

protected:
    void OnAwake() override;
};

} // namespace TamselMeta
