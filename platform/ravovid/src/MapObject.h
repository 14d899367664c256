/*
 * Keeps entries in an ordered std::map and offers them through static functions that work on raw
 * addresses. A call resolves its address through the registry, passes keys and values through the
 * two codecs, and signals failure by throwing NativeError. Walking the keys runs
 * CreateIteratorBegin, then GetNextKey until the end, then DestroyIterator; the last two first
 * check that the iterator was made for this very map.
 */
#pragma once

#include <map>
#include <optional>

#include "Codecs.h"

namespace ravovid
{

/// A native map with its entries (in key order) and the operations of its entry set.
template <class Tag, class KeyCodec, class ValueCodec>
class MapObject : public NativeObject
{
public:
    using Key = typename KeyCodec::Stored;
    using Value = typename ValueCodec::Stored;

    /// A key iterator: the key it stands on, found again by value so that changes of the map are safe.
    class Iterator : public NativeObject
    {
    public:
        // An empty next key means the end, which is how an iterator over an empty map starts.
        Iterator(const MapObject* map, std::optional<Key> next) : m_map(map), m_next(std::move(next)) {}
        const char* ClassName() const override { return "Iterator"; }
        // Not owned; it is only compared with the address of the map passed in.
        const MapObject* m_map;
        std::optional<Key> m_next;
    };

    MapObject() = default;
    // The base constructor registers the copy as an object of its own. Values go through
    // ValueCodec::Copy, so the codec decides how a stored value is duplicated.
    MapObject(const MapObject& other) : NativeObject(other)
    {
        for (const auto& [key, value] : other.m_entries)
        {
            m_entries.emplace(key, ValueCodec::Copy(value));
        }
    }
    const char* ClassName() const override { return Tag::NAME; }

    static void* New0() { return ObjectRegistry::Publish(new MapObject()); }
    // Passing "other" makes a lookup error name that argument instead of "self".
    static void* New1(void* other) { return ObjectRegistry::Publish(new MapObject(Self(other, "other"))); }
    static std::uint32_t Size(void* self) { return static_cast<std::uint32_t>(Self(self).m_entries.size()); }
    static std::int32_t Empty(void* self) { return Self(self).m_entries.empty() ? 1 : 0; }
    static void Clear(void* self) { Self(self).m_entries.clear(); }

    static typename ValueCodec::Result GetItem(void* self, typename KeyCodec::Arg key)
    {
        MapObject& map = Self(self);
        auto found = map.m_entries.find(KeyCodec::In(key, "key"));
        // A missing key is an error here, and looking it up inserts nothing.
        if (found == map.m_entries.end())
        {
            throw NativeError(RAVOVID_RAISE_INDEX_OUT_OF_RANGE, "key not found");
        }
        return ValueCodec::Out(found->second);
    }
    static void SetItem(void* self, typename KeyCodec::Arg key, typename ValueCodec::Arg value)
    {
        MapObject& map = Self(self);
        Key stored = KeyCodec::In(key, "key");
        // Both conversions finish before the map is touched, so a throwing codec leaves the old
        // entry in place. An existing key gets the new value.
        map.m_entries.insert_or_assign(std::move(stored), ValueCodec::In(value, "value"));
    }
    static std::int32_t ContainsKey(void* self, typename KeyCodec::Arg key)
    {
        MapObject& map = Self(self);
        return map.m_entries.contains(KeyCodec::In(key, "key")) ? 1 : 0;
    }
    static void Add(void* self, typename KeyCodec::Arg key, typename ValueCodec::Arg value)
    {
        MapObject& map = Self(self);
        Key stored = KeyCodec::In(key, "key");
        // Tested explicitly because emplace would silently keep the old entry.
        if (map.m_entries.contains(stored))
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT, "key already exists", "key");
        }
        map.m_entries.emplace(std::move(stored), ValueCodec::In(value, "value"));
    }
    static std::int32_t Remove(void* self, typename KeyCodec::Arg key)
    {
        MapObject& map = Self(self);
        // Erasing by key yields 0 or 1, so a missing key gives 0 and no error.
        return map.m_entries.erase(KeyCodec::In(key, "key")) > 0 ? 1 : 0;
    }
    static void* CreateIteratorBegin(void* self)
    {
        MapObject& map = Self(self);
        std::optional<Key> first;
        if (!map.m_entries.empty())
        {
            first = map.m_entries.begin()->first;
        }
        return ObjectRegistry::Publish(new Iterator(&map, std::move(first)));
    }
    static typename KeyCodec::Result GetNextKey(void* self, void* iterator)
    {
        MapObject& map = Self(self);
        Iterator& it = IteratorOf(map, iterator);
        if (!it.m_next)
        {
            throw NativeError(RAVOVID_RAISE_INDEX_OUT_OF_RANGE, "iterator is at the end");
        }
        Key key = *it.m_next;
        // Finds the first key greater than this one, even if this one has been removed. With keys
        // a and c, the first call returns a and stores c; if c is then replaced by d, the second
        // call still returns c and moves on to d.
        auto next = map.m_entries.upper_bound(key);
        it.m_next = next == map.m_entries.end() ? std::nullopt : std::optional<Key>(next->first);
        return KeyCodec::Out(key);
    }
    static void DestroyIterator(void* self, void* iterator)
    {
        // Called for its checks alone, so a foreign iterator throws before anything is deleted.
        IteratorOf(Self(self), iterator);
        ObjectRegistry::Delete<Iterator>(iterator);
    }

    static MapObject& Self(void* address, const char* paramName = "self")
    {
        return ObjectRegistry::Get<MapObject>(address, paramName);
    }
    /// The entries, for the library's own services that fill or read a map.
    std::map<Key, Value>& Entries() { return m_entries; }
    const std::map<Key, Value>& Entries() const { return m_entries; }

private:
    static Iterator& IteratorOf(const MapObject& map, void* iterator)
    {
        Iterator& it = ObjectRegistry::Get<Iterator>(iterator, "iterator");
        if (it.m_map != &map)
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT, "iterator belongs to another map", "iterator");
        }
        return it;
    }

    std::map<Key, Value> m_entries;
};

} // namespace ravovid
