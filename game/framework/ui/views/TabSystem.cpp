/*
 * Walks one list of connections so that pages and tab backgrounds follow a single selected tab.
 * Selection comes by index or from a Tab that was tapped, and both ways end in TabSelected.
 */
#include "framework/ui/views/TabSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ui/views/Tab.h"

namespace TamselMeta
{

namespace
{
const engine::Color UNSELECTED_TAB_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
}

void TabSystem::OnAwake()
{
    SelectTabByIndex(0);
}

void TabSystem::SelectTabByIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(tabs.size()))
    {
        return;
    }
    if (Tab* tab = tabs[static_cast<std::size_t>(index)].tab.Get())
    {
        TabSelected(*tab);
    }
}

void TabSystem::TabSelected(Tab& tab)
{
    if (currentTab.Get() == &tab || selectionMode != SelectionMode::Snap)
    {
        return;
    }
    for (const TabObjectConnection& connection : tabs)
    {
        // Compared by object, so selecting a tab that is missing from the list hides the listed
        // pages.
        const bool selected = connection.tab.Get() == &tab;
        if (engine::GameObject* page = connection.gameObject.Get())
        {
            page->SetActive(selected);
        }
        if (Tab* owner = connection.tab.Get())
        {
            // Found on demand, so the selection made in OnAwake does not depend on the tab's
            // OnStart.
            if (engine::Image* background = owner->Background())
            {
                background->SetColor(selected ? engine::Color::White() : UNSELECTED_TAB_COLOR);
            }
        }
    }
    currentTab = tab;
}

} // namespace TamselMeta
