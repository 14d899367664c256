#pragma once

// Reads and checks shared by the social services' records.

#include <string>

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

} // namespace Zelk::RecordText
