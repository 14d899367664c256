#pragma once

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace iotest
{

using support::LogCapture;
using support::TempFolder;

} // namespace iotest
