#pragma once

#include <filesystem>

#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/TestControl.h"

namespace support
{

/// Points the backend stand-in at an app folder and a state folder for the life of the object, as
/// the game's harness does for a run ("ravovid" in the user folder); afterwards its state is in
/// memory again.
class StandInFolders
{
public:
    StandInFolders(const std::filesystem::path& appFolder, const std::filesystem::path& userFolder)
    {
        Zelk::RAVOVID::SetUp();
        Zelk::TestNative::ravovid_test_SetFolders(appFolder.c_str(), (userFolder / "ravovid").c_str());
    }
    ~StandInFolders() { Zelk::TestNative::ravovid_test_SetFolders("", ""); }
    StandInFolders(const StandInFolders&) = delete;
    StandInFolders& operator=(const StandInFolders&) = delete;
};

} // namespace support
