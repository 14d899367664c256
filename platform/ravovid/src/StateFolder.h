#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ravovid
{

/// Where the stand-in backend keeps what must survive a restart, and the app folder it reads its
/// configuration from. Both come from the environment (RAVOVID_APP_FOLDER, RAVOVID_STATE_FOLDER) at
/// first use and again whenever the SDK starts, or from the test-control table. Without a state
/// folder the state lives in memory for the life of the process. Safe from any thread.
class StateFolder
{
public:
    /// The folder of the state files; empty when the state lives in memory.
    static std::filesystem::path StatePath();
    /// The read-only app folder; empty when none is known.
    static std::filesystem::path AppPath();
    /// Replaces both folders and forgets the in-memory state; the behaviour is read again.
    static void SetFolders(std::filesystem::path appFolder, std::filesystem::path stateFolder);
    /// Takes the folders from the environment again when it names others than it did when they were
    /// last taken from it: a process that starts the SDK once per player folder (the bot's list of
    /// levels) keeps each player's backend state in that player's folder. Folders set through the
    /// test-control table stay while the environment does not change.
    static void TakeEnvironment();
    /// A number that changes whenever the folders change; cheap, for state cached per frame.
    static std::uint64_t Generation();

    /// The state file's JSON, or nothing when it does not exist. A file that does not parse is moved
    /// aside (its name + ".damaged") with a logged error, and reads as missing.
    static std::optional<nlohmann::json> ReadState(std::string_view name);
    /// Replaces the state file atomically (a new file renamed over the old one). A secret file gets
    /// mode 0600. Raises NativeError (an input/output error) when it cannot be written.
    static void WriteState(std::string_view name, const nlohmann::json& value, bool secret = false);
    /// The same for a text file.
    static std::optional<std::string> ReadText(std::string_view name);
    static void WriteText(std::string_view name, std::string_view text, bool secret = false);
    /// Deletes the state file; a missing one is no error.
    static void Remove(std::string_view name);

    /// Test control: after `steps` more changes (writes and removals) every change is skipped
    /// silently, as after a kill; negative lets all through. Resets both counts.
    static void KillChangesAfter(std::int32_t steps);
    static std::int32_t ChangesMade();
    static std::int32_t ChangesSkipped();
};

} // namespace ravovid
