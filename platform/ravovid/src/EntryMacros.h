#pragma once

#include <optional>

#include "Boundary.h"
#include "NativeObject.h"

// One entry whose whole body is the call, run under the boundary guard.
#define RAVOVID_FORWARD(Result, Entry, Params, Call)                                                                   \
    Result Entry Params                                                                                                \
    {                                                                                                                  \
        return Guard(__func__, [&] { return Call; });                                                                  \
    }

// A text field of a record, read through the accessor that finds the record.
#define RAVOVID_TEXT_FIELD(Entry, Record, field)                                                                       \
    RAVOVID_FORWARD(char*, Entry, (void* self), Boundary::MakeText(Record(self).field))

namespace ravovid
{

template <class T>
T& Get(void* self)
{
    return ObjectRegistry::Get<T>(self);
}

/// A new owned copy of the record at the address.
template <class T>
void* Copy(void* other)
{
    return ObjectRegistry::Publish(new T(ObjectRegistry::Get<T>(other, "other")));
}

/// A new owned record of its empty form.
template <class T>
void* NewEmpty()
{
    return ObjectRegistry::Publish(new T());
}

/// The address of a part the record keeps (borrowed by the caller), 0 for an absent part.
template <class T>
void* PartOf(T& part)
{
    return static_cast<NativeObject*>(&part);
}
template <class T>
void* PartOf(std::optional<T>& part)
{
    return part ? static_cast<NativeObject*>(&*part) : nullptr;
}

} // namespace ravovid
