#pragma once

#include <filesystem>

namespace glimmer
{

/// Where a bot sweep keeps the user folders it throws away after each run: below a folder of its
/// own in memory-backed storage when the system has one ("/dev/shm"), since no write to them needs
/// to survive a power cut (their saves' flushes to the disk were a quarter of a sweep's time), else
/// below the given folder. The folder in memory is removed with the object.
class ScratchFolder
{
public:
    explicit ScratchFolder(std::filesystem::path fallback);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_owned = false;
};

} // namespace glimmer
