/*
 * Generates the exported C entries of a container family, each passing its arguments to a static
 * method of the object type. A map or list macro first expands the common entries, then adds its
 * own; the search macro adds to a family that a list macro already defines. Each RAVOVID_FORWARD
 * gets a return type, an entry name, a bracketed parameter list and the call to make. The brackets
 * keep commas within one macro argument. The lines are joined by backslashes, so a line comment
 * inside a body would swallow the rest of it.
 */
#pragma once

// The definitions of the native container entries, each family expanded from its object template
// (Class##Object, a MapObject or ListObject) in the form of the declaration table's families.

#include "EntryMacros.h"

// The entries every container has: new (empty, copy), delete, size and Clear.
#define RAVOVID_DEFINE_COMMON(Class)                                                                                   \
    RAVOVID_FORWARD(void*, Zelk_new_##Class##_0, (), Class##Object::New0())                                            \
    RAVOVID_FORWARD(void*, Zelk_new_##Class##_1, (void* other), Class##Object::New1(other))                            \
    RAVOVID_FORWARD(void, Zelk_delete_##Class, (void* self), ObjectRegistry::Delete<Class##Object>(self))              \
    RAVOVID_FORWARD(std::uint32_t, Zelk_##Class##_size, (void* self), Class##Object::Size(self))                       \
    RAVOVID_FORWARD(void, Zelk_##Class##_Clear, (void* self), Class##Object::Clear(self))

// Class must be a bare name, as it is pasted rather than expanded. A codec whose template
// arguments contain a comma would be split in two and needs an alias first. Keys and values come
// in as Arg and go out as Result: for StringDict that is const char* in and char* out. Yes-or-no
// answers are 32-bit integers, not bool, which fixes their width at the boundary. Walking the keys
// takes three entries, create_iterator_begin, get_next_key and destroy_iterator, and the latter
// two take both the map and the iterator that the first returned.
#define RAVOVID_DEFINE_MAP(Class, KeyCodec, ValueCodec)                                                                \
    RAVOVID_DEFINE_COMMON(Class)                                                                                       \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_empty, (void* self), Class##Object::Empty(self))                      \
    RAVOVID_FORWARD(ValueCodec::Result, Zelk_##Class##_getitem, (void* self, KeyCodec::Arg key),                       \
                    Class##Object::GetItem(self, key))                                                                 \
    RAVOVID_FORWARD(void, Zelk_##Class##_setitem, (void* self, KeyCodec::Arg key, ValueCodec::Arg value),              \
                    Class##Object::SetItem(self, key, value))                                                          \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_ContainsKey, (void* self, KeyCodec::Arg key),                         \
                    Class##Object::ContainsKey(self, key))                                                             \
    RAVOVID_FORWARD(void, Zelk_##Class##_Add, (void* self, KeyCodec::Arg key, ValueCodec::Arg value),                  \
                    Class##Object::Add(self, key, value))                                                              \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_Remove, (void* self, KeyCodec::Arg key),                              \
                    Class##Object::Remove(self, key))                                                                  \
    RAVOVID_FORWARD(void*, Zelk_##Class##_create_iterator_begin, (void* self),                                         \
                    Class##Object::CreateIteratorBegin(self))                                                          \
    RAVOVID_FORWARD(KeyCodec::Result, Zelk_##Class##_get_next_key, (void* self, void* iterator),                       \
                    Class##Object::GetNextKey(self, iterator))                                                         \
    RAVOVID_FORWARD(void, Zelk_##Class##_destroy_iterator, (void* self, void* iterator),                               \
                    Class##Object::DestroyIterator(self, iterator))

// C names cannot be overloaded, so variants carry numbers: new_0 is empty, new_1 copies, new_2
// takes a capacity, Reverse_0 takes the whole list and Reverse_1 a range. With RecordCodec,
// getitem gives the address of the list's own element, which is gone once that element is, while
// getitemcopy gives a separately published record; for texts and numbers the two conversions are
// alike. Indexes and counts are signed, so a negative one reaches the object as it is, not as a
// huge unsigned number. Repeat has no self because it works from a value and a count alone.
#define RAVOVID_DEFINE_LIST(Class, Codec)                                                                              \
    RAVOVID_DEFINE_COMMON(Class)                                                                                       \
    RAVOVID_FORWARD(void*, Zelk_new_##Class##_2, (std::int32_t capacity), Class##Object::New2(capacity))               \
    RAVOVID_FORWARD(std::uint32_t, Zelk_##Class##_capacity, (void* self), Class##Object::Capacity(self))               \
    RAVOVID_FORWARD(void, Zelk_##Class##_reserve, (void* self, std::uint32_t n), Class##Object::Reserve(self, n))      \
    RAVOVID_FORWARD(Codec::Result, Zelk_##Class##_getitem, (void* self, std::int32_t index),                           \
                    Class##Object::GetItem(self, index))                                                               \
    RAVOVID_FORWARD(Codec::Result, Zelk_##Class##_getitemcopy, (void* self, std::int32_t index),                       \
                    Class##Object::GetItemCopy(self, index))                                                           \
    RAVOVID_FORWARD(void, Zelk_##Class##_setitem, (void* self, std::int32_t index, Codec::Arg value),                  \
                    Class##Object::SetItem(self, index, value))                                                        \
    RAVOVID_FORWARD(void, Zelk_##Class##_Add, (void* self, Codec::Arg value), Class##Object::Add(self, value))         \
    RAVOVID_FORWARD(void, Zelk_##Class##_AddRange, (void* self, void* values), Class##Object::AddRange(self, values))  \
    RAVOVID_FORWARD(void*, Zelk_##Class##_GetRange, (void* self, std::int32_t index, std::int32_t count),              \
                    Class##Object::GetRange(self, index, count))                                                       \
    RAVOVID_FORWARD(void, Zelk_##Class##_Insert, (void* self, std::int32_t index, Codec::Arg value),                   \
                    Class##Object::Insert(self, index, value))                                                         \
    RAVOVID_FORWARD(void, Zelk_##Class##_InsertRange, (void* self, std::int32_t index, void* values),                  \
                    Class##Object::InsertRange(self, index, values))                                                   \
    RAVOVID_FORWARD(void, Zelk_##Class##_RemoveAt, (void* self, std::int32_t index),                                   \
                    Class##Object::RemoveAt(self, index))                                                              \
    RAVOVID_FORWARD(void, Zelk_##Class##_RemoveRange, (void* self, std::int32_t index, std::int32_t count),            \
                    Class##Object::RemoveRange(self, index, count))                                                    \
    RAVOVID_FORWARD(void*, Zelk_##Class##_Repeat, (Codec::Arg value, std::int32_t count),                              \
                    Class##Object::Repeat(value, count))                                                               \
    RAVOVID_FORWARD(void, Zelk_##Class##_Reverse_0, (void* self), Class##Object::Reverse0(self))                       \
    RAVOVID_FORWARD(void, Zelk_##Class##_Reverse_1, (void* self, std::int32_t index, std::int32_t count),              \
                    Class##Object::Reverse1(self, index, count))                                                       \
    RAVOVID_FORWARD(void, Zelk_##Class##_SetRange, (void* self, std::int32_t index, void* values),                     \
                    Class##Object::SetRange(self, index, values))

// Kept apart from the list macro because these entries look for an element by value, which needs a
// codec whose Equal compares contents, as those for texts and numbers do. Use it beside
// RAVOVID_DEFINE_LIST for the same Class, which supplies the entries that create and delete the
// list. Remove takes a value and returns an integer, unlike RemoveAt, which takes a position and
// returns nothing. The map macro defines a Remove entry of the same name, so one Class cannot be
// given to both.
#define RAVOVID_DEFINE_LIST_SEARCH(Class, Codec)                                                                       \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_Contains, (void* self, Codec::Arg value),                             \
                    Class##Object::Contains(self, value))                                                              \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_IndexOf, (void* self, Codec::Arg value),                              \
                    Class##Object::IndexOf(self, value))                                                               \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_LastIndexOf, (void* self, Codec::Arg value),                          \
                    Class##Object::LastIndexOf(self, value))                                                           \
    RAVOVID_FORWARD(std::int32_t, Zelk_##Class##_Remove, (void* self, Codec::Arg value),                               \
                    Class##Object::Remove(self, value))
