#include "content/Content.h"

#include "content/audio/AudioContent.h"
#include "content/board/BoardContent.h"
#include "content/boot/BootContent.h"
#include "content/flow/FlowContent.h"
#include "content/level/LevelContent.h"
#include "content/meta/MetaContent.h"
#include "content/ui/MainRoadContent.h"
#include "content/ui/UIContent.h"

void RegisterGameContent(engine::Runtime& runtime)
{
    RegisterBootContent(runtime);
    RegisterUIContent(runtime);
    RegisterLevelContent(runtime);
    RegisterBoardContent(runtime);
    RegisterMetaContent(runtime);
    RegisterFlowContent(runtime);
    RegisterAudioContent(runtime);
    RegisterMainRoadContent(runtime);
}
