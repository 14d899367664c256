/*
 * Tracks every live NativeObject by address in one table behind a mutex. Constructors add an
 * object and destructors remove it, so an address can be checked before it is used as a pointer.
 * Publishing marks an object as handed to the caller; only marked objects are counted and may be
 * unpublished.
 */
#include "NativeObject.h"

#include <mutex>
#include <unordered_map>

namespace ravovid
{
namespace
{
struct Registry
{
    std::mutex mutex;
    std::unordered_map<const void*, std::pair<NativeObject*, bool>> objects; // address: object, published
    int published = 0;
};

Registry& TheRegistry()
{
    // Built on first use, so it is ready for static objects in other files and is destroyed after
    // them.
    static Registry registry;
    return registry;
}
} // namespace

NativeObject::NativeObject()
{
    ObjectRegistry::Add(this);
}

// Ignores its source: the copy registers under its own address and starts unpublished.
NativeObject::NativeObject(const NativeObject&) : NativeObject() {}

NativeObject::~NativeObject()
{
    ObjectRegistry::Remove(this);
}

void ObjectRegistry::Add(NativeObject* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.objects[object] = {object, false};
}

void ObjectRegistry::Remove(NativeObject* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.objects.find(object);
    if (found != registry.objects.end())
    {
        // Keeps the count right when an object is destroyed while still published.
        registry.published -= found->second.second ? 1 : 0;
        registry.objects.erase(found);
    }
}

void* ObjectRegistry::Publish(NativeObject* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto& entry = registry.objects.at(object);
    // Publishing twice counts once.
    if (!entry.second)
    {
        entry.second = true;
        ++registry.published;
    }
    return object;
}

NativeObject* ObjectRegistry::Lookup(void* address)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.objects.find(address);
    return found == registry.objects.end() ? nullptr : found->second.first;
}

NativeObject* ObjectRegistry::Find(void* address, const char* paramName)
{
    if (address == nullptr)
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT_NULL, "Object argument is null.", paramName);
    }
    NativeObject* object = Lookup(address);
    // An unknown address is never dereferenced, merely looked up.
    if (object == nullptr)
    {
        throw NativeError(RAVOVID_RAISE_NULL_REFERENCE, "Address does not name a live object.");
    }
    return object;
}

void ObjectRegistry::Unpublish(NativeObject* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto& entry = registry.objects.at(object);
    // Unpublished objects, such as parts of a record, belong to the library.
    if (!entry.second)
    {
        throw NativeError(RAVOVID_RAISE_INVALID_OPERATION,
                          std::string("The ") + object->ClassName() + " is held by the library and cannot be deleted.");
    }
    entry.second = false;
    --registry.published;
}

int ObjectRegistry::LiveCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.published;
}

} // namespace ravovid
