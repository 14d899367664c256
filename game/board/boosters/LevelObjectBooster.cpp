/*
 * Shows the template's own visuals on start, without calling the base class's OnStart.
 */
#include "board/boosters/LevelObjectBooster.h"

namespace VurOzaCore
{

void LevelObjectBooster::OnStart()
{
    ShowTemplateVisuals();
}

} // namespace VurOzaCore
