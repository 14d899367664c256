#include "content/flow/FlowExits.h"

#include "engine/core/Runtime.h"
#include "level/flow/CoreManager.h"

void FlowExits::Retry()
{
    if (coreManager != nullptr)
    {
        coreManager->ReloadLastLevel();
    }
}

void FlowExits::EndRun()
{
    GetRuntime().GetApplication().Quit();
}

void FlowExits::Listen()
{
    for (Vantu::GameEventListener& listener : listeners)
    {
        listener.StartListening(*this);
    }
}
