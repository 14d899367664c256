/*
 * Connects a table of values to the content tags below a view. ReloadTags groups the tags by name,
 * SetContent stores a table and pushes its entries through that index, and GetContent and
 * RunCallback read from the stored table. AddContent changes the table alone.
 */
#include "framework/ui/views/UIView.h"

#include "engine/core/GameObject.h"

namespace Vantu::UI
{

void UIView::ReloadTags()
{
    // Emptied first, so a repeated call does not list tags twice.
    m_tags.clear();
    for (ContentTag* tag : GetGameObject().GetComponentsInChildren<ContentTag>(false))
    {
        m_tags[tag->Tag()].emplace_back(tag);
    }
}

ContentTag* UIView::FindTag(const std::string& name) const
{
    auto found = m_tags.find(name);
    return found == m_tags.end() || found->second.empty() ? nullptr : found->second.front().Get();
}

std::vector<ContentTag*> UIView::FindTags(const std::string& name) const
{
    std::vector<ContentTag*> tags;
    if (auto found = m_tags.find(name); found != m_tags.end())
    {
        for (const engine::Ref<ContentTag>& tag : found->second)
        {
            // Can be null when the tag was destroyed after the last ReloadTags, so callers check
            // each pointer.
            tags.push_back(tag.Get());
        }
    }
    return tags;
}

void UIView::SetTagContent(const std::string& name, const std::any& content)
{
    auto found = m_tags.find(name);
    if (found == m_tags.end())
    {
        return;
    }
    for (const engine::Ref<ContentTag>& tag : found->second)
    {
        if (ContentTag* live = tag.Get())
        {
            live->SetContent(content);
        }
    }
}

void UIView::SetContent(std::optional<Hashtable> content)
{
    // Stored before routing, so a tag that reads the table back sees the new values.
    m_content = std::move(content);
    if (!m_content)
    {
        // Tags keep what they last received; clearing sends them nothing.
        return;
    }
    // Tags may read the table back; iterate over a copy so a tag that adds content is harmless.
    const Hashtable entries = *m_content;
    for (const auto& [key, value] : entries)
    {
        SetTagContent(key, value);
    }
}

void UIView::AddContent(const std::string& key, std::any value)
{
    if (!m_content)
    {
        m_content.emplace();
    }
    m_content->Set(key, std::move(value));
}

void UIView::RunCallback(const std::string& name) const
{
    if (const Action* callback = GetContent<Action>(name); callback != nullptr && *callback)
    {
        (*callback)();
    }
}

} // namespace Vantu::UI
