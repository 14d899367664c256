#pragma once

#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantu::UI
{

/// A view's content: string keys to values of any type, kept in the order the keys were first set.
/// An empty std::any is the null value.
class Hashtable
{
public:
    Hashtable() = default;
    Hashtable(std::initializer_list<std::pair<std::string, std::any>> entries)
    {
        for (const auto& [key, value] : entries)
        {
            Set(key, value);
        }
    }

    /// Sets the entry, keeping its place when the key exists.
    void Set(std::string key, std::any value)
    {
        if (std::any* existing = Find(key))
        {
            *existing = std::move(value);
        }
        else
        {
            m_entries.emplace_back(std::move(key), std::move(value));
        }
    }
    /// The value of the key, or null when there is no entry.
    const std::any* Find(std::string_view key) const
    {
        for (const auto& entry : m_entries)
        {
            if (entry.first == key)
            {
                return &entry.second;
            }
        }
        return nullptr;
    }
    std::any* Find(std::string_view key) { return const_cast<std::any*>(std::as_const(*this).Find(key)); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return m_entries.size(); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<std::pair<std::string, std::any>> m_entries;
};

} // namespace Vantu::UI
