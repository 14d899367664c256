#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{

class GameObject;
class Runtime;
class Transform;

/// A named object builder (the engine's prefab): builds a tree under parent (null: a root of the
/// active scene), wires its internal references and answers the root.
struct Template
{
    std::string name;
    std::function<GameObject&(Runtime& runtime, Transform* parent)> build;
};

/// Templates by name; entries stay at the same address for the whole run.
class TemplateRegistry
{
public:
    /// Registers a template; a name already taken is refused with an error and the first one kept.
    const Template& Register(Template entry);
    /// The template of that name, or null.
    const Template* Find(std::string_view name) const;
    std::size_t Count() const { return m_templates.size(); }

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> m_templates;
};

} // namespace engine
