#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cloud_sdk/core/ElementTraits.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/NativeEnumerator.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{

/// A proxy of one native keyed map; every operation is carried out on the native map, nothing is
/// cached. Texts and numbers read out are copies; a record read out is a new borrowed proxy onto the
/// element inside the map, valid only while the map keeps it. Traits names the class, its key and
/// value types and its entries (see ZELK_MAP_TRAITS).
template <class Traits>
class NativeMap : public Proxy
{
    using KeyTraits = ElementTraits<typename Traits::Key>;
    using ValueTraits = ElementTraits<typename Traits::Value>;

public:
    using Key = typename Traits::Key;
    using Value = typename Traits::Value;
    using Pair = std::pair<Key, Value>;
    /// An array slot for a pair (optional when the value is a record, which has no empty form).
    using PairSlot = std::conditional_t<ValueTraits::IS_RECORD, std::optional<Pair>, Pair>;

    /// Walks the keys as they were when it was made, reading each value at its step; a change of the
    /// entry count ends it early.
    class Enumerator : public NativeEnumerator<Enumerator, NativeMap, Pair>
    {
    public:
        explicit Enumerator(const NativeMap& map) : Enumerator(map, map.Keys()) {}
        /// The pair of the index's key, for the shared stepping.
        Pair ReadAt(std::int32_t index) const
        {
            const Key& key = m_keyCollection[static_cast<std::size_t>(index)];
            return Pair(key, this->m_collectionRef->getitem(key));
        }

    private:
        friend class NativeMap;
        // The keys are read before the count, as the native side sees them.
        Enumerator(const NativeMap& map, std::vector<Key> keys)
            : NativeEnumerator<Enumerator, NativeMap, Pair>(map), m_keyCollection(std::move(keys))
        {}

        std::vector<Key> m_keyCollection;
    };

    /// A new, empty, owned map.
    NativeMap() : Proxy(Traits::New0(), true, Traits::CLASS_NAME, &Delete) {}
    /// Wraps a native map; owns it when cMemoryOwn.
    NativeMap(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, Traits::CLASS_NAME, &Delete) {}
    /// A new, owned map with copies of the other's entries; raises a pending native error.
    NativeMap(const NativeMap& other) : Proxy(Traits::New1(getCPtr(&other)), true, Traits::CLASS_NAME, &Delete)
    {
        RAVOVID::SWIGPendingException::RaisePending();
    }
    NativeMap(NativeMap&&) noexcept = default;
    NativeMap& operator=(NativeMap&&) noexcept = default;

    std::uint32_t size() const { return Traits::Size(Self()); }
    std::int32_t Count() const { return static_cast<std::int32_t>(size()); }
    bool empty() const { return Traits::Empty(Self()) != 0; }
    bool IsReadOnly() const
    {
        Self();
        return false;
    }

    /// The key's value; a missing key raises the native map's error.
    Value getitem(const Key& key) const
    {
        Value value = ValueTraits::FromNative(Traits::GetItem(Self(), KeyTraits::ToNative(key)));
        RAVOVID::SWIGPendingException::RaisePending();
        return value;
    }
    /// Sets the key's value, adding the key when it is missing.
    void setitem(const Key& key, const Value& value)
    {
        Traits::SetItem(Self(), KeyTraits::ToNative(key), ValueTraits::ToNative(value));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// Adds a key that is not yet present; a present one raises the native map's error.
    void Add(const Key& key, const Value& value)
    {
        Traits::Add(Self(), KeyTraits::ToNative(key), ValueTraits::ToNative(value));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }
    bool ContainsKey(const Key& key) const
    {
        const bool found = Traits::ContainsKey(Self(), KeyTraits::ToNative(key)) != 0;
        RaisePendingForKey();
        return found;
    }
    /// Removes the key; true when it was present.
    bool Remove(const Key& key)
    {
        const bool removed = Traits::Remove(Self(), KeyTraits::ToNative(key)) != 0;
        RaisePendingForKey();
        return removed;
    }
    /// The key's value into value and true; for a missing key the empty value and false, never an error.
    bool TryGetValue(const Key& key, typename ValueTraits::Slot& value) const
    {
        if (ContainsKey(key))
        {
            value = getitem(key);
            return true;
        }
        value = typename ValueTraits::Slot();
        return false;
    }
    /// True when the key's value equals the pair's; a missing key raises the native map's error.
    bool Contains(const Pair& pair) const { return ValueTraits::Equal(getitem(pair.first), pair.second); }
    /// Removes the pair when Contains(pair).
    bool Remove(const Pair& pair) { return Contains(pair) && Remove(pair.first); }
    void Clear() { Traits::Clear(Self()); }

    /// The keys in the native map's order.
    std::vector<Key> Keys() const
    {
        std::vector<Key> keys;
        const std::int32_t n = Count();
        if (n <= 0)
        {
            return keys;
        }
        void* iterator = create_iterator_begin();
        try
        {
            for (std::int32_t i = 0; i < n; ++i)
            {
                keys.push_back(get_next_key(iterator));
            }
        }
        catch (...)
        {
            destroy_iterator(iterator);
            throw;
        }
        destroy_iterator(iterator);
        return keys;
    }
    /// The values in the native map's order.
    std::vector<Value> Values() const
    {
        std::vector<Value> values;
        Enumerator enumerator = GetEnumerator();
        while (enumerator.MoveNext())
        {
            values.push_back(std::move(enumerator.m_currentObject->second));
        }
        return values;
    }
    /// Writes every pair, in key order, into array from arrayIndex on.
    void CopyTo(std::span<PairSlot> array, std::int32_t arrayIndex = 0) const
    {
        Self();
        if (arrayIndex < 0)
        {
            throw ArgumentOutOfRangeException("Value is less than zero", "arrayIndex");
        }
        if (static_cast<std::size_t>(arrayIndex) + static_cast<std::size_t>(Count()) > array.size())
        {
            throw ArgumentException("Number of elements to copy is too large.", "");
        }
        const std::vector<Key> keys = Keys();
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            array[static_cast<std::size_t>(arrayIndex) + i] = Pair(keys[i], getitem(keys[i]));
        }
    }
    Enumerator GetEnumerator() const { return Enumerator(*this); }

    /// A new native key iterator at the first entry; free it with destroy_iterator.
    void* create_iterator_begin() const { return Traits::CreateIteratorBegin(Self()); }
    /// The key at the iterator; the iterator then moves one entry on.
    Key get_next_key(void* iterator) const { return KeyTraits::FromNative(Traits::GetNextKey(Self(), iterator)); }
    void destroy_iterator(void* iterator) const { Traits::DestroyIterator(Self(), iterator); }

private:
    static void Delete(void* cPtr) { Traits::Delete(cPtr); }
    /// Key lookups check for a pending error only when the key is a text.
    static void RaisePendingForKey()
    {
        if constexpr (KeyTraits::IS_TEXT)
        {
            RAVOVID::SWIGPendingException::RaisePending();
        }
    }
};

/// Declares the traits of one map class: its name, key and value types, and its native entries.
#define ZELK_MAP_TRAITS(Class, KeyType, ValueType)                                                                     \
    struct Class##Traits                                                                                               \
    {                                                                                                                  \
        static constexpr const char* CLASS_NAME = #Class;                                                              \
        using Key = KeyType;                                                                                           \
        using Value = ValueType;                                                                                       \
        static constexpr const auto& New0 = Native::Zelk_new_##Class##_0;                                              \
        static constexpr const auto& New1 = Native::Zelk_new_##Class##_1;                                              \
        static constexpr const auto& Delete = Native::Zelk_delete_##Class;                                             \
        static constexpr const auto& Size = Native::Zelk_##Class##_size;                                               \
        static constexpr const auto& Empty = Native::Zelk_##Class##_empty;                                             \
        static constexpr const auto& Clear = Native::Zelk_##Class##_Clear;                                             \
        static constexpr const auto& GetItem = Native::Zelk_##Class##_getitem;                                         \
        static constexpr const auto& SetItem = Native::Zelk_##Class##_setitem;                                         \
        static constexpr const auto& ContainsKey = Native::Zelk_##Class##_ContainsKey;                                 \
        static constexpr const auto& Add = Native::Zelk_##Class##_Add;                                                 \
        static constexpr const auto& Remove = Native::Zelk_##Class##_Remove;                                           \
        static constexpr const auto& CreateIteratorBegin = Native::Zelk_##Class##_create_iterator_begin;               \
        static constexpr const auto& GetNextKey = Native::Zelk_##Class##_get_next_key;                                 \
        static constexpr const auto& DestroyIterator = Native::Zelk_##Class##_destroy_iterator;                        \
    };

} // namespace Zelk
