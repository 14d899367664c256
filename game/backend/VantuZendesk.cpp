/*
 * Keeps the support desk's state in memory: setup stores the child-privacy flag and the session's
 * app environment, and opening the help centre runs setup and then records a snapshot of both.
 * Update checks only read the public answer text, while marking requests as read empties the list
 * and resets that text.
 */
#include "backend/VantuZendesk.h"

#include <algorithm>
#include <cctype>

#include "cloud_sdk/core/Session.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"

using Vantu::Debug;

VantuZendesk& VantuZendesk::Of(engine::Runtime& runtime)
{
    return Vantu::SingletonRegistry::Of(runtime).Value<VantuZendesk>();
}

void VantuZendesk::ZendeskSetup(const Zelk::Session* session, bool isCoppaUser)
{
    if (!IsDeviceSupported())
    {
        Debug::Log("Zendesk: Unsupported device.");
        return;
    }
    Debug::Log(std::string("Zendesk: ShowHelpCenter ") + (isCoppaUser ? "(Coppa)" : ""));
    m_isCoppaUser = isCoppaUser;
    // Cleared before the session check, so a null session leaves no fields from an earlier one.
    m_customFields.clear();
    if (session == nullptr)
    {
        Debug::LogError("Argument 'session' is null.");
        return;
    }
    m_customFields[m_appEnvTokenFieldKey] = session->GetEncodedAppEnv();
}

void VantuZendesk::ShowHelpCenter(const Zelk::Session* session, bool isCoppaUser)
{
    ZendeskSetup(session, isCoppaUser);
    m_calls.push_back({"HelpCenter", m_isCoppaUser, m_customFields});
}

void VantuZendesk::CheckForNewMessages(const std::function<void(bool)>& callback) const
{
    if (callback)
    {
        callback(HasUpdatesText(hasUpdates));
    }
}

void VantuZendesk::MarkNewRequestsRead()
{
    for (const std::string& id : requestsWithUpdates)
    {
        if (!id.empty())
        {
            Debug::Log("Zendesk request: " + id);
            m_readRequests.push_back(id);
        }
    }
    // List and text are reset together, so the next update check answers false.
    requestsWithUpdates.clear();
    hasUpdates = "false";
}

bool VantuZendesk::HasUpdatesText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // Empty or all-blank text has no first character to cut from.
    if (first == std::string::npos)
    {
        return false;
    }
    // For " True\n", first is 1 and last is 4, so four characters remain and compare equal once
    // lowered.
    std::string trimmed = text.substr(first, last - first + 1);
    std::transform(trimmed.begin(), trimmed.end(), trimmed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return trimmed == "true";
}
