#include "Behaviour.h"

#include <fstream>
#include <mutex>
#include <optional>

#include "LibraryLog.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
constexpr const char* FILE_NAME = "ravovid.json";

struct BehaviourState
{
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json files = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
};

BehaviourState& State()
{
    static BehaviourState state;
    return state;
}

/// One layer's keys; a missing file is empty, a broken one is logged and ignored (it is a person's
/// script, so it is left where it is).
nlohmann::json ReadLayer(const std::filesystem::path& folder)
{
    if (folder.empty())
    {
        return nlohmann::json::object();
    }
    std::ifstream in(folder / FILE_NAME);
    if (!in)
    {
        return nlohmann::json::object();
    }
    nlohmann::json layer = nlohmann::json::parse(in, nullptr, false);
    if (layer.is_discarded() || !layer.is_object())
    {
        LibraryLog::Error("Ignoring '" + (folder / FILE_NAME).string() + "': not a JSON object");
        return nlohmann::json::object();
    }
    return layer;
}

nlohmann::json ReadFiles()
{
    nlohmann::json merged = ReadLayer(StateFolder::AppPath());
    merged.update(ReadLayer(StateFolder::StatePath()));
    return merged;
}
} // namespace

nlohmann::json Behaviour::Get(std::string_view key)
{
    BehaviourState& state = State();
    bool load = false;
    {
        std::lock_guard lock(state.mutex);
        load = !state.loaded;
    }
    // The files are read outside the lock: reading the folders takes the folders' own lock.
    std::optional<nlohmann::json> files;
    if (load)
    {
        files = ReadFiles();
    }
    std::lock_guard lock(state.mutex);
    if (files && !state.loaded)
    {
        state.files = std::move(*files);
        state.loaded = true;
    }
    const std::string name(key);
    if (auto found = state.overrides.find(name); found != state.overrides.end())
    {
        return *found;
    }
    auto found = state.files.find(name);
    return found != state.files.end() ? *found : nlohmann::json();
}

void Behaviour::Override(const std::string& key, nlohmann::json value)
{
    BehaviourState& state = State();
    std::lock_guard lock(state.mutex);
    if (value.is_null())
    {
        state.overrides.erase(key);
    }
    else
    {
        state.overrides[key] = std::move(value);
    }
}

void Behaviour::Reload()
{
    nlohmann::json files = ReadFiles();
    BehaviourState& state = State();
    std::lock_guard lock(state.mutex);
    state.files = std::move(files);
    state.overrides = nlohmann::json::object();
    state.loaded = true;
}

} // namespace ravovid
