/*
 * Tells the music system what the level holds as it starts. One pass counts components of each
 * kind below the level root, then the announcements go out in a fixed order: the context change, a
 * content reset, one count per kind and the level start. The counts are a snapshot, so objects
 * spawned later do not alter them.
 */
#include <utility>

#include "board/objects/DynamicPlatform.h"
#include "board/objects/GlassPane.h"
#include "board/objects/Jelly.h"
#include "board/objects/Lock.h"
#include "board/objects/NestedDestroyable.h"
#include "board/objects/PaintBall.h"
#include "board/objects/PaintObject.h"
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
    // Kept in a local because it is sent twice: with 3 locks, both LEVELCONTENT_Lock and the
    // closing LEVEL_STARTED carry 3.
    const double locks = CountBelow<Lock>(root);
    // The placed objects as they stand at the start; the music's layers follow what the level holds.
    const std::pair<Type, double> contents[] = {
        {Type::LEVELCONTENT_PaintBall, CountBelow<PaintBall>(root)},
        {Type::LEVELCONTENT_PaintSystem, CountBelow<PaintObject>(root)},
        {Type::LEVELCONTENT_NestedDestroyable, CountBelow<NestedDestroyable>(root)},
        {Type::LEVELCONTENT_GlassPane, CountBelow<GlassPane>(root)},
        {Type::LEVELCONTENT_Jelly, CountBelow<Jelly>(root)},
        {Type::LEVELCONTENT_Mud, CountBelow<Mud>(root)},
        {Type::LEVELCONTENT_DynamicPlatform, CountBelow<DynamicPlatform>(root)},
        {Type::LEVELCONTENT_Portal, CountBelow<Portal>(root)},
        {Type::LEVELCONTENT_RescueArea, CountBelow<RescueArea>(root)},
        {Type::LEVELCONTENT_Lock, locks},
    };
    MorvuAudio::Announce(Type::LEVELCONTENT_RESET, 0.0);
    // Kinds the level lacks are announced too, with 0.
    for (const auto& [type, count] : contents)
    {
        MorvuAudio::Announce(type, count);
    }
    MorvuAudio::Announce(Type::LEVEL_STARTED, locks);
}

} // namespace VurOzaCore
