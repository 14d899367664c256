/*
 * Keeps the process-wide state behind the C boundary: the binding's raisers and string entry, the
 * scripted failures and the call counts. Guard takes the library lock, then calls Enter, which
 * counts the call and hands back a scripted failure, and later calls Raise once the library lock
 * is released. The state has its own mutex, taken briefly inside the library lock and never held
 * while binding code runs.
 */
#include "Boundary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ravovid
{
namespace
{
/// Lets the call counts be found by the entry's name without making a string of it.
struct NameHash
{
    using is_transparent = void;
    // Stored strings and looked-up views are both hashed as views, so equal text lands in the same
    // bucket.
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct BoundaryState
{
    std::mutex mutex;
    std::array<RavovidRaiser, RAVOVID_MESSAGE_RAISER_COUNT> raisers{};
    // Indexed from zero, so a kind equal to RAVOVID_MESSAGE_RAISER_COUNT uses element 0.
    std::array<RavovidArgumentRaiser, RAVOVID_RAISER_COUNT - RAVOVID_MESSAGE_RAISER_COUNT> argumentRaisers{};
    // Atomic because it is set and read without the mutex.
    std::atomic<RavovidStringCreator> stringCreator{nullptr};
    std::map<std::string, std::vector<Boundary::Failure>, std::less<>> failures;
    // Counted at every entry, so hashed rather than ordered; entries name themselves with their own
    // static text, so its address finds the count without hashing the name again.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> callCounts;
    // Points at the counts inside callCounts. Rehashing an unordered_map leaves its elements in
    // place, so the pointers hold until callCounts is cleared, and both maps must be cleared
    // together.
    std::unordered_map<const char*, int*> countsByAddress;
};

BoundaryState& State()
{
    static BoundaryState state;
    return state;
}
} // namespace

void Boundary::RegisterRaisers(const RavovidRaiser* raisers)
{
    BoundaryState& state = State();
    std::lock_guard lock(state.mutex);
    // The table is copied, so the caller may drop its array afterwards. It must hold the full
    // number of elements; a null one makes Raise fall back to standard error.
    std::copy(raisers, raisers + RAVOVID_MESSAGE_RAISER_COUNT, state.raisers.begin());
}

void Boundary::RegisterArgumentRaisers(const RavovidArgumentRaiser* raisers)
{
    BoundaryState& state = State();
    std::lock_guard lock(state.mutex);
    std::copy(raisers, raisers + state.argumentRaisers.size(), state.argumentRaisers.begin());
}

void Boundary::RegisterStringCreator(RavovidStringCreator creator)
{
    State().stringCreator = creator;
}

void Boundary::Raise(RavovidRaiserKind kind, const char* message, const char* paramName)
{
    BoundaryState& state = State();
    RavovidRaiser raiser = nullptr;
    RavovidArgumentRaiser argumentRaiser = nullptr;
    {
        std::lock_guard lock(state.mutex);
        if (kind >= 0 && kind < RAVOVID_MESSAGE_RAISER_COUNT)
        {
            raiser = state.raisers[static_cast<std::size_t>(kind)];
        }
        else if (kind >= RAVOVID_MESSAGE_RAISER_COUNT && kind < RAVOVID_RAISER_COUNT)
        {
            argumentRaiser = state.argumentRaisers[static_cast<std::size_t>(kind - RAVOVID_MESSAGE_RAISER_COUNT)];
        }
    }
    // The raiser runs outside the lock: it is the binding's code.
    if (raiser != nullptr)
    {
        raiser(message);
    }
    else if (argumentRaiser != nullptr)
    {
        argumentRaiser(message, paramName);
    }
    else
    {
        std::fprintf(stderr, "ravovid: error of kind %d without a registered raiser: %s\n", static_cast<int>(kind),
                     message);
    }
}

char* Boundary::MakeText(std::string_view text)
{
    RavovidStringCreator creator = State().stringCreator;
    if (creator == nullptr)
    {
        std::fprintf(stderr, "ravovid: no string-creation entry registered; text result dropped\n");
        return nullptr;
    }
    // A view need not end in a null character, while the creator takes a C string.
    const std::string copy(text);
    return creator(copy.c_str());
}

std::string Boundary::TakeText(char* buffer)
{
    if (buffer == nullptr)
    {
        return {};
    }
    std::string text(buffer);
    // The binding's string-creation entry makes its buffers with new[].
    delete[] buffer;
    return text;
}

std::optional<Boundary::Failure> Boundary::Enter(const char* entry)
{
    BoundaryState& state = State();
    std::lock_guard lock(state.mutex);
    // A new address inserts a null pointer here, filled in just below through the reference. Two
    // addresses with the same text end up sharing one count. The text at an address must never
    // change, or calls would be counted under the old name.
    int*& count = state.countsByAddress[entry];
    if (count == nullptr)
    {
        count = &state.callCounts.try_emplace(std::string(entry), 0).first->second;
    }
    ++*count;
    if (state.failures.empty())
    {
        return std::nullopt;
    }
    auto found = state.failures.find(std::string_view(entry));
    if (found == state.failures.end())
    {
        return std::nullopt;
    }
    // Failures are used up in the order they were scripted: with two for an entry, the first call
    // takes one, the second the other, the third none. The key goes with its last failure, so
    // front() always has an element.
    Failure failure = std::move(found->second.front());
    found->second.erase(found->second.begin());
    if (found->second.empty())
    {
        state.failures.erase(found);
    }
    return failure;
}

void Boundary::ScriptFailure(const char* entry, Failure failure)
{
    BoundaryState& state = State();
    std::lock_guard lock(state.mutex);
    state.failures[entry].push_back(std::move(failure));
}

int Boundary::CallCount(const char* entry)
{
    BoundaryState& state = State();
    std::lock_guard lock(state.mutex);
    // Looks up by text, so the caller's string need not be the entry's own; an entry not yet
    // called gives 0.
    auto found = state.callCounts.find(std::string_view(entry));
    return found == state.callCounts.end() ? 0 : found->second;
}

std::unique_lock<std::recursive_mutex> Boundary::HoldLibrary()
{
    static std::recursive_mutex library;
    return std::unique_lock(library);
}

void Boundary::Reset()
{
    BoundaryState& state = State();
    std::lock_guard lock(state.mutex);
    // The raisers and the string entry stay registered.
    state.failures.clear();
    state.callCounts.clear();
    state.countsByAddress.clear();
}

} // namespace ravovid
