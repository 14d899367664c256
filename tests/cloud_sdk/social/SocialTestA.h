#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cloud_sdk/core/IdentityFixture.h"
#include "cloud_sdk/core/Session.h"

namespace Zelk::test
{

/// The social services' tests: a fresh stand-in (folders of the test's own, the clock manual) with
/// one registered player whose session the services are built from.
class SocialTestA : public IdentityFixture
{
protected:
    void SetUp() override
    {
        IdentityFixture::SetUp();
        m_session = std::make_unique<Session>(Parameters());
        ASSERT_TRUE(Register(*m_session).Succeeded());
    }
    void TearDown() override
    {
        m_session.reset();
        IdentityFixture::TearDown();
    }

    const Session& Identity() const { return *m_session; }
    using IdentityFixture::Pump;
    static void Pump(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            Pump();
        }
    }
    static void Behave(const char* key, const std::string& json) { SetBehaviour(key, json); }

    static std::string ReadFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::filesystem::path& file, const std::string& bytes)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::unique_ptr<Session> m_session;
};

} // namespace Zelk::test
