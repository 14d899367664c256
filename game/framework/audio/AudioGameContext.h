#pragma once

#include <string>
#include <string_view>

/// The audio game context of the run ("metagame" on the map, "ingame" in a level) and the one
/// before it, which the audio-session analytics report by. Any folder announces a change; the
/// analytics (game/audio) read it.
class AudioGameContext final
{
public:
    /// previous := current and current := newContext when they differ.
    static void AnnounceGameContextChange(std::string_view newContext);
    static std::string Current();
    static std::string Previous();
    /// The analytics set the previous context once they reported its period.
    static void SetPrevious(std::string_view context);
};
