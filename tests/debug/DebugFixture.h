#pragma once

#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/KernelFixture.h"

namespace Vantu::test
{

/// A run whose build configuration has the cheat switch on or off.
class DebugFixture : public KernelFixture
{
protected:
    explicit DebugFixture(bool cheats = true)
    {
        BuildConfig::Load(*BuildConfig::GameConfig::Parse(cheats ? R"({"cheats": true})" : R"({"cheats": false})"));
    }
};

} // namespace Vantu::test
