#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/save/SaveTestSupport.h"
#include "framework/save/UserPrefs.h"
#include "support/LogCapture.h"

namespace
{
using Vantu::IO::UserPrefs;
namespace fs = std::filesystem;

/// Save data whose run dies before its disk step number `killAt` (counted from Arm): from then
/// on every step is refused, and the user folder is frozen as it was at that moment.
class KilledUserPrefs : public UserPrefs
{
public:
    std::optional<int> killAt;
    int steps = 0;
    bool armed = false;
    std::vector<std::string> names;
    std::optional<fs::path> frozenCopy;

protected:
    bool BeforeDiskStep(std::string_view step) override
    {
        if (!armed)
        {
            return true;
        }
        if (frozenCopy || (killAt && steps == *killAt))
        {
            if (!frozenCopy)
            {
                Freeze();
            }
            return false;
        }
        ++steps;
        names.emplace_back(step);
        return true;
    }

private:
    void Freeze()
    {
        const fs::path root = GetRuntime().GetApplication().PersistentDataPath();
        frozenCopy = root.parent_path() / "frozen";
        fs::remove_all(*frozenCopy);
        fs::copy(root, *frozenCopy, fs::copy_options::recursive);
    }
};

/// Boots of the game on one user folder, each of which may be killed at a disk step.
class LoginKillTest : public testing::Test
{
protected:
    static constexpr const char* ACCOUNT = "account-42";

    LoginKillTest()
    {
        Vantu::Debug::SetEnableLogging(true);
        const nlohmann::json secrets = {{"salt", Vantu::test::SALT}, {"passPhraseSuffix", Vantu::test::SUFFIX}};
        engine::Directory::Create(m_temp.Path() / "app" / "secrets");
        engine::File::WriteAllText(m_temp.Path() / "app" / "secrets" / "save.json", secrets.dump());
        Vantu::BuildConfig::Load(Vantu::BuildConfig::GameConfig{});
    }

    /// A start of the game: the save data opens, the player sets `values`, a frame writes them,
    /// then the backend's login notice arrives and two frames run. Answers the steps it made after
    /// the values were written (the login's and its frames').
    int Boot(const std::vector<std::pair<std::string, int>>& values, std::optional<int> killAt)
    {
        engine::RuntimeOptions options;
        options.dataPath = (m_temp.Path() / "app").string();
        options.persistentDataPath = UserRoot().string();
        auto runtime = std::make_unique<engine::Runtime>(options);
        Vantu::Debug::SetEnableLogging(true);
        auto& prefs = runtime->GetAssets().Create<KilledUserPrefs>("UserPrefs");
        prefs.Init([](std::type_index) {});
        EXPECT_TRUE(prefs.IsInit());
        for (const auto& [key, value] : values)
        {
            prefs.SetInt(key, value);
        }
        runtime->Step();
        prefs.killAt = killAt;
        prefs.armed = true;
        prefs.OnVosselLogin(Vantu::LoginNotice{ACCOUNT, "customer-42", {}});
        runtime->Step();
        runtime->Step();
        const std::optional<fs::path> frozen = prefs.frozenCopy;
        const int steps = prefs.steps;
        m_lastSteps = prefs.names;
        runtime.reset();
        if (frozen)
        {
            // What the killed run did after the kill never reached the disk.
            fs::remove_all(UserRoot());
            fs::rename(*frozen, UserRoot());
        }
        return steps;
    }

    /// The values a clean start finds once logged in.
    void ExpectAfterNextBoot(const std::vector<std::pair<std::string, int>>& expected)
    {
        engine::RuntimeOptions options;
        options.dataPath = (m_temp.Path() / "app").string();
        options.persistentDataPath = UserRoot().string();
        engine::Runtime runtime(options);
        Vantu::Debug::SetEnableLogging(true);
        auto& prefs = runtime.GetAssets().Create<UserPrefs>("UserPrefs");
        prefs.Init([](std::type_index) {});
        ASSERT_TRUE(prefs.IsInit());
        prefs.OnVosselLogin(Vantu::LoginNotice{ACCOUNT, "customer-42", {}});
        runtime.Step();
        EXPECT_EQ(prefs.CurrentUserId(), ACCOUNT);
        for (const auto& [key, value] : expected)
        {
            EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
        }
        EXPECT_TRUE(fs::exists(UserRoot() / ACCOUNT / "prefs.json"));
    }

    fs::path UserRoot() const { return m_temp.Path() / "user"; }

    Vantu::test::TempFolder m_temp;
    Vantu::test::LogCapture m_log;
    std::vector<std::string> m_lastSteps;
};

const std::vector<std::pair<std::string, int>> FIRST = {{"Lives", 3}, {"Coins", 250}};
const std::vector<std::pair<std::string, int>> SECOND = {{"Stars", 7}, {"Lives", 4}};
const std::vector<std::pair<std::string, int>> BOTH = {{"Lives", 4}, {"Coins", 250}, {"Stars", 7}};

// A kill before each disk step of the first boot's login (its preference saves, the account's copy
// written step by step, the folder move) and of its next frames: the next boot still logs in to
// the account with every value.
TEST_F(LoginKillTest, AKillAtEachStepOfTheFirstLoginLosesNothing)
{
    const int total = Boot(FIRST, std::nullopt);
    const std::vector<std::string> names = m_lastSteps;
    ASSERT_GE(total, 6);
    for (int kill = 0; kill < total; ++kill)
    {
        SCOPED_TRACE("killed before step " + std::to_string(kill) + " (" + names[static_cast<std::size_t>(kill)] + ")");
        fs::remove_all(UserRoot());
        Boot(FIRST, kill);
        ExpectAfterNextBoot(FIRST);
        // A second boot after the kill carries on as after a clean first one.
        Boot(SECOND, std::nullopt);
        ExpectAfterNextBoot(BOTH);
    }
}

// The second boot's login (the account is already the user): a kill at each of its steps.
TEST_F(LoginKillTest, AKillAtEachStepOfTheSecondLoginLosesNothing)
{
    fs::remove_all(UserRoot());
    Boot(FIRST, std::nullopt);
    const int total = Boot(SECOND, std::nullopt);
    ASSERT_GE(total, 2);
    for (int kill = 0; kill < total; ++kill)
    {
        SCOPED_TRACE("killed before step " + std::to_string(kill));
        fs::remove_all(UserRoot());
        Boot(FIRST, std::nullopt);
        Boot(SECOND, kill);
        ExpectAfterNextBoot(BOTH);
    }
}

} // namespace
