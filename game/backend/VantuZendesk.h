#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{
class Runtime;
}

namespace Zelk
{
class Session;
}

/// The support desk. There is no help-desk SDK here: this stand-in keeps the settings, records
/// every screen it was asked to open with its child-privacy flag and custom fields, and answers
/// the request-update questions from what a test or the harness put in. A value of the run.
class VantuZendesk
{
public:
    /// One screen the desk was asked to open.
    struct Call
    {
        std::string screen;
        bool isCoppaUser = false;
        std::map<std::string, std::string> customFields;
    };

    std::string m_appEnvTokenFieldKey = "app_env";
    std::string m_requestSubject = "Support request";
    std::vector<std::string> m_tags{"game"};
    /// The device's platform level; the desk needs 21 or newer.
    int deviceApiLevel = 21;
    /// The desk's answer to an update check: its "hasUpdates" text and the updated requests' ids.
    std::string hasUpdates = "false";
    std::vector<std::string> requestsWithUpdates;

    static VantuZendesk& Of(engine::Runtime& runtime);

    bool IsDeviceSupported() const { return deviceApiLevel > 20; }
    /// Sets the child-privacy flag and the session's custom fields before a screen opens.
    void ZendeskSetup(const Zelk::Session* session, bool isCoppaUser);
    /// The help centre with the game's categories and the contact form.
    void ShowHelpCenter(const Zelk::Session* session, bool isCoppaUser);
    /// Whether any request has updates; answered at once.
    void CheckForNewMessages(const std::function<void(bool)>& callback) const;
    /// Marks every updated request as read.
    void MarkNewRequestsRead();
    /// Whether a "hasUpdates" answer text counts as updates ("true" in any case, blanks around).
    static bool HasUpdatesText(const std::string& text);

    const std::vector<Call>& Calls() const { return m_calls; }
    const std::vector<std::string>& ReadRequests() const { return m_readRequests; }

private:
    bool m_isCoppaUser = false;
    std::map<std::string, std::string> m_customFields;
    std::vector<Call> m_calls;
    std::vector<std::string> m_readRequests;
};
