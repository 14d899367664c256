/*
 * Picks the folder once in the constructor and remembers in m_owned whether the destructor may
 * delete it, so the fallback is never removed.
 */
#include "ScratchFolder.h"

#include <fmt/format.h>
#include <unistd.h>

namespace glimmer
{
namespace
{
constexpr const char* MEMORY_FOLDER = "/dev/shm";
} // namespace

ScratchFolder::ScratchFolder(std::filesystem::path fallback) : m_path(std::move(fallback))
{
    const std::filesystem::path own = std::filesystem::path(MEMORY_FOLDER) / fmt::format("glimmerpop-{}", ::getpid());
    std::error_code error;
    // create_directory answers false for a folder that already exists, so one left by an earlier
    // process with the same id is neither used nor deleted later.
    if (::access(MEMORY_FOLDER, W_OK) == 0 && std::filesystem::create_directory(own, error) && !error)
    {
        m_path = own;
        m_owned = true;
    }
}

ScratchFolder::~ScratchFolder()
{
    if (m_owned)
    {
        // Keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

} // namespace glimmer
