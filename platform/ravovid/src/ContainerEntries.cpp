// The entries of the native maps and lists, each family expanded from its object template.

#include "Exports.h"
#include "ListObject.h"
#include "MapObject.h"
#include "Records.h"

using namespace ravovid;

#define RAVOVID_DEFINE_MAP(Class, KeyCodec, ValueCodec)                                                            \
    namespace ravovid                                                                                              \
    {                                                                                                              \
    struct Class##Tag                                                                                              \
    {                                                                                                              \
        static constexpr const char* NAME = #Class;                                                                \
    };                                                                                                             \
    using Class##Object = MapObject<Class##Tag, KeyCodec, ValueCodec>;                                             \
    }                                                                                                              \
    void* Zelk_new_##Class##_0() { return Guard(__func__, [] { return Class##Object::New0(); }); }                 \
    void* Zelk_new_##Class##_1(void* other) { return Guard(__func__, [&] { return Class##Object::New1(other); }); } \
    void Zelk_delete_##Class(void* self) { Guard(__func__, [&] { ObjectRegistry::Delete<Class##Object>(self); }); } \
    std::uint32_t Zelk_##Class##_size(void* self) { return Guard(__func__, [&] { return Class##Object::Size(self); }); } \
    std::int32_t Zelk_##Class##_empty(void* self) { return Guard(__func__, [&] { return Class##Object::Empty(self); }); } \
    void Zelk_##Class##_Clear(void* self) { Guard(__func__, [&] { Class##Object::Clear(self); }); }                \
    ValueCodec::Result Zelk_##Class##_getitem(void* self, KeyCodec::Arg key)                                       \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::GetItem(self, key); });                                 \
    }                                                                                                              \
    void Zelk_##Class##_setitem(void* self, KeyCodec::Arg key, ValueCodec::Arg value)                              \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::SetItem(self, key, value); });                                        \
    }                                                                                                              \
    std::int32_t Zelk_##Class##_ContainsKey(void* self, KeyCodec::Arg key)                                         \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::ContainsKey(self, key); });                             \
    }                                                                                                              \
    void Zelk_##Class##_Add(void* self, KeyCodec::Arg key, ValueCodec::Arg value)                                  \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::Add(self, key, value); });                                            \
    }                                                                                                              \
    std::int32_t Zelk_##Class##_Remove(void* self, KeyCodec::Arg key)                                              \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::Remove(self, key); });                                  \
    }                                                                                                              \
    void* Zelk_##Class##_create_iterator_begin(void* self)                                                         \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::CreateIteratorBegin(self); });                          \
    }                                                                                                              \
    KeyCodec::Result Zelk_##Class##_get_next_key(void* self, void* iterator)                                       \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::GetNextKey(self, iterator); });                         \
    }                                                                                                              \
    void Zelk_##Class##_destroy_iterator(void* self, void* iterator)                                               \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::DestroyIterator(self, iterator); });                                  \
    }

#define RAVOVID_DEFINE_LIST(Class, Codec)                                                                          \
    namespace ravovid                                                                                              \
    {                                                                                                              \
    struct Class##Tag                                                                                              \
    {                                                                                                              \
        static constexpr const char* NAME = #Class;                                                                \
    };                                                                                                             \
    using Class##Object = ListObject<Class##Tag, Codec>;                                                           \
    }                                                                                                              \
    void* Zelk_new_##Class##_0() { return Guard(__func__, [] { return Class##Object::New0(); }); }                 \
    void* Zelk_new_##Class##_1(void* other) { return Guard(__func__, [&] { return Class##Object::New1(other); }); } \
    void* Zelk_new_##Class##_2(std::int32_t capacity)                                                              \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::New2(capacity); });                                     \
    }                                                                                                              \
    void Zelk_delete_##Class(void* self) { Guard(__func__, [&] { ObjectRegistry::Delete<Class##Object>(self); }); } \
    std::uint32_t Zelk_##Class##_size(void* self) { return Guard(__func__, [&] { return Class##Object::Size(self); }); } \
    std::uint32_t Zelk_##Class##_capacity(void* self)                                                              \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::Capacity(self); });                                     \
    }                                                                                                              \
    void Zelk_##Class##_reserve(void* self, std::uint32_t n) { Guard(__func__, [&] { Class##Object::Reserve(self, n); }); } \
    Codec::Result Zelk_##Class##_getitem(void* self, std::int32_t index)                                           \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::GetItem(self, index); });                               \
    }                                                                                                              \
    Codec::Result Zelk_##Class##_getitemcopy(void* self, std::int32_t index)                                       \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::GetItemCopy(self, index); });                           \
    }                                                                                                              \
    void Zelk_##Class##_setitem(void* self, std::int32_t index, Codec::Arg value)                                  \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::SetItem(self, index, value); });                                      \
    }                                                                                                              \
    void Zelk_##Class##_Add(void* self, Codec::Arg value) { Guard(__func__, [&] { Class##Object::Add(self, value); }); } \
    void Zelk_##Class##_AddRange(void* self, void* values)                                                         \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::AddRange(self, values); });                                           \
    }                                                                                                              \
    void* Zelk_##Class##_GetRange(void* self, std::int32_t index, std::int32_t count)                              \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::GetRange(self, index, count); });                       \
    }                                                                                                              \
    void Zelk_##Class##_Insert(void* self, std::int32_t index, Codec::Arg value)                                   \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::Insert(self, index, value); });                                       \
    }                                                                                                              \
    void Zelk_##Class##_InsertRange(void* self, std::int32_t index, void* values)                                  \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::InsertRange(self, index, values); });                                 \
    }                                                                                                              \
    void Zelk_##Class##_RemoveAt(void* self, std::int32_t index)                                                   \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::RemoveAt(self, index); });                                            \
    }                                                                                                              \
    void Zelk_##Class##_RemoveRange(void* self, std::int32_t index, std::int32_t count)                            \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::RemoveRange(self, index, count); });                                  \
    }                                                                                                              \
    void* Zelk_##Class##_Repeat(Codec::Arg value, std::int32_t count)                                              \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::Repeat(value, count); });                               \
    }                                                                                                              \
    void Zelk_##Class##_Reverse_0(void* self) { Guard(__func__, [&] { Class##Object::Reverse0(self); }); }         \
    void Zelk_##Class##_Reverse_1(void* self, std::int32_t index, std::int32_t count)                              \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::Reverse1(self, index, count); });                                     \
    }                                                                                                              \
    void Zelk_##Class##_SetRange(void* self, std::int32_t index, void* values)                                     \
    {                                                                                                              \
        Guard(__func__, [&] { Class##Object::SetRange(self, index, values); });                                    \
    }                                                                                                              \
    void Zelk_##Class##_Clear(void* self) { Guard(__func__, [&] { Class##Object::Clear(self); }); }

#define RAVOVID_DEFINE_LIST_SEARCH(Class, Codec)                                                                   \
    std::int32_t Zelk_##Class##_Contains(void* self, Codec::Arg value)                                             \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::Contains(self, value); });                              \
    }                                                                                                              \
    std::int32_t Zelk_##Class##_IndexOf(void* self, Codec::Arg value)                                              \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::IndexOf(self, value); });                               \
    }                                                                                                              \
    std::int32_t Zelk_##Class##_LastIndexOf(void* self, Codec::Arg value)                                          \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::LastIndexOf(self, value); });                           \
    }                                                                                                              \
    std::int32_t Zelk_##Class##_Remove(void* self, Codec::Arg value)                                               \
    {                                                                                                              \
        return Guard(__func__, [&] { return Class##Object::Remove(self, value); });                                \
    }

RAVOVID_DEFINE_MAP(StringDict, TextCodec, TextCodec)
RAVOVID_DEFINE_MAP(NetworkProviderDict, NumberCodec<std::int32_t>, TextCodec)
RAVOVID_DEFINE_MAP(VariantDict, TextCodec, RecordCodec<VariantObject>)
RAVOVID_DEFINE_MAP(ItemsDict, TextCodec, NumberCodec<std::uint32_t>)

RAVOVID_DEFINE_LIST(StringList, TextCodec)
RAVOVID_DEFINE_LIST_SEARCH(StringList, TextCodec)
RAVOVID_DEFINE_LIST(ByteList, NumberCodec<std::uint8_t>)
RAVOVID_DEFINE_LIST_SEARCH(ByteList, NumberCodec<std::uint8_t>)
