#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Zelk
{

/// The native cloud library, opened once from the game's own folder: the folder of the running
/// executable, else the folder the build put it in. No path from outside input is ever used.
class NativeLibrary
{
public:
    /// Answers an entry's address by name, or null when there is none.
    using Lookup = std::function<void*(const char* name)>;

    /// The library, opened at the first call; a library that cannot be opened is logged once and
    /// then lacks every entry.
    static NativeLibrary& Instance();

    /// The entry's address, or null when the library lacks it.
    void* Find(const char* name);
    /// The entry's address straight from the opened library, bypassing a replaced lookup.
    void* FindInLibrary(const char* name) const;
    /// Replaces how entries are looked up (an empty lookup restores the library's own) and makes
    /// every entry resolve again at its next call. Meant for tests of missing entries.
    void SetLookup(Lookup lookup);
    /// Changes whenever cached entry addresses become stale.
    std::uint64_t Generation() const { return m_generation.load(std::memory_order_acquire); }
    /// The path the library was opened from, empty when it could not be opened.
    const std::string& Path() const { return m_path; }

private:
    NativeLibrary();

    void* m_handle = nullptr;
    std::string m_path;
    std::mutex m_lookupLock;
    Lookup m_lookup;
    std::atomic<std::uint64_t> m_generation{1};
};

} // namespace Zelk
