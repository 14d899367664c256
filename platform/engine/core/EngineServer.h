#pragma once

namespace engine
{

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
    /// A game object or component is about to be deleted (its OnDestroy has run; Refs read null).
    virtual void OnObjectDestroyed(Object& /*object*/) {}
    /// A scene finished loading (its builder ran).
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

} // namespace engine
