/*
 * Decides where the player goes when a level ends or the splash asks for something: the last level
 * again, the saga level, the map, or out of the application. With quitAfterLevel set, the end of a
 * run quits and the splash's requests are ignored.
 */
#include "content/flow/FlowExits.h"

#include "engine/core/Runtime.h"
#include "flow/CoreManager.h"

void FlowExits::Retry()
{
    if (coreManager != nullptr)
    {
        coreManager->ReloadLastLevel();
    }
}

void FlowExits::EndRun()
{
    // Without a channel to the map there is nowhere to return to, so the run ends the application
    // too.
    if (quitAfterLevel || loadMetaLevelEvent == nullptr)
    {
        GetRuntime().GetApplication().Quit();
        return;
    }
    loadMetaLevelEvent->Raise(this);
}

void FlowExits::PlaySagaLevel()
{
    if (!quitAfterLevel && coreManager != nullptr)
    {
        coreManager->LoadSagaLevel();
    }
}

void FlowExits::ShowMap()
{
    if (!quitAfterLevel && loadMetaLevelEvent != nullptr)
    {
        loadMetaLevelEvent->Raise(this);
    }
}

void FlowExits::Listen()
{
    for (Vantu::GameEventListener& listener : listeners)
    {
        listener.StartListening(*this);
    }
}
