#include "screens/main_road/MetaManager.h"

#include <typeindex>

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"

void MetaManager::Init(const InitDone& onInitDone)
{
    if (m_isInit)
    {
        return;
    }
    m_isInit = true;
    if (loadMetaLevelListener.ListenEvent() != nullptr)
    {
        loadMetaLevelListener.StartListening(*this);
    }
    if (onInitDone)
    {
        onInitDone(typeid(MetaManager));
    }
}

void MetaManager::Reset()
{
    if (m_isInit && loadMetaLevelListener.ListenEvent() != nullptr)
    {
        loadMetaLevelListener.StopListening();
    }
    m_isInit = false;
}

void MetaManager::LoadMetaLevel()
{
    Vantu::Coroutines::Run(LoadRoutine());
}

engine::Routine MetaManager::LoadRoutine()
{
    if (sceneContainer != nullptr)
    {
        GetRuntime().GetSceneManager().LoadScene(sceneContainer->MetaScene());
    }
    co_await engine::NextFrame();
    Vantu::Debug::Log("TamselMeta level loaded");
}
