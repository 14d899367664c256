#pragma once

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine::test
{

using support::LogCapture;
using support::TempFolder;

} // namespace engine::test
