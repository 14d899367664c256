/*
 * Compares the audio bundles in the data folder with the event names the code can post.
 * ReadShippedAudio opens each bundle whose name starts with "audio_", collects its events and
 * tries to load every clip they list. The test then builds the full list of names from the code's
 * own tables and looks each one up. A name added in code without matching content therefore fails
 * here, as does a clip that no longer loads.
 */
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroupDescription.h"
#include "framework/assets/AssetBundle.h"
#include "framework/audio/AudioEventNames.h"
#include "framework/audio/GameSpecificAudio.h"
#include "framework/audio/MorvuSongs.h"

namespace
{
namespace fs = std::filesystem;

/// Every event of the shipped audio bundles, with the clips that fail to load.
struct ShippedAudio
{
    // As a set it keeps an event found in two bundles once, so count gives only 0 or 1.
    std::set<std::string> events;
    std::vector<std::string> brokenClips;
    std::uintmax_t bytes = 0;
};

ShippedAudio ReadShippedAudio()
{
    ShippedAudio shipped;
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(GLIMMER_DATA_DIR) / "Bundles"))
    {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        if (file.path().filename().string().rfind("audio_", 0) != 0)
        {
            continue;
        }
        shipped.bytes += file.file_size();
        std::unique_ptr<Vantu::AssetBundle> bundle = Vantu::AssetBundle::LoadFromFile(file.path());
        // EXPECT records the failure and goes on, so one run names every bad bundle; the null case
        // still has to be skipped by hand.
        EXPECT_NE(bundle, nullptr) << file.path();
        if (bundle == nullptr)
        {
            continue;
        }
        const std::optional<engine::AudioGroupDescription> group =
            engine::AudioGroupDescription::Parse(bundle->LoadText("group").value_or(""));
        EXPECT_TRUE(group.has_value()) << file.path();
        // A description that did not parse adds no events. The loop binds to a member of the
        // temporary from value_or, which keeps that temporary alive until the loop ends.
        for (const engine::AudioEventDefinition& event : group.value_or(engine::AudioGroupDescription{}).events)
        {
            shipped.events.insert(event.name);
            for (const std::string& clip : event.clips)
            {
                const std::optional<engine::Bytes> bytes = bundle->LoadAsset(clip);
                if (!bytes || engine::AudioClip::LoadWav(clip, *bytes) == nullptr)
                {
                    shipped.brokenClips.push_back(clip);
                }
            }
        }
    }
    return shipped;
}

TEST(AudioContent, EveryNameTheGamePostsHasAnEventWithClipsThatLoad)
{
    const ShippedAudio shipped = ReadShippedAudio();
    std::vector<std::string> names = AudioWrappers::FixedEventNames();
    const std::vector<std::string>& parameters = AudioWrappers::ParameterEventNames();
    names.insert(names.end(), parameters.begin(), parameters.end());
    for (const std::string& prefix : AudioWrappers::StingerPrefixes())
    {
        // Every prefix is paired with every key, so a new key needs a clip event for each stinger.
        for (const std::string& key : AudioWrappers::MusicKeyTags())
        {
            names.push_back(prefix + key);
        }
    }
    for (const std::string& material : AudioWrappers::GameSpecificAudio::Materials())
    {
        for (const char* suffix : {"_collision", "_destroyed", "_rescued"})
        {
            names.push_back("material/" + material + suffix);
        }
    }
    const std::vector<std::string> music = Vantu::Morvu::AllMusicEventPaths();
    names.insert(names.end(), music.begin(), music.end());
    // 3 * 48 + 2 makes 146 paths; the fixed number catches a table that shrank, which the lookup
    // below would not notice.
    EXPECT_EQ(music.size(), 3u * 48u + 2u);
    for (const std::string& name : names)
    {
        EXPECT_EQ(shipped.events.count(name), 1u) << name;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(shipped.brokenClips.empty()) << shipped.brokenClips.front();
    // The limit is 20 MiB, or 20,971,520 bytes, over the whole bundle files.
    EXPECT_LT(shipped.bytes, 20u * 1024u * 1024u);
}

} // namespace
