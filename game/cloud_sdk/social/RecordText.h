#pragma once

// The text fields of the social records: read from the buffer the library made, written as
// NUL-terminated texts, each followed by the pending-error check.

#include "cloud_sdk/core/NativeEntry.h"
#include "cloud_sdk/core/RAVOVID.h"

#include <string>

namespace Zelk::RecordText
{

inline std::string Get(const NativeEntry<char*(void*)>& entry, void* self)
{
    std::string text = RAVOVID::SWIGStringHelper::Take(entry(self));
    RAVOVID::SWIGPendingException::RaisePending();
    return text;
}

inline void Set(const NativeEntry<void(void*, const char*)>& entry, void* self, const std::string& value)
{
    entry(self, value.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk::RecordText
