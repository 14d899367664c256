#pragma once

#include <cstdint>
#include <optional>
#include <ranges>
#include <span>

#include "cloud_sdk/core/ElementTraits.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/NativeEnumerator.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{

/// A proxy of one native list; every operation is carried out on the native list, nothing is cached.
/// Texts and numbers read out are copies; a record read by position is a new borrowed proxy onto the
/// element inside the list (valid while the element stays there), a record read as a copy is owned.
///
/// Traits names the class (CLASS_NAME), its element type (Value), its entries (ZELK_LIST_ENTRIES and,
/// for plain values, ZELK_LIST_SEARCH_ENTRIES), plus:
/// GUARDED (every operation checks for disposal; otherwise only those that change the list or copy
/// an element) and CHECKS_VALUES (whether Add and the searches raise a pending native error).
template <class Traits>
class NativeList : public Proxy
{
    using Element = ElementTraits<typename Traits::Value>;

public:
    using Value = typename Traits::Value;
    /// An array slot for an element (optional for a record, which has no empty form).
    using Slot = typename Element::Slot;

    /// Reads each element when it steps onto it; a change of the element count ends it early.
    class Enumerator : public NativeEnumerator<Enumerator, NativeList, Value>
    {
    public:
        explicit Enumerator(const NativeList& list) : NativeEnumerator<Enumerator, NativeList, Value>(list) {}
        /// The element at the index, for the shared stepping.
        Value ReadAt(std::int32_t index) const { return this->m_collectionRef->getitem(index); }
    };

    /// A new, empty, owned list.
    NativeList() : Proxy(Traits::New0(), true, Traits::CLASS_NAME, &Delete) {}
    /// A new, owned list holding the collection's elements in order, each added with Add.
    template <std::ranges::input_range Collection>
        requires std::convertible_to<std::ranges::range_reference_t<Collection>, const Value&>
    explicit NativeList(const Collection& c) : NativeList()
    {
        for (const Value& element : c)
        {
            Add(element);
        }
    }
    /// A new, owned list with copies of the other's elements; raises a pending native error.
    NativeList(const NativeList& other) : Proxy(Traits::New1(getCPtr(&other)), true, Traits::CLASS_NAME, &Delete)
    {
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// A new, empty, owned list with room for capacity elements; raises a pending native error.
    explicit NativeList(std::int32_t capacity) : Proxy(Traits::New2(capacity), true, Traits::CLASS_NAME, &Delete)
    {
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// Wraps a native list; owns it when cMemoryOwn.
    NativeList(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, Traits::CLASS_NAME, &Delete) {}
    NativeList(NativeList&&) noexcept = default;
    NativeList& operator=(NativeList&&) noexcept = default;

    bool IsFixedSize() const { return Answer(false); }
    bool IsReadOnly() const { return Answer(false); }
    bool IsSynchronized() const { return Answer(false); }

    std::uint32_t size() const { return Traits::Size(Guarded()); }
    std::int32_t Count() const { return static_cast<std::int32_t>(size()); }
    std::uint32_t capacity() const { return Traits::Capacity(Guarded()); }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(capacity()); }
    /// Makes room for value elements; below 0 or below the count raises ArgumentOutOfRangeException.
    void SetCapacity(std::int32_t value)
    {
        if (value < 0 || static_cast<std::uint32_t>(value) < size())
        {
            throw ArgumentOutOfRangeException("", "Capacity");
        }
        reserve(static_cast<std::uint32_t>(value));
    }
    void reserve(std::uint32_t n) { Traits::Reserve(Self(), n); }

    /// The element at the index (a borrowed proxy for a record).
    Value getitem(std::int32_t index) const { return Checked(Element::FromNative(Traits::GetItem(Guarded(), index))); }
    /// A copy of the element at the index (an owned proxy for a record).
    Value getitemcopy(std::int32_t index) const
    {
        return Checked(Element::FromNativeCopy(Traits::GetItemCopy(Self(), index)));
    }
    /// Stores a copy of the value at the index.
    void setitem(std::int32_t index, const Value& value)
    {
        Traits::SetItem(Self(), index, Element::ToNative(value));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// Appends a copy of the value.
    void Add(const Value& value)
    {
        Traits::Add(Self(), Element::ToNative(value));
        RaisePendingForValue();
    }
    void AddRange(const NativeList& values)
    {
        Traits::AddRange(Self(), getCPtr(&values));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// A new, owned list of copies of count elements from the index; absent when the library has none.
    std::optional<NativeList> GetRange(std::int32_t index, std::int32_t count)
    {
        return Wrapped(Traits::GetRange(Self(), index, count));
    }
    void Insert(std::int32_t index, const Value& value)
    {
        Traits::Insert(Self(), index, Element::ToNative(value));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    void InsertRange(std::int32_t index, const NativeList& values)
    {
        Traits::InsertRange(Self(), index, getCPtr(&values));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    void RemoveAt(std::int32_t index)
    {
        Traits::RemoveAt(Self(), index);
        RAVOVID::SWIGPendingException::RaisePending();
    }
    void RemoveRange(std::int32_t index, std::int32_t count)
    {
        Traits::RemoveRange(Self(), index, count);
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// A new, owned list of count copies of the value; absent when the library has none.
    static std::optional<NativeList> Repeat(const Value& value, std::int32_t count)
    {
        return Wrapped(Traits::Repeat(Element::ToNative(value), count));
    }
    void Reverse() { Traits::Reverse0(Self()); }
    void Reverse(std::int32_t index, std::int32_t count)
    {
        Traits::Reverse1(Self(), index, count);
        RAVOVID::SWIGPendingException::RaisePending();
    }
    /// Overwrites the elements from the index on with copies of the other list's elements.
    void SetRange(std::int32_t index, const NativeList& values)
    {
        Traits::SetRange(Self(), index, getCPtr(&values));
        RAVOVID::SWIGPendingException::RaisePending();
    }
    void Clear() { Traits::Clear(Self()); }

    /// The searches of the lists of plain values.
    bool Contains(const Value& value) const
        requires(!Element::IS_RECORD)
    {
        return RaisedForValue(Traits::Contains(Guarded(), Element::ToNative(value))) != 0;
    }
    std::int32_t IndexOf(const Value& value) const
        requires(!Element::IS_RECORD)
    {
        return RaisedForValue(Traits::IndexOf(Guarded(), Element::ToNative(value)));
    }
    std::int32_t LastIndexOf(const Value& value) const
        requires(!Element::IS_RECORD)
    {
        return RaisedForValue(Traits::LastIndexOf(Guarded(), Element::ToNative(value)));
    }
    /// Removes an equal element; true when one was removed.
    bool Remove(const Value& value)
        requires(!Element::IS_RECORD)
    {
        return RaisedForValue(Traits::Remove(Guarded(), Element::ToNative(value))) != 0;
    }

    void CopyTo(std::span<Slot> array) const { CopyTo(0, array, 0, Count()); }
    void CopyTo(std::span<Slot> array, std::int32_t arrayIndex) const { CopyTo(0, array, arrayIndex, Count()); }
    /// Writes copies of count elements from the index into array from arrayIndex on; nothing is written
    /// when a check fails.
    void CopyTo(std::int32_t index, std::span<Slot> array, std::int32_t arrayIndex, std::int32_t count) const
    {
        Guarded();
        if (index < 0)
        {
            throw ArgumentOutOfRangeException("Value is less than zero", "index");
        }
        if (arrayIndex < 0)
        {
            throw ArgumentOutOfRangeException("Value is less than zero", "arrayIndex");
        }
        if (count < 0)
        {
            throw ArgumentOutOfRangeException("Value is less than zero", "count");
        }
        if (static_cast<std::int64_t>(index) + count > Count() ||
            static_cast<std::int64_t>(arrayIndex) + count > static_cast<std::int64_t>(array.size()))
        {
            throw ArgumentException("Number of elements to copy is too large.", "");
        }
        for (std::int32_t i = 0; i < count; ++i)
        {
            array[static_cast<std::size_t>(arrayIndex + i)] = getitemcopy(index + i);
        }
    }
    Enumerator GetEnumerator() const
    {
        Guarded();
        return Enumerator(*this);
    }

private:
    static void Delete(void* cPtr) { Traits::Delete(cPtr); }
    static std::optional<NativeList> Wrapped(void* cPtr)
    {
        std::optional<NativeList> list;
        if (cPtr != nullptr)
        {
            list.emplace(cPtr, true);
        }
        RAVOVID::SWIGPendingException::RaisePending();
        return list;
    }
    /// The native address, checking for disposal in the guarded form only.
    void* Guarded() const { return Traits::GUARDED ? Self() : UncheckedSelf(); }
    bool Answer(bool value) const
    {
        Guarded();
        return value;
    }
    static Value Checked(Value value)
    {
        RAVOVID::SWIGPendingException::RaisePending();
        return value;
    }
    static void RaisePendingForValue()
    {
        if constexpr (Traits::CHECKS_VALUES)
        {
            RAVOVID::SWIGPendingException::RaisePending();
        }
    }
    template <class R>
    static R RaisedForValue(R result)
    {
        RaisePendingForValue();
        return result;
    }
};

/// The native entries of one list class, for the body of its traits struct.
#define ZELK_LIST_ENTRIES(Class)                                                                                       \
    static constexpr const auto& New0 = Native::Zelk_new_##Class##_0;                                                  \
    static constexpr const auto& New1 = Native::Zelk_new_##Class##_1;                                                  \
    static constexpr const auto& New2 = Native::Zelk_new_##Class##_2;                                                  \
    static constexpr const auto& Delete = Native::Zelk_delete_##Class;                                                 \
    static constexpr const auto& Size = Native::Zelk_##Class##_size;                                                   \
    static constexpr const auto& Capacity = Native::Zelk_##Class##_capacity;                                           \
    static constexpr const auto& Reserve = Native::Zelk_##Class##_reserve;                                             \
    static constexpr const auto& GetItem = Native::Zelk_##Class##_getitem;                                             \
    static constexpr const auto& GetItemCopy = Native::Zelk_##Class##_getitemcopy;                                     \
    static constexpr const auto& SetItem = Native::Zelk_##Class##_setitem;                                             \
    static constexpr const auto& Add = Native::Zelk_##Class##_Add;                                                     \
    static constexpr const auto& AddRange = Native::Zelk_##Class##_AddRange;                                           \
    static constexpr const auto& GetRange = Native::Zelk_##Class##_GetRange;                                           \
    static constexpr const auto& Insert = Native::Zelk_##Class##_Insert;                                               \
    static constexpr const auto& InsertRange = Native::Zelk_##Class##_InsertRange;                                     \
    static constexpr const auto& RemoveAt = Native::Zelk_##Class##_RemoveAt;                                           \
    static constexpr const auto& RemoveRange = Native::Zelk_##Class##_RemoveRange;                                     \
    static constexpr const auto& Repeat = Native::Zelk_##Class##_Repeat;                                               \
    static constexpr const auto& Reverse0 = Native::Zelk_##Class##_Reverse_0;                                          \
    static constexpr const auto& Reverse1 = Native::Zelk_##Class##_Reverse_1;                                          \
    static constexpr const auto& SetRange = Native::Zelk_##Class##_SetRange;                                           \
    static constexpr const auto& Clear = Native::Zelk_##Class##_Clear;

/// The search entries of a list of plain values, for the body of its traits struct.
#define ZELK_LIST_SEARCH_ENTRIES(Class)                                                                                \
    static constexpr const auto& Contains = Native::Zelk_##Class##_Contains;                                           \
    static constexpr const auto& IndexOf = Native::Zelk_##Class##_IndexOf;                                             \
    static constexpr const auto& LastIndexOf = Native::Zelk_##Class##_LastIndexOf;                                     \
    static constexpr const auto& Remove = Native::Zelk_##Class##_Remove;

} // namespace Zelk
