/*
 * Sets the init flag before reporting, so a repeated Init returns without calling back until Reset
 * clears the flag.
 */
#include "meta/TeamManager.h"

#include <typeinfo>

namespace TamselMeta
{

void TeamManager::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    if (onInitDone)
    {
        onInitDone(typeid(TeamManager));
    }
}

} // namespace TamselMeta
