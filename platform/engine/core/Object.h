#pragma once

#include <memory>
#include <string>

namespace engine
{

class Object;

namespace detail
{
/// Shared between an object and its Refs; `object` is cleared when destruction takes effect.
struct ObjectControl
{
    Object* object = nullptr;
};
} // namespace detail

/// Base of everything the engine owns and names: game objects, components, assets.
/// Not copyable; identity is the instance id.
class Object
{
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A unique id, never reused within the process.
    int GetInstanceID() const { return m_instanceId; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// False once destruction has taken effect (the object may still be in its final teardown).
    bool IsAlive() const { return m_control->object != nullptr; }

    /// The block Refs share; engine-internal.
    const std::shared_ptr<detail::ObjectControl>& GetControl() const { return m_control; }

protected:
    /// Makes every Ref to this object read null; called by the engine when destruction takes effect.
    void MarkDestroyed() { m_control->object = nullptr; }

private:
    friend class Runtime;

    int m_instanceId;
    std::string m_name;
    std::shared_ptr<detail::ObjectControl> m_control;
};

} // namespace engine
