/*
 * Drives the log console's panel from the state kept in ConsoleLog. Each update reads the key,
 * then refreshes, while Toggle flips the console's show flag and copies it to the panel and the
 * button. The list text is rebuilt only when the received count differs from the one last written,
 * which spares the work on quiet frames.
 */
#include "debug/ConsoleUI.h"

#include "debug/ConsoleLog.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"

namespace Vantu
{

void ConsoleUI::OnStart()
{
    if (m_panel)
    {
        m_panel->SetActive(false);
    }
    if (m_buttonText)
    {
        m_buttonText->SetText("L");
    }
    RegisterUpdate();
}

void ConsoleUI::OnUpdate()
{
    if (GetRuntime().GetServer<engine::InputServer>().GetKeyDown(engine::KeyCode::F1))
    {
        Toggle();
    }
    Refresh();
}

void ConsoleUI::Toggle()
{
    if (!m_console)
    {
        return;
    }
    m_console->SetShow(!m_console->Show());
    if (m_panel)
    {
        m_panel->SetActive(m_console->Show());
    }
    if (m_buttonText)
    {
        m_buttonText->SetText(m_console->Show() ? "X" : "L");
    }
    // An empty value equals no count, so the refresh that follows rebuilds the list even if
    // nothing new arrived.
    m_shownReceived.reset();
    Refresh();
}

void ConsoleUI::SetError(bool hasError)
{
    if (!m_buttonImage)
    {
        return;
    }
    const float alpha = m_buttonImage->GetColor().a;
    m_buttonImage->SetColor(hasError ? engine::Color{1.0f, 0.0f, 0.0f, alpha} : engine::Color{1.0f, 1.0f, 1.0f, alpha});
}

void ConsoleUI::Refresh()
{
    if (!m_console)
    {
        return;
    }
    // Done before the early return, since the error colour matters while the panel is hidden.
    SetError(m_console->HasError());
    const auto& logs = m_console->Logs();
    if (!m_console->Show() || !m_listText || m_shownReceived == m_console->Received())
    {
        return;
    }
    m_shownReceived = m_console->Received();
    std::string rows;
    for (std::size_t i = m_console->FirstListedIndex(); i < logs.size(); ++i)
    {
        rows += ConsoleLog::RowText(logs[i]) + "\n";
    }
    m_listText->SetText(std::move(rows));
}

} // namespace Vantu
