/*
 * Gives each object a process-wide id and a shared control block pointing back at it, and clears
 * that pointer on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine
{
namespace
{
std::atomic<int> s_nextInstanceId{1};
}

Object::Object(std::string name)
    : m_instanceId(s_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      m_name(std::move(name)),
      m_control(std::make_shared<detail::ObjectControl>())
{
    m_control->object = this;
}

Object::~Object()
{
    m_control->object = nullptr;
}

} // namespace engine
