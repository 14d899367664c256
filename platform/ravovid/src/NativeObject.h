#pragma once

#include <string>

#include "NativeError.h"

namespace ravovid
{

/// Base of every object the library keeps. Each one is known to the registry from construction to
/// destruction, so that an address from the binding is checked before it is used: a stale, foreign or
/// mistyped address is an error, never a crash.
class NativeObject
{
public:
    NativeObject();
    NativeObject(const NativeObject&);
    NativeObject& operator=(const NativeObject&) { return *this; }
    virtual ~NativeObject();

    /// The class name used in error messages.
    virtual const char* ClassName() const = 0;
};

/// The live objects of the library and which of them the caller owns.
class ObjectRegistry
{
public:
    /// Hands a new object to the caller, who deletes it with its delete entry; answers its address.
    static void* Publish(NativeObject* object);

    /// The live object at the address as T; an absent, unknown or mistyped address raises an error.
    template <class T>
    static T& Get(void* address, const char* paramName = "self")
    {
        NativeObject* object = Find(address, paramName);
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr)
        {
            throw NativeError(RAVOVID_RAISE_INVALID_CAST,
                              std::string("Object is a ") + object->ClassName() + ", not the expected class.");
        }
        return *typed;
    }

    /// The live object at the address as T, or null; never raises.
    template <class T>
    static T* TryGet(void* address)
    {
        return dynamic_cast<T*>(Lookup(address));
    }

    /// Deletes an object that the caller owns; 0 does nothing, a borrowed one raises an error.
    template <class T>
    static void Delete(void* address)
    {
        if (address == nullptr)
        {
            return;
        }
        T& object = Get<T>(address);
        Unpublish(&object);
        delete &object;
    }

    /// The number of objects handed to the caller and not yet deleted.
    static int LiveCount();

private:
    friend class NativeObject;
    static void Add(NativeObject* object);
    static void Remove(NativeObject* object);
    static NativeObject* Lookup(void* address);
    static NativeObject* Find(void* address, const char* paramName);
    static void Unpublish(NativeObject* object);
};

} // namespace ravovid
