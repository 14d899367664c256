#pragma once

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/kernel/SingletonScope.h"
#include "framework/kernel/TypeName.h"

namespace Vantu
{

/// A component type with one lazily created instance per run, reached through Instance(). Scope
/// decides what happens to a new instance: SingletonScopeGame keeps it across scene loads and
/// closes the type for the rest of the run once the instance is destroyed other than through
/// DestroySingleton (so late callers at shutdown get null instead of a fresh object).
template <typename T, typename Scope>
class SingletonMonoBehaviour : public MonoBehaviour
{
    static_assert(std::is_base_of_v<SingletonScope, Scope>, "Scope must be a SingletonScope");

public:
    /// The instance: the one in the loaded scenes, else a copy of the template named after T, else a
    /// new object named after T with a T added. Null once the type is closed. Throws
    /// std::logic_error without a running game, with several instances in the scenes, or when the
    /// template has no T.
    static T* Instance()
    {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr)
        {
            throw std::logic_error("Singleton instance mustn't be created when not running the game.");
        }
        SingletonRegistry& registry = SingletonRegistry::Of(*runtime);
        if (T* existing = registry.Find<T>())
        {
            return existing;
        }
        if (registry.Get<T>().applicationIsQuitting)
        {
            return nullptr;
        }

        std::vector<T*> found = runtime->template FindObjectsOfType<T>();
        // An instance whose destruction is pending (DestroySingleton) no longer counts.
        std::erase_if(found, [runtime](T* candidate) {
            return runtime->IsDestroyPending(*candidate) || runtime->IsDestroyPending(candidate->GetGameObject());
        });
        if (found.size() > 1)
        {
            throw std::logic_error("Detected multiple instances of singleton type " + TypeName::FullName<T>());
        }
        if (found.size() == 1)
        {
            registry.Register<T>(found.front());
            return found.front();
        }

        const std::string name = TypeName::Name<T>();
        T* instance = nullptr;
        if (const engine::Template* source = runtime->GetTemplates().Find(name))
        {
            engine::GameObject& copy = runtime->Instantiate(*source);
            copy.SetName(name);
            instance = copy.GetComponent<T>();
            if (instance == nullptr)
            {
                runtime->Destroy(&copy);
                throw std::logic_error(
                    fmt::format("There doesn't seem to be a {0} component on the {0} prefab.", name));
            }
        }
        else
        {
            instance = &GetSingletonContainerObject().template AddComponent<T>();
        }
        registry.Register<T>(instance);
        Scope scope;
        scope.OnAwake(*instance);
        return instance;
    }

    /// Whether an instance exists; never creates one.
    static bool HasInstance()
    {
        engine::Runtime* runtime = engine::Runtime::Current();
        return runtime != nullptr && SingletonRegistry::Of(*runtime).Find<T>() != nullptr;
    }

    /// Destroys the instance's object (at the end of the frame) as a wanted teardown and forgets
    /// it; the type stays open, so the next Instance() makes a new one.
    static void DestroySingleton()
    {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr)
        {
            return;
        }
        SingletonRegistry& registry = SingletonRegistry::Of(*runtime);
        if (T* instance = registry.Find<T>())
        {
            registry.Get<T>().isBeingManuallyDestroyed = true;
            runtime->Destroy(&instance->GetGameObject());
            registry.Forget<T>();
        }
    }

    /// Forces creation; logs an error when no instance can be had.
    static void PreWarm()
    {
        if (Instance() == nullptr)
        {
            Debug::LogError("PreWarm failed: " + TypeName::FullName<T>());
        }
    }

    /// A new empty root object named after T. Throws std::logic_error without a running game.
    static engine::GameObject& GetSingletonContainerObject()
    {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr)
        {
            throw std::logic_error("Singleton instance mustn't be created when not running the game.");
        }
        return runtime->CreateGameObject(TypeName::Name<T>());
    }

protected:
    /// Replaces the base step: stays in the frame loop's lists (the next pass drops it). A
    /// game-scope instance destroyed other than through DestroySingleton closes the type.
    void OnDestroy() override
    {
        SingletonRegistry::State& state = SingletonRegistry::Of(GetRuntime()).template Get<T>();
        Scope scope;
        if (!state.isBeingManuallyDestroyed && scope.IsGameScope())
        {
            state.applicationIsQuitting = true;
            Debug::Log("Singleton destroyed: " + TypeName::Name<T>());
            OnShutdown();
        }
        state.isBeingManuallyDestroyed = false;
    }

    /// Called when a game-scope instance is destroyed at application end.
    virtual void OnShutdown() {}
};

} // namespace Vantu
