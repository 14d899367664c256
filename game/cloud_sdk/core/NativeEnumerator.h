#pragma once

#include <cstdint>
#include <optional>

#include "cloud_sdk/core/Exceptions.h"

namespace Zelk
{

/// The enumeration shared by the native containers: it reads each item only when it steps onto it, and
/// a change of the collection's count ends it early. Derived reads the item at a position with
/// `Item ReadAt(std::int32_t index)`.
template <class Derived, class Collection, class Item>
class NativeEnumerator
{
public:
    /// Steps to the next item; false at the end or once the collection's count changed.
    bool MoveNext()
    {
        const std::int32_t size = m_collectionRef->Count();
        if (size != m_currentSize)
        {
            m_currentObject.reset();
            return false;
        }
        if (m_currentIndex + 1 < size)
        {
            ++m_currentIndex;
            m_currentObject.reset();
            m_currentObject.emplace(static_cast<Derived&>(*this).ReadAt(m_currentIndex));
            return true;
        }
        m_currentIndex = m_currentSize;
        m_currentObject.reset();
        return false;
    }
    /// The item read by the last step; raises InvalidOperationException before the first step, after
    /// the last and after a change of the collection.
    const Item& Current() const
    {
        if (m_currentIndex == -1)
        {
            throw InvalidOperationException("Enumeration not started.");
        }
        if (m_currentIndex > m_currentSize - 1)
        {
            throw InvalidOperationException("Enumeration finished.");
        }
        if (!m_currentObject)
        {
            throw InvalidOperationException("Collection modified.");
        }
        return *m_currentObject;
    }
    /// Back before the first step; raises InvalidOperationException when the count changed.
    void Reset()
    {
        Dispose();
        if (m_collectionRef->Count() != m_currentSize)
        {
            throw InvalidOperationException("Collection modified.");
        }
    }
    void Dispose()
    {
        m_currentIndex = -1;
        m_currentObject.reset();
    }

protected:
    explicit NativeEnumerator(const Collection& collection)
        : m_collectionRef(&collection), m_currentSize(collection.Count())
    {}

    const Collection* m_collectionRef;
    std::int32_t m_currentIndex = -1;
    std::optional<Item> m_currentObject;
    std::int32_t m_currentSize;
};

} // namespace Zelk
