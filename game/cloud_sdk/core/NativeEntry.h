#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace Zelk
{

/// The resolved address of one entry and the library generation it was resolved in.
struct NativeEntryCache
{
    std::atomic<void*> address{nullptr};
    std::atomic<std::uint64_t> generation{0};
};

/// The entry's address: the cached one, else looked up by name (running the module set-up first).
/// A missing entry raises NotSupportedException and is looked up again at the next call.
void* ResolveNativeEntry(const char* name, NativeEntryCache& cache);

template <class Signature>
class NativeEntry;

/// One native entry, called like the C function it names; resolved by name at its first call.
template <class Result, class... Args>
class NativeEntry<Result(Args...)>
{
public:
    using Function = Result (*)(Args...);

    constexpr explicit NativeEntry(const char* name) : m_name(name) {}
    NativeEntry(const NativeEntry&) = delete;
    NativeEntry& operator=(const NativeEntry&) = delete;

    /// Calls the entry; raises NotSupportedException when the library lacks it.
    Result operator()(Args... args) const { return Resolve()(args...); }
    /// The entry's C name.
    const char* Name() const { return m_name; }
    /// The entry as a function pointer; raises NotSupportedException when the library lacks it.
    Function Resolve() const
    {
        void* address = ResolveNativeEntry(m_name, m_cache);
        Function function;
        std::memcpy(&function, &address, sizeof function);
        return function;
    }

private:
    const char* m_name;
    mutable NativeEntryCache m_cache;
};

} // namespace Zelk
