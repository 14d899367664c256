/*
 * Keeps templates by name, each in its own allocation so that references handed out outlast later
 * registrations.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"

namespace engine
{

const Template& TemplateRegistry::Register(Template entry)
{
    auto it = m_templates.find(entry.name);
    if (it != m_templates.end())
    {
        Log::Error("Template '" + entry.name + "' is registered already; keeping the first");
        return *it->second;
    }
    // Copied first because the order in which emplace's arguments are evaluated is unspecified,
    // and entry is moved from there.
    std::string name = entry.name;
    return *m_templates.emplace(std::move(name), std::make_unique<Template>(std::move(entry))).first->second;
}

const Template* TemplateRegistry::Find(std::string_view name) const
{
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second.get();
}

} // namespace engine
