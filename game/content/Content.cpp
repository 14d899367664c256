#include "content/Content.h"

#if GLIMMER_CONTENT_BOOT
#include "content/boot/BootContent.h"
#endif
#if GLIMMER_CONTENT_UI
#include "content/ui/UiContent.h"
#endif
#if GLIMMER_CONTENT_LEVEL
#include "content/level/LevelContent.h"
#endif
#if GLIMMER_CONTENT_BOARD
#include "content/board/BoardContent.h"
#endif

void RegisterGameContent([[maybe_unused]] engine::Runtime& runtime)
{
#if GLIMMER_CONTENT_BOOT
    RegisterBootContent(runtime);
#endif
#if GLIMMER_CONTENT_UI
    RegisterUiContent(runtime);
#endif
#if GLIMMER_CONTENT_LEVEL
    RegisterLevelContent(runtime);
#endif
#if GLIMMER_CONTENT_BOARD
    RegisterBoardContent(runtime);
#endif
}
