// The key-value storage: values kept per service object for its session. A set over a different
// stored value meets one conflict (the new value as local, the stored one as remote); a scripted
// outcome can add more ({"conflicts": n, "remote": text}). Each conflict answer is what the app
// wants stored and the local value of the next one; the set's final callback comes after them all.

#include <map>

#include "Codecs.h"
#include "ContainerTypes.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
constexpr std::int32_t ERROR_NO_SUCH_KEY = 1;

struct StorageCallbacks
{
    RavovidKeyCodeCallback getError = nullptr;
    RavovidKeyObjectCallback byAccountIdGet = nullptr;
    RavovidStorageConflictCallback setConflict = nullptr;
    RavovidKeyValueCallback get = nullptr;
    RavovidTextCallback set = nullptr;
    RavovidKeyCodeCallback setFailed = nullptr;
};

class StorageObject : public StandInService<StorageCallbacks>
{
public:
    const char* ClassName() const override { return "Storage"; }

    std::map<std::string, std::string> m_values;
};

StorageObject& Storage(void* self)
{
    return Get<StorageObject>(self);
}

/// Asks the app to merge the values and answers what it wants stored.
std::string Merge(const StorageObject& storage, RavovidCookie onConflict, const std::string& key,
                  const std::string& local, const std::string& remote)
{
    return Boundary::TakeText(storage.m_callbacks.setConflict(onConflict, key.c_str(), local.c_str(), remote.c_str()));
}

void Set(void* self, const char* keyText, const char* valueText, RavovidCookie onSuccess, RavovidCookie onFailure,
         RavovidCookie onConflict)
{
    StorageObject& storage = Storage(self);
    std::string key = TextCodec::In(keyText, "key");
    std::string value = TextCodec::In(valueText, "value");
    PostTo(storage, [outcome = StandInOutcomes::Next("Storage_Set"), key, value, onSuccess, onFailure,
                     onConflict](StorageObject& alive) mutable {
        if (StandInOutcomes::IsError(outcome))
        {
            alive.m_callbacks.setFailed(onFailure, key.c_str(), StandInOutcomes::ErrorCode(outcome));
            return;
        }
        const auto stored = alive.m_values.find(key);
        const std::string storedValue = stored == alive.m_values.end() ? std::string() : stored->second;
        if (stored != alive.m_values.end() && stored->second != value)
        {
            value = Merge(alive, onConflict, key, value, storedValue);
        }
        const std::string remote = outcome.value("remote", storedValue);
        for (int i = outcome.value("conflicts", 0); i > 0; --i)
        {
            value = Merge(alive, onConflict, key, value, remote);
        }
        alive.m_values[key] = value;
        LibraryLog::Info("Storage: stored " + key);
        alive.m_callbacks.set(onSuccess, key.c_str());
    });
}

void GetOne(void* self, const char* keyText, RavovidCookie onSuccess, RavovidCookie onError)
{
    StorageObject& storage = Storage(self);
    PostTo(storage, [outcome = StandInOutcomes::Next("Storage_Get"), key = TextCodec::In(keyText, "key"), onSuccess,
                     onError](StorageObject& alive) {
        const auto stored = alive.m_values.find(key);
        if (StandInOutcomes::IsError(outcome) || stored == alive.m_values.end())
        {
            alive.m_callbacks.getError(onError, key.c_str(), outcome.value("error", ERROR_NO_SUCH_KEY));
            return;
        }
        alive.m_callbacks.get(onSuccess, key.c_str(), stored->second.c_str());
    });
}

/// Other accounts' values come from the scripted outcome ({"values": {account: value}}); accounts it
/// does not name are left out.
void GetByAccounts(void* self, void* accountIds, const char* keyText, RavovidCookie onSuccess, RavovidCookie onError)
{
    StorageObject& storage = Storage(self);
    const std::vector<std::string> accounts = Get<StringListObject>(accountIds).Elements();
    PostTo(storage, [outcome = StandInOutcomes::Next("Storage_GetByAccounts"), accounts,
                     key = TextCodec::In(keyText, "key"), onSuccess, onError](StorageObject& alive) {
        if (StandInOutcomes::IsError(outcome))
        {
            alive.m_callbacks.getError(onError, key.c_str(), StandInOutcomes::ErrorCode(outcome));
            return;
        }
        const nlohmann::json values = outcome.value("values", nlohmann::json::object());
        StringDictObject found;
        for (const std::string& account : accounts)
        {
            if (values.contains(account) && values[account].is_string())
            {
                found.Entries()[account] = values[account].get<std::string>();
            }
        }
        alive.m_callbacks.byAccountIdGet(onSuccess, key.c_str(), static_cast<NativeObject*>(&found));
    });
}

void* NewStorage(void* identity)
{
    return PublishService(std::make_unique<StorageObject>(), identity);
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Storage_0, (void* identity, std::int32_t), NewStorage(identity))
RAVOVID_FORWARD(void*, Zelk_new_Storage_1, (void* identity), NewStorage(identity))
RAVOVID_FORWARD(void, Zelk_delete_Storage, (void* self), ObjectRegistry::Delete<StorageObject>(self))
RAVOVID_FORWARD(void, Zelk_Storage_director_connect,
                (void* self, RavovidKeyCodeCallback getError, RavovidKeyObjectCallback byAccountIdGet,
                 RavovidStorageConflictCallback setConflict, RavovidKeyValueCallback get, RavovidTextCallback set,
                 RavovidKeyCodeCallback setFailed),
                (void)(Storage(self).m_callbacks = {getError, byAccountIdGet, setConflict, get, set, setFailed}))
RAVOVID_FORWARD(void, Zelk_Storage_Set_0,
                (void* self, const char* key, const char* value, RavovidCookie onSuccess, RavovidCookie onFailure,
                 RavovidCookie onConflict, std::int32_t),
                Set(self, key, value, onSuccess, onFailure, onConflict))
RAVOVID_FORWARD(void, Zelk_Storage_Set_1,
                (void* self, const char* key, const char* value, RavovidCookie onSuccess, RavovidCookie onFailure,
                 RavovidCookie onConflict),
                Set(self, key, value, onSuccess, onFailure, onConflict))
RAVOVID_FORWARD(void, Zelk_Storage_Get_0, (void* self, const char* key, RavovidCookie onSuccess, RavovidCookie onError),
                GetOne(self, key, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Storage_Get_1,
                (void* self, void* accountIds, const char* key, RavovidCookie onSuccess, RavovidCookie onError),
                GetByAccounts(self, accountIds, key, onSuccess, onError))
