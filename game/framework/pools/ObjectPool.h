#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/kernel/Debug.h"

namespace Vantu
{

/// A last-in first-out pool of plain objects. The pool owns every object it creates, so handed-out
/// pointers stay valid for the pool's lifetime. T derives from ObjectPool<T>::Item and is
/// default-constructible.
template <typename T>
class ObjectPool
{
public:
    /// The base of pooled objects: remembers the pool that handed it out.
    class Item
    {
    public:
        /// Remembers the pool that handed this item out.
        void ActivatedFromPool(ObjectPool<T>& pool) { m_pool = &pool; }
        /// Gives the item back to the pool that last handed it out; does nothing when none did.
        void Dispose()
        {
            if (m_pool != nullptr)
            {
                m_pool->Dispose(static_cast<T*>(this));
            }
        }

    private:
        friend class ObjectPool<T>;
        ObjectPool<T>* m_pool = nullptr;
        ObjectPool<T>* m_owner = nullptr;
        bool m_pooled = false;
    };

    /// Reserves room for the larger of the two numbers and creates `numInitialInstances` objects.
    ObjectPool(int initialCapacity, int numInitialInstances)
    {
        const auto capacity = static_cast<std::size_t>(std::max({initialCapacity, numInitialInstances, 0}));
        m_pool.reserve(capacity);
        m_owned.reserve(capacity);
        for (int i = 0; i < numInitialInstances; ++i)
        {
            Push(Create());
        }
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The most recently returned object, or a new one when none waits. Valid while the pool lives.
    T* New()
    {
        T* obj = nullptr;
        if (m_pool.empty())
        {
            obj = Create();
        }
        else
        {
            obj = m_pool.back();
            m_pool.pop_back();
        }
        obj->m_pooled = false;
        obj->ActivatedFromPool(*this);
        return obj;
    }

    /// Takes an object back. Null, an object already waiting (a second dispose) and an object this
    /// pool did not create are refused, so no object is ever handed out twice.
    void Dispose(T* obj)
    {
        if (obj == nullptr)
        {
            return;
        }
        if (obj->m_owner != this)
        {
            Debug::LogWarning("[ObjectPool] Refusing an object created by another pool");
            return;
        }
        if (obj->m_pooled)
        {
            Debug::LogWarning("[ObjectPool] Ignoring a second dispose of the same object");
            return;
        }
        Push(obj);
    }

    /// How many objects this pool has created.
    int Instances() const { return m_instances; }
    /// How many objects wait in the pool.
    int Available() const { return static_cast<int>(m_pool.size()); }

private:
    T* Create()
    {
        m_owned.push_back(std::make_unique<T>());
        ++m_instances;
        T* obj = m_owned.back().get();
        obj->m_owner = this;
        return obj;
    }

    void Push(T* obj)
    {
        obj->m_pooled = true;
        m_pool.push_back(obj);
    }

    std::vector<std::unique_ptr<T>> m_owned;
    std::vector<T*> m_pool;
    int m_instances = 0;
};

} // namespace Vantu
