// Analytics and the privacy page. Each event becomes one JSON line {"time" (UTC ms), "name", "params"}
// appended to "analytics.jsonl" in the state folder, one write per event; without a state folder the
// event only reaches the library log. The privacy page is not opened: its address is logged.

#include <fstream>
#include <iomanip>
#include <sstream>

#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "SessionObject.h"
#include "StandInClock.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
constexpr const char* PRIVACY_PAGE = "https://privacy.stand-in.invalid/";

class AnalyticsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Analytics"; }

    // The session lives at least as long as the services made from it.
    std::shared_ptr<SessionObject> m_identity;
};

void Log(void* self, const char* nameText, const StringDictObject* params)
{
    Get<AnalyticsObject>(self);
    const std::string name = TextCodec::In(nameText, "eventName");
    nlohmann::json line = {{"time", StandInClock::NowMillis()}, {"name", name}, {"params", nlohmann::json::object()}};
    if (params != nullptr)
    {
        for (const auto& [key, value] : params->Entries())
        {
            line["params"][key] = value;
        }
    }
    const std::filesystem::path state = StateFolder::StatePath();
    if (state.empty())
    {
        LibraryLog::Info("Analytics: " + line.dump());
        return;
    }
    std::ofstream out(state / "analytics.jsonl", std::ios::app | std::ios::binary);
    out << line.dump() + "\n" << std::flush;
    if (!out)
    {
        throw NativeError(RAVOVID_RAISE_IO, "Cannot append to analytics.jsonl.");
    }
}

std::string Encoded(const std::string& text)
{
    std::ostringstream out;
    for (const unsigned char c : text)
    {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~')
        {
            out << c;
        }
        else
        {
            out << '%' << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c);
        }
    }
    return out.str();
}

/// Logs the page address the native web view would open: the base, the locale, the account and the
/// custom arguments as query parameters.
void Open(void* identity, const char* locale, const char* baseUrl, void* customArguments)
{
    const std::shared_ptr<SessionObject> session = IdentityOf(identity);
    std::string url = baseUrl != nullptr ? TextCodec::In(baseUrl, "baseUrl") : PRIVACY_PAGE;
    url += (url.find('?') == std::string::npos ? "?" : "&");
    url += "locale=" + Encoded(TextCodec::In(locale, "locale")) + "&account=" + Encoded(session->m_accountId);
    if (customArguments != nullptr)
    {
        for (const auto& [key, value] :
             ObjectRegistry::Get<StringDictObject>(customArguments, "customArguments").Entries())
        {
            url += "&" + Encoded(key) + "=" + Encoded(value);
        }
    }
    LibraryLog::Info("PrivacyWeb: would open " + url);
}

void* NewAnalytics(void* identity)
{
    auto analytics = std::make_unique<AnalyticsObject>();
    analytics->m_identity = IdentityOf(identity);
    return ObjectRegistry::Publish(analytics.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Analytics, (void* identity), NewAnalytics(identity))
RAVOVID_FORWARD(void, Zelk_delete_Analytics, (void* self), ObjectRegistry::Delete<AnalyticsObject>(self))
RAVOVID_FORWARD(void, Zelk_Analytics_Log_0, (void* self, const char* name, void* params),
                Log(self, name, &ObjectRegistry::Get<StringDictObject>(params, "parameters")))
RAVOVID_FORWARD(void, Zelk_Analytics_Log_1, (void* self, const char* name), Log(self, name, nullptr))
RAVOVID_FORWARD(void, Zelk_PrivacyWeb_Open_0, (void* identity, const char* locale),
                Open(identity, locale, nullptr, nullptr))
RAVOVID_FORWARD(void, Zelk_PrivacyWeb_Open_1, (void* identity, const char* locale, void* customArguments),
                Open(identity, locale, nullptr, customArguments))
RAVOVID_FORWARD(void, Zelk_PrivacyWeb_OpenCustom_0, (void* identity, const char* locale, const char* baseUrl),
                Open(identity, locale, TextCodec::In(baseUrl, "baseUrl").c_str(), nullptr))
RAVOVID_FORWARD(void, Zelk_PrivacyWeb_OpenCustom_1,
                (void* identity, const char* locale, const char* baseUrl, void* customArguments),
                Open(identity, locale, TextCodec::In(baseUrl, "baseUrl").c_str(), customArguments))
