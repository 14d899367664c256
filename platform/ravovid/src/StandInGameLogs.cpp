// The game-log upload: a post of a description and attachments is numbered per service object and,
// with a state folder, written to "gamelogs/<id>/" there (the description as "description.txt",
// each attachment under its file name). File names are checked before they touch a path: relative,
// no "..", no backslash, naming a file (a name crosses as C text, so it holds no NUL); a refused name
// fails the post with OtherError and a logged error.
// Scripted outcomes can answer with an error code and message instead.

#include <filesystem>
#include <fstream>
#include <vector>

#include "AssetManifest.h"
#include "ContainerEntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "StandInOutcomes.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
// Takes posts of a description with attachments, numbers them and writes them to disk where a
// state folder exists. An attachment is built first by NewItem, which copies its bytes, and added
// to a list. Post copies that list and the description during the call and posts the rest. The
// posted work then goes in a fixed order: scripted error, check of all file names, number, files,
// success callback. A refused post therefore uses no number and leaves no file.
constexpr std::int32_t OTHER_ERROR = 1;

// Owns its texts and bytes outright, so copying an item gives one independent of the buffers it
// was built from.
class GameLogItemObject : public NativeObject
{
public:
    const char* ClassName() const override { return "GameLogs.Item"; }

    std::string m_description;
    // May name subfolders, as in "logs/a.txt". It is not checked when the item is made, only when
    // the item is posted.
    std::string m_fileName;
    std::string m_contentType;
    std::vector<std::uint8_t> m_content;
};

// The alias below and the list entry points defined at the end of the file build on this same
// name, so a rename has to cover all three.
RAVOVID_CONTAINER_TAG(GameLogItems)
using GameLogItemsObject = ListObject<GameLogItemsTag, RecordCodec<GameLogItemObject>>;

// Filled by position in the connect entry point, so the order of the members has to match it. Both
// have to be set before a posted answer runs.
struct GameLogsCallbacks
{
    RavovidIdCallback success = nullptr;
    RavovidCodeTextCallback error = nullptr;
};

class GameLogsObject : public StandInService<GameLogsCallbacks>
{
public:
    const char* ClassName() const override { return "GameLogs"; }

    // Raised before use, so the first stored post gets number 1. It lives in the service object
    // and is not read back from the folder.
    std::int64_t m_lastId = 0;
};

void* NewItem(const char* description, const char* fileName, const char* contentType, const void* content,
              std::int32_t count)
{
    // Null content is accepted with a count of 0, as an empty attachment. A negative count, or a
    // null pointer with a positive one, would give the copy below an invalid range.
    if (count < 0 || (content == nullptr && count > 0))
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "The content does not match its count.", "count");
    }
    auto item = std::make_unique<GameLogItemObject>();
    item->m_description = TextCodec::In(description, "description");
    item->m_fileName = TextCodec::In(fileName, "fileName");
    item->m_contentType = TextCodec::In(contentType, "contentType");
    const auto* bytes = static_cast<const std::uint8_t*>(content);
    // Copies the bytes, so the caller may free its buffer as soon as the call returns.
    item->m_content.assign(bytes, bytes + count);
    return ObjectRegistry::Publish(item.release());
}

// Expects file names that have already passed the check in Post, since it joins them to the folder
// as they are.
void Store(std::int64_t id, const std::string& description, const std::vector<GameLogItemObject>& items)
{
    const std::filesystem::path state = StateFolder::StatePath();
    // An empty path means there is no state folder. The post still counts: it keeps its number and
    // is answered as a success.
    if (state.empty())
    {
        return;
    }
    const std::filesystem::path folder = state / "gamelogs" / std::to_string(id);
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes as given; text mode would rewrite line ends on Windows.
    std::ofstream(folder / "description.txt", std::ios::binary) << description;
    for (const GameLogItemObject& item : items)
    {
        // Joining with an absolute path would discard the folder on the left and a ".." would
        // climb out of it, which is why the names have to be checked first.
        const std::filesystem::path file = folder / item.m_fileName;
        // Makes the subfolders for a name such as "logs/a.txt"; for a plain name the parent is the
        // folder made above and nothing happens. Opening the stream truncates, so of two
        // attachments with the same name the later one remains.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(item.m_content.data()),
                  static_cast<std::streamsize>(item.m_content.size()));
    }
}

void Post(void* self, const char* descriptionText, void* itemList, RavovidCookie onSuccess, RavovidCookie onError)
{
    GameLogsObject& logs = Get<GameLogsObject>(self);
    std::string description = TextCodec::In(descriptionText, "description");
    std::vector<GameLogItemObject> items;
    // Copies the items during the call, so the caller may change or delete the list and its items
    // before the posted work runs.
    for (const auto& item : ObjectRegistry::Get<GameLogItemsObject>(itemList, "items").Elements())
    {
        items.push_back(*item);
    }
    PostTo(logs, [outcome = StandInOutcomes::Next("GameLogs_Post"), description, items, onSuccess,
                  onError](GameLogsObject& alive) {
        if (StandInOutcomes::IsError(outcome))
        {
            alive.m_callbacks.error(onError, StandInOutcomes::ErrorCode(outcome),
                                    StandInOutcomes::Message(outcome).c_str());
            return;
        }
        // A loop of its own before anything is stored: with "a.txt" and "../b.txt" the post is
        // refused as a whole and "a.txt" is not written either. The first refused name ends the
        // check and is the one reported.
        for (const GameLogItemObject& item : items)
        {
            if (!AssetManifest::IsSafeName(item.m_fileName))
            {
                const std::string message = "GameLogs: refused the file name '" + item.m_fileName + "'";
                LibraryLog::Error(message);
                alive.m_callbacks.error(onError, OTHER_ERROR, message.c_str());
                return;
            }
        }
        // Taken only after the checks, so refused and scripted failures leave no gap in the
        // numbers.
        const std::int64_t id = ++alive.m_lastId;
        Store(id, description, items);
        LibraryLog::Info("GameLogs: post " + std::to_string(id) + " with " + std::to_string(items.size()) +
                         " attachments");
        // Called after Store has returned, so a receiver that looks in the state folder finds the
        // writing already done.
        alive.m_callbacks.success(onSuccess, id);
    });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// Services and items have separate lifetimes. Deleting an item after a post does not disturb the
// post, which works on its own copies.
RAVOVID_FORWARD(void*, Zelk_new_GameLogs, (void* identity),
                PublishService(std::make_unique<GameLogsObject>(), identity))
RAVOVID_FORWARD(void, Zelk_delete_GameLogs, (void* self), ObjectRegistry::Delete<GameLogsObject>(self))
RAVOVID_FORWARD(void, Zelk_GameLogs_director_connect,
                (void* self, RavovidIdCallback success, RavovidCodeTextCallback error),
                (void)(Get<GameLogsObject>(self).m_callbacks = {success, error}))
RAVOVID_FORWARD(void, Zelk_GameLogs_Post,
                (void* self, const char* description, void* items, RavovidCookie onSuccess, RavovidCookie onError),
                Post(self, description, items, onSuccess, onError))
RAVOVID_FORWARD(void*, Zelk_new_GameLogs_Item_0,
                (const char* description, const char* fileName, const char* contentType, const void* content,
                 std::int32_t count),
                NewItem(description, fileName, contentType, content, count))
RAVOVID_FORWARD(void*, Zelk_new_GameLogs_Item_1, (void* other), Copy<GameLogItemObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_GameLogs_Item, (void* self), ObjectRegistry::Delete<GameLogItemObject>(self))

RAVOVID_DEFINE_LIST(GameLogItems, RecordCodec<GameLogItemObject>)
