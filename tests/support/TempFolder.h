#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace support
{

/// A fresh empty folder under the system temp folder for one test, removed with everything in it
/// afterwards; raises std::runtime_error when the folder cannot be made.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmer-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("cannot make a temp folder from " + pattern);
        }
        m_path = pattern;
    }
    // A folder that cannot be removed is left behind rather than ending the test run.
    ~TempFolder()
    {
        std::error_code code;
        std::filesystem::remove_all(m_path, code);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace support
