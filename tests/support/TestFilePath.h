#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace support
{

/// A path in the test temp folder named after the running test, so tests run in parallel never share
/// a file.
inline std::string TestFilePath(std::string_view fileName)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() + "." : "";
    return (std::filesystem::path(::testing::TempDir()) / (name + std::string(fileName))).string();
}

} // namespace support
