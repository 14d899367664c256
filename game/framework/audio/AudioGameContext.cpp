/*
 * Keeps a run's current and previous audio context in one record that each method looks up afresh.
 * When the lookup gives null, reads answer "metagame" and writes do nothing.
 */
#include "framework/audio/AudioGameContext.h"

#include "framework/kernel/SingletonRegistry.h"

namespace
{
struct Contexts
{
    std::string current = "metagame";
    std::string previous = "metagame";
};

Contexts* RunContexts()
{
    return Vantu::SingletonRegistry::CurrentValue<Contexts>();
}
} // namespace

void AudioGameContext::AnnounceGameContextChange(std::string_view newContext)
{
    if (Contexts* contexts = RunContexts(); contexts != nullptr && contexts->current != newContext)
    {
        // The old value must be saved before it is overwritten. Announcing "ingame" twice changes
        // only once, so previous stays "metagame".
        contexts->previous = contexts->current;
        contexts->current = std::string(newContext);
    }
}

std::string AudioGameContext::Current()
{
    const Contexts* contexts = RunContexts();
    return contexts != nullptr ? contexts->current : "metagame";
}

std::string AudioGameContext::Previous()
{
    const Contexts* contexts = RunContexts();
    return contexts != nullptr ? contexts->previous : "metagame";
}

void AudioGameContext::SetPrevious(std::string_view context)
{
    if (Contexts* contexts = RunContexts())
    {
        contexts->previous = std::string(context);
    }
}
