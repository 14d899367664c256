#pragma once

namespace engine
{

class Component;
class GameObject;
class Object;
class Scene;

/// A runtime-wide service (physics, rendering, input, tweens, audio) driven by the frame loop.
/// Made by Runtime::GetServer<T>() on first use; a T constructible from Runtime& gets the runtime.
/// Servers are called in the order they were made, and destroyed in reverse after every object.
class EngineServer
{
public:
    virtual ~EngineServer() = default;

    /// Start of the frame: poll devices, window events.
    virtual void OnInput() {}
    /// After each fixed step's FixedUpdate, before the fixed-update waits.
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    /// After the components' Update, before routines resume.
    virtual void OnUpdate() {}
    /// After the components' LateUpdate, before deferred destroys.
    virtual void OnLateUpdate() {}
    /// After destroys and scene loads: draw the frame.
    virtual void OnRender() {}
    /// After the end-of-frame waits.
    virtual void OnEndOfFrame() {}
    /// An object (an asset; by default also a game object or component) is about to be deleted
    /// (its OnDestroy has run; Refs read null).
    virtual void OnObjectDestroyed(Object& /*object*/) {}
    /// A component is about to be deleted; told as OnObjectDestroyed unless overridden, so that a
    /// server that only cares about one kind needs no cast.
    virtual void OnComponentDestroyed(Component& component);
    /// A game object is about to be deleted; told as OnObjectDestroyed unless overridden.
    virtual void OnGameObjectDestroyed(GameObject& object);
    /// A scene finished loading (its builder ran).
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

} // namespace engine
