#include <utility>

#include "board/objects/DynamicPlatform.h"
#include "board/objects/Lock.h"
#include "board/objects/Portal.h"
#include "board/objects/RescueArea.h"
#include "framework/audio/AudioGameContext.h"
#include "framework/audio/MorvuAudio.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{
namespace
{
template <class Kind>
double CountBelow(const engine::GameObject& root)
{
    return static_cast<double>(root.GetComponentsInChildren<Kind>().size());
}
} // namespace

void VurOzaLevel::SetUpAudio()
{
    using Type = MorvuAudio::GameEventType;
    AudioGameContext::AnnounceGameContextChange("ingame");
    const engine::GameObject& root = GetGameObject();
    const double locks = CountBelow<Lock>(root);
    // Paint balls and systems, nested destroyables, glass panes, jellies and mud have no board
    // objects of their own: their counts are 0.
    const std::pair<Type, double> contents[] = {
        {Type::LEVELCONTENT_PaintBall, 0.0},
        {Type::LEVELCONTENT_PaintSystem, 0.0},
        {Type::LEVELCONTENT_NestedDestroyable, 0.0},
        {Type::LEVELCONTENT_GlassPane, 0.0},
        {Type::LEVELCONTENT_Jelly, 0.0},
        {Type::LEVELCONTENT_Mud, 0.0},
        {Type::LEVELCONTENT_DynamicPlatform, CountBelow<DynamicPlatform>(root)},
        {Type::LEVELCONTENT_Portal, CountBelow<Portal>(root)},
        {Type::LEVELCONTENT_RescueArea, CountBelow<RescueArea>(root)},
        {Type::LEVELCONTENT_Lock, locks},
    };
    MorvuAudio::Announce(Type::LEVELCONTENT_RESET, 0.0);
    for (const auto& [type, count] : contents)
    {
        MorvuAudio::Announce(type, count);
    }
    MorvuAudio::Announce(Type::LEVEL_STARTED, locks);
}

} // namespace VurOzaCore
