/*
 * Opens the native library from the first candidate folder where that succeeds, then answers entry
 * names with addresses. A replaced lookup takes precedence over the opened library.
 */
#include "cloud_sdk/core/NativeLibrary.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace Zelk
{
namespace
{
// The executable's folder comes first; if its link cannot be read, only the build folder is tried.
std::vector<std::filesystem::path> CandidateFolders()
{
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
    {
        folders.push_back(executable.parent_path());
    }
    folders.emplace_back(RAVOVID_LIBRARY_DIR);
    return folders;
}
} // namespace

NativeLibrary& NativeLibrary::Instance()
{
    static NativeLibrary library;
    return library;
}

NativeLibrary::NativeLibrary()
{
    std::string failures;
    for (const std::filesystem::path& folder : CandidateFolders())
    {
        const std::filesystem::path candidate = folder / RAVOVID_LIBRARY_NAME;
        std::error_code error;
        // A missing file adds nothing to the failures, so a final error without reasons means
        // neither folder held one.
        if (!std::filesystem::is_regular_file(candidate, error))
        {
            continue;
        }
        // RTLD_NOW makes unresolved functions fail here, where the next folder can still be tried,
        // instead of at a later call.
        m_handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle != nullptr)
        {
            m_path = candidate.string();
            engine::Log::Info("[RAVOVID] Opened native library " + m_path);
            return;
        }
        const char* reason = dlerror();
        failures += " " + candidate.string() + ": " + (reason != nullptr ? reason : "unknown error") + ";";
    }
    engine::Log::Error(std::string("[RAVOVID] Cannot open native library ") + RAVOVID_LIBRARY_NAME +
                       "; every cloud call will fail." + failures);
}

void* NativeLibrary::Find(const char* name)
{
    // The lookup is copied under the lock but called outside it, so it may itself call Find or
    // SetLookup without deadlock.
    Lookup lookup;
    {
        std::lock_guard lock(m_lookupLock);
        lookup = m_lookup;
    }
    return lookup ? lookup(name) : FindInLibrary(name);
}

void* NativeLibrary::FindInLibrary(const char* name) const
{
    return m_handle == nullptr ? nullptr : dlsym(m_handle, name);
}

void NativeLibrary::SetLookup(Lookup lookup)
{
    {
        std::lock_guard lock(m_lookupLock);
        m_lookup = std::move(lookup);
    }
    // Raised only after the swap; otherwise an address from the old lookup could be cached as
    // current.
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace Zelk
