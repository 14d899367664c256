#include "StateFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Behaviour.h"
#include "LibraryLog.h"
#include "NativeError.h"

namespace ravovid
{
namespace
{
struct Folders
{
    std::mutex mutex;
    bool configured = false;
    std::filesystem::path app;
    std::filesystem::path state;
    /// The environment's folders when they were last taken from it.
    std::filesystem::path environmentApp;
    std::filesystem::path environmentState;
    std::map<std::string, std::string, std::less<>> memory;
    std::atomic<std::uint64_t> generation{1};
    /// Test control's kill: the changes still allowed (negative: no kill armed), and the counts.
    std::int32_t changesLeft = -1;
    std::int32_t changesMade = 0;
    std::int32_t changesSkipped = 0;
};

Folders& TheFolders()
{
    static Folders folders;
    return folders;
}

std::filesystem::path FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

/// The bytes of a regular file. Anything else (a FIFO, a device, a folder) is refused with a logged
/// error without waiting on it: opening without blocking, then checking what was opened.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        return std::nullopt;
    }
    struct stat info
    {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        LibraryLog::Error("State file '" + path.filename().string() + "' is no regular file; ignored");
        return std::nullopt;
    }
    std::string text;
    char chunk[64 * 1024];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof(chunk))) > 0)
    {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (n < 0)
    {
        LibraryLog::Error("State file '" + path.filename().string() + "' cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

/// Removes the side files ("<name>.tmp<pid>") that writers killed before their rename left behind:
/// they may hold tokens. A live writer's file stays.
void RemoveLeftTemporaries(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        const std::size_t mark = name.rfind(".tmp");
        const std::string pid = mark == std::string::npos ? std::string() : name.substr(mark + 4);
        if (pid.empty() || pid.size() > 9 || !std::all_of(pid.begin(), pid.end(), ::isdigit))
        {
            continue;
        }
        const int owner = std::stoi(pid);
        if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
        {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

/// The folders, taken from the environment at first use; call with the lock held.
Folders& Configured(Folders& folders)
{
    if (!folders.configured)
    {
        folders.configured = true;
        folders.app = folders.environmentApp = FromEnvironment("RAVOVID_APP_FOLDER");
        folders.state = folders.environmentState = FromEnvironment("RAVOVID_STATE_FOLDER");
        RemoveLeftTemporaries(folders.state);
    }
    return folders;
}

/// Whether a change of the state folder reaches it (test control's kill); call with the lock held.
bool PassesKill(Folders& folders)
{
    if (folders.changesLeft == 0)
    {
        ++folders.changesSkipped;
        return false;
    }
    if (folders.changesLeft > 0)
    {
        --folders.changesLeft;
    }
    ++folders.changesMade;
    return true;
}

[[noreturn]] void FailWrite(const std::string& name, int error)
{
    throw NativeError(RAVOVID_RAISE_IO, "Cannot write state file '" + name + "': " + std::strerror(error));
}

/// The "stateReadOnly" fault: the state folder refuses every change as a read-only folder does. Asked
/// before the folders' lock is taken: the behaviour may read the state folder's own file.
bool IsReadOnly()
{
    return !StateFolder::StatePath().empty() && Behaviour::Value("stateReadOnly", false);
}

/// Writes a sibling file and renames it over the target, so that a reader sees the old or the new
/// file, never half of one.
void WriteAtomically(const std::filesystem::path& folder, const std::string& name, std::string_view text, bool secret)
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path target = folder / name;
    const std::filesystem::path temporary = folder / (name + ".tmp" + std::to_string(::getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0)
    {
        FailWrite(name, errno);
    }
    // The mode of open is narrowed by the umask; a secret is made 0600 whatever the umask says.
    bool ok = !secret || ::fchmod(fd, 0600) == 0;
    std::size_t written = 0;
    while (ok && written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        ok = n > 0;
        written += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0)
    {
        const int failure = ok ? errno : error;
        ::unlink(temporary.c_str());
        FailWrite(name, failure);
    }
}

/// Moves a damaged file out of the way, keeping it for a person to look at.
void KeepAside(const std::filesystem::path& path, const std::string& name, const std::string& reason)
{
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    LibraryLog::Error("State file '" + name + "' is damaged (" + reason + "); kept aside as '" +
                      aside.filename().string() + "'");
}
} // namespace

std::filesystem::path StateFolder::StatePath()
{
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    return Configured(folders).state;
}

std::filesystem::path StateFolder::AppPath()
{
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    return Configured(folders).app;
}

void StateFolder::SetFolders(std::filesystem::path appFolder, std::filesystem::path stateFolder)
{
    {
        Folders& folders = TheFolders();
        std::lock_guard lock(folders.mutex);
        folders.configured = true;
        folders.app = std::move(appFolder);
        folders.state = std::move(stateFolder);
        RemoveLeftTemporaries(folders.state);
        folders.memory.clear();
        ++folders.generation;
    }
    Behaviour::Reload();
}

void StateFolder::TakeEnvironment()
{
    std::filesystem::path app = FromEnvironment("RAVOVID_APP_FOLDER");
    std::filesystem::path state = FromEnvironment("RAVOVID_STATE_FOLDER");
    {
        Folders& folders = TheFolders();
        std::lock_guard lock(folders.mutex);
        if (!folders.configured || (app == folders.environmentApp && state == folders.environmentState))
        {
            // Not used yet: the first use takes the environment anyway.
            return;
        }
        folders.environmentApp = app;
        folders.environmentState = state;
    }
    SetFolders(std::move(app), std::move(state));
}

std::uint64_t StateFolder::Generation()
{
    return TheFolders().generation.load(std::memory_order_relaxed);
}

std::optional<std::string> StateFolder::ReadText(std::string_view name)
{
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    if (Configured(folders).state.empty())
    {
        auto found = folders.memory.find(name);
        return found == folders.memory.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    return ReadWholeFile(folders.state / std::string(name));
}

void StateFolder::WriteText(std::string_view name, std::string_view text, bool secret)
{
    if (IsReadOnly())
    {
        FailWrite(std::string(name), EROFS);
    }
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    if (Configured(folders).state.empty())
    {
        folders.memory.insert_or_assign(std::string(name), std::string(text));
        return;
    }
    if (!PassesKill(folders))
    {
        return;
    }
    WriteAtomically(folders.state, std::string(name), text, secret);
}

std::optional<nlohmann::json> StateFolder::ReadState(std::string_view name)
{
    std::optional<std::string> text = ReadText(name);
    if (!text)
    {
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_discarded())
    {
        return value;
    }
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    if (folders.state.empty())
    {
        folders.memory.erase(std::string(name));
        LibraryLog::Error("State '" + std::string(name) + "' is damaged (not JSON); dropped");
    }
    else
    {
        KeepAside(folders.state / std::string(name), std::string(name), "not JSON");
    }
    return std::nullopt;
}

void StateFolder::WriteState(std::string_view name, const nlohmann::json& value, bool secret)
{
    WriteText(name, value.dump(2), secret);
}

void StateFolder::Remove(std::string_view name)
{
    if (IsReadOnly())
    {
        return; // As a read-only folder's removal fails, and a missing file is no error either.
    }
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    if (Configured(folders).state.empty())
    {
        folders.memory.erase(std::string(name));
        return;
    }
    if (PassesKill(folders))
    {
        std::error_code error;
        std::filesystem::remove(folders.state / std::string(name), error);
    }
}

void StateFolder::KillChangesAfter(std::int32_t steps)
{
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    folders.changesLeft = std::max(steps, -1);
    folders.changesMade = 0;
    folders.changesSkipped = 0;
}

std::int32_t StateFolder::ChangesMade()
{
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    return folders.changesMade;
}

std::int32_t StateFolder::ChangesSkipped()
{
    Folders& folders = TheFolders();
    std::lock_guard lock(folders.mutex);
    return folders.changesSkipped;
}

} // namespace ravovid
