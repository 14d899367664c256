#pragma once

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

/// The privacy page. There is no web view here: this stand-in records every opening with the
/// session's app environment and the locale it was asked for. A value of the run.
class PrivacyWeb
{
public:
    struct Opening
    {
        std::string appEnv;
        std::string locale;
    };

    static PrivacyWeb& Of(engine::Runtime& runtime);
    void Open(const Zelk::Session* session, const std::string& locale);
    const std::vector<Opening>& Openings() const { return m_openings; }

private:
    std::vector<Opening> m_openings;
};
