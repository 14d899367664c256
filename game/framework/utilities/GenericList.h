#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "framework/utilities/ICompare.h"
#include "framework/utilities/IFilter.h"

namespace TamselWorld
{

/// A growable list with a fixed vocabulary: search by filter object, sort by comparer object.
/// Indexing out of range throws std::out_of_range.
template <typename T>
class GenericList
{
public:
    /// An empty list.
    GenericList() = default;
    /// An empty list with room for `capacity` elements.
    explicit GenericList(int32_t capacity) { m_list.reserve(static_cast<size_t>(std::max(capacity, 0))); }
    /// A copy of an array's or list's elements in order; later changes to the source do not show.
    explicit GenericList(std::span<const T> source) : m_list(source.begin(), source.end()) {}

    /// The wrapped list itself, not a copy.
    std::vector<T>& List() { return m_list; }
    const std::vector<T>& List() const { return m_list; }

    int32_t Count() const { return static_cast<int32_t>(m_list.size()); }
    /// The element at index; throws std::out_of_range outside 0..Count-1.
    T& operator[](int32_t index) { return m_list[CheckedIndex(index)]; }
    const T& operator[](int32_t index) const { return m_list[CheckedIndex(index)]; }

    void Add(const T& item) { m_list.push_back(item); }
    /// Inserts before index; index may equal Count. Throws std::out_of_range otherwise.
    void Insert(int32_t index, const T& item)
    {
        if (index < 0 || index > Count())
        {
            throw std::out_of_range("GenericList::Insert index out of range");
        }
        m_list.insert(m_list.begin() + index, item);
    }
    bool Contains(const T& item) const { return std::find(m_list.begin(), m_list.end(), item) != m_list.end(); }
    /// Removes the first equal element; answers whether one was found.
    bool Remove(const T& item)
    {
        auto found = std::find(m_list.begin(), m_list.end(), item);
        if (found == m_list.end())
        {
            return false;
        }
        m_list.erase(found);
        return true;
    }
    /// Removes the element at index; throws std::out_of_range outside 0..Count-1.
    void RemoveAt(int32_t index) { m_list.erase(m_list.begin() + CheckedIndex(index)); }
    void Clear() { m_list.clear(); }

    /// Appends every element of the source in order; the source may be this list's own storage.
    void AddRange(std::span<const T> source)
    {
        std::vector<T> copy(source.begin(), source.end());
        m_list.insert(m_list.end(), copy.begin(), copy.end());
    }
    void AddRange(const GenericList& other) { AddRange(std::span<const T>(other.m_list)); }
    /// For each element of other, in order, removes the first equal element here (absent ones skipped).
    void Remove(const GenericList& other)
    {
        const std::vector<T> toRemove = other.m_list; // other may be this list
        for (const T& item : toRemove)
        {
            Remove(item);
        }
    }

    /// A new array of the elements in order.
    std::vector<T> ToArray() const { return m_list; }

    /// The first accepted element from index 0 up, or T{} when none (use FindIndex to tell a found T{}).
    T Find(const IFilter<T>& filter) const
    {
        int32_t index = FindIndex(filter);
        return index < 0 ? T{} : m_list[static_cast<size_t>(index)];
    }
    /// The first accepted element from the last index down, or T{} when none.
    T FindLast(const IFilter<T>& filter) const
    {
        int32_t index = FindLastIndex(filter);
        return index < 0 ? T{} : m_list[static_cast<size_t>(index)];
    }
    /// The index of the first accepted element, or -1.
    int32_t FindIndex(const IFilter<T>& filter) const
    {
        for (size_t i = 0; i < m_list.size(); ++i)
        {
            if (filter.Filter(m_list[i]))
            {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    /// The index of the last accepted element, searching down, or -1.
    int32_t FindLastIndex(const IFilter<T>& filter) const
    {
        for (size_t i = m_list.size(); i-- > 0;)
        {
            if (filter.Filter(m_list[i]))
            {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    /// A new list of every accepted element, in order; empty (never absent) when none.
    GenericList FindAll(const IFilter<T>& filter) const
    {
        GenericList found;
        for (const T& item : m_list)
        {
            if (filter.Filter(item))
            {
                found.m_list.push_back(item);
            }
        }
        return found;
    }

    /// Sorts in place by the comparer; equal elements may not keep their order.
    void Sort(const ICompare<T>& comparer)
    {
        // A merge sort stays inside the array even when a faulty comparer is inconsistent.
        std::stable_sort(m_list.begin(), m_list.end(),
                         [&comparer](const T& a, const T& b) { return comparer.Compare(a, b) < 0; });
    }

private:
    size_t CheckedIndex(int32_t index) const
    {
        if (index < 0 || index >= Count())
        {
            throw std::out_of_range("GenericList index out of range");
        }
        return static_cast<size_t>(index);
    }

    std::vector<T> m_list;
};

} // namespace TamselWorld
