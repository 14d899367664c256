#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/views/ContentTag.h"
#include "framework/ui/views/Hashtable.h"

namespace Vantu::UI
{

/// A piece of UI whose values come from one content table: each entry goes to every content tag
/// below the view that carries the entry's key. Tags are collected once at creation.
class UIView : public MonoBehaviour
{
public:
    using Action = std::function<void()>;

    /// Collects the tags on the view's object and its active descendants, in hierarchy order.
    void ReloadTags();
    /// The first tag of that name, or null.
    ContentTag* FindTag(const std::string& name) const;
    /// The tags of that name (empty when none).
    std::vector<ContentTag*> FindTags(const std::string& name) const;
    /// Gives the value to every live tag of that name, in order.
    void SetTagContent(const std::string& name, const std::any& content);
    /// Replaces the table (null clears it) and routes every entry to its tags, in table order.
    virtual void SetContent(std::optional<Hashtable> content);
    /// Sets one entry without touching tags.
    virtual void AddContent(const std::string& key, std::any value);

    /// The entry as a T; null without a table or entry. A different type raises std::bad_any_cast.
    template <typename T>
    const T* GetContent(const std::string& name) const
    {
        const std::any* value = m_content ? m_content->Find(name) : nullptr;
        if (value == nullptr)
        {
            return nullptr;
        }
        if (!value->has_value())
        {
            return nullptr;
        }
        return &std::any_cast<const T&>(*value);
    }
    /// The entry as a T, or defaultValue without a table or entry.
    template <typename T>
    T GetContentValue(const std::string& name, T defaultValue) const
    {
        const T* value = GetContent<T>(name);
        return value != nullptr ? *value : defaultValue;
    }
    /// Invokes the entry's action when there is one.
    void RunCallback(const std::string& name) const;
    template <typename T>
    void RunCallback(const std::string& name, T param) const
    {
        if (const auto* callback = GetContent<std::function<void(T)>>(name); callback != nullptr && *callback)
        {
            (*callback)(std::move(param));
        }
    }

    const std::optional<Hashtable>& Content() const { return m_content; }

protected:
    void OnAwake() override { ReloadTags(); }

private:
    std::map<std::string, std::vector<engine::Ref<ContentTag>>> m_tags;
    std::optional<Hashtable> m_content;
};

} // namespace Vantu::UI
