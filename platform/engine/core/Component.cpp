#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine
{
namespace
{
constexpr std::uint8_t Bit(int phase)
{
    return static_cast<std::uint8_t>(1u << phase);
}
} // namespace

Component::Component() = default;

Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return m_gameObject->GetTransform();
}

void Component::LayoutInputChanged() const
{
    GetRuntime().MarkLayoutChanged(GetGameObject());
}

Runtime& Component::GetRuntime() const
{
    return m_gameObject->GetRuntime();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    m_enabled = enabled;
    if (m_gameObject)
    {
        GetRuntime().OnComponentEnabledChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine)
{
    return GetRuntime().GetRoutines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine)
{
    GetRuntime().GetRoutines().Stop(coroutine);
}

void Component::StopAllCoroutines()
{
    GetRuntime().GetRoutines().StopAll(*this);
}

// The base versions only run for components that do not override them: they take the component
// out of that phase, so it costs nothing from the next frame on.
void Component::Update()
{
    m_frameCallbacks &= static_cast<std::uint8_t>(~Bit(0));
}

void Component::LateUpdate()
{
    m_frameCallbacks &= static_cast<std::uint8_t>(~Bit(1));
}

void Component::FixedUpdate()
{
    m_frameCallbacks &= static_cast<std::uint8_t>(~Bit(2));
}

// Like the frame callbacks: a type that does not override these hears them once.
void Component::OnTransformParentChanged()
{
    m_hearsParentChanged = false;
}

void Component::OnTransformChildrenChanged()
{
    m_hearsChildrenChanged = false;
}

} // namespace engine
