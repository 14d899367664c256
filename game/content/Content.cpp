#include "content/Content.h"

#include "content/audio/AudioContent.h"
#include "content/board/BoardContent.h"
#include "content/boot/BootContent.h"
#include "content/flow/FlowContent.h"
#include "content/level/LevelContent.h"
#include "content/meta/MetaContent.h"
#include "content/ui/MainRoadContent.h"
#include "content/ui/OfferContent.h"
#include "content/ui/UIContent.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/CanvasScaler.h"

void RegisterGameContent(engine::Runtime& runtime)
{
    // Every screen of the game is laid out on the portrait reference: any other window shape gets
    // bars instead of a stretched or cut-off game.
    runtime.GetServer<engine::RenderServer>().SetLetterbox(engine::CanvasScaler::REFERENCE_RESOLUTION);
    RegisterBootContent(runtime);
    RegisterUIContent(runtime);
    RegisterLevelContent(runtime);
    RegisterBoardContent(runtime);
    RegisterMetaContent(runtime);
    RegisterFlowContent(runtime);
    RegisterAudioContent(runtime);
    RegisterMainRoadContent(runtime);
    RegisterOfferContent(runtime);
}
