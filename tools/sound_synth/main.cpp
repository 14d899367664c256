#include <cstdio>

#include "SoundSynth.h"

// sound_synth <bundle source folder> <resources folder>: writes the audio bundles into the first
// folder and lists them in its bundles.json, for the bundle builder that runs next, and the start
// logo's sound into the second.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs("usage: sound_synth <bundle source folder> <resources folder>\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const auto bundles = glimmer::sound::WriteAudioBundles(folder);
    if (bundles.empty() || !glimmer::sound::AddToBundleList(folder / "bundles.json", bundles))
    {
        std::fputs("sound_synth: could not write the audio bundles\n", stderr);
        return 1;
    }
    if (!glimmer::sound::WriteStartLogo(argv[2]))
    {
        std::fputs("sound_synth: could not write the start logo's sound\n", stderr);
        return 1;
    }
    return 0;
}
