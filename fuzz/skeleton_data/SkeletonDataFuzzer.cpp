// Reads arbitrary text as a skeleton document; whatever is accepted must pose and play without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/SkeletonPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto skeleton = engine::SkeletonData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!skeleton)
    {
        return 0;
    }
    engine::SkeletonPlayer player;
    player.SetData(skeleton);
    for (const engine::SkeletonAnimationData& animation : skeleton->GetAnimations())
    {
        player.GetState().SetAnimation(0, animation.name, true);
        player.Advance(0.0f);
        player.Advance(animation.duration * 2.5f + 0.1f);
    }
    for (const engine::SkeletonSkinData& skin : skeleton->GetSkins())
    {
        player.GetSkeleton().SetSkin(skin.name);
    }
    return 0;
}
