#pragma once

// Reads of the commerce records' fields: texts taken from the buffers the library made, and the
// native maps a record keeps, copied out into ordinary maps.

#include <map>
#include <optional>
#include <string>

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/NativeEntry.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk::RecordAccess
{

/// The text the entry answers for the native record.
inline std::string Text(const NativeEntry<char*(void*)>& entry, void* self)
{
    return RAVOVID::SWIGStringHelper::Take(entry(self));
}

/// The same, then raises a pending native error (the text properties that check for one).
inline std::string CheckedText(const NativeEntry<char*(void*)>& entry, void* self)
{
    std::string text = Text(entry, self);
    RAVOVID::SWIGPendingException::RaisePending();
    return text;
}

/// A copy of the native map the entry answers, which the record keeps (borrowed).
template <class Map>
auto MapCopy(const NativeEntry<void*(void*)>& entry, void* self)
{
    const Map borrowed(entry(self), false);
    return SwigTypeExtensions::ToDictionary(borrowed);
}

/// A borrowed proxy of the part the entry answers; absent when the native value is 0.
template <class Record>
std::optional<Record> Part(const NativeEntry<void*(void*)>& entry, void* self)
{
    void* part = entry(self);
    if (part == nullptr)
    {
        return std::nullopt;
    }
    return std::optional<Record>(std::in_place, part, false);
}

/// A new list of owned copies of the native list the entry answers, which the record keeps.
template <class List>
auto ListCopy(const NativeEntry<void*(void*)>& entry, void* self)
{
    const List borrowed(entry(self), false);
    return SwigTypeExtensions::ToList(borrowed);
}

} // namespace Zelk::RecordAccess
