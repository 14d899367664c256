#pragma once

// The text fields and checks of the social records: texts read from the buffer the library made,
// written as NUL-terminated texts, each call followed by the pending-error check.

#include <string>

#include "cloud_sdk/core/NativeEntry.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk::RecordText
{

/// Takes over a text the library answered.
inline std::string Take(char* text)
{
    return RAVOVID::SWIGStringHelper::Take(text);
}

/// Answers the value after raising a pending native error (calls that pass texts or records).
template <class T>
T Checked(T value)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return value;
}

inline std::string Get(const NativeEntry<char*(void*)>& entry, void* self)
{
    return Checked(Take(entry(self)));
}

inline void Set(const NativeEntry<void(void*, const char*)>& entry, void* self, const std::string& value)
{
    entry(self, value.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk::RecordText
