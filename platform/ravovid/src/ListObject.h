/*
 * Implements a growable list as static functions that take the list's address, so that exported
 * entries can forward to them. A call on an existing list finds it through Self, runs the
 * position, range or growth check it needs, and only then changes the vector. Codec does the
 * conversions: In for arguments, Out or OutCopy for results, Copy for elements that go from list
 * to list. Functions that make a list pass it to ObjectRegistry::Publish and return the address. A
 * failed check throws a NativeError before the list is altered.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "Codecs.h"

namespace ravovid
{

/// A native list with the operations of its entry set; positions and ranges are checked as an
/// ordinary list checks them, and sizes are capped so that a wild count is refused, not allocated.
template <class Tag, class Codec>
class ListObject : public NativeObject
{
public:
    using Element = typename Codec::Stored;
    using Arg = typename Codec::Arg;
    using Result = typename Codec::Result;

    // 16,777,216 elements, whatever their size in bytes. The cap also keeps positions within the
    // std::int32_t that the searches return.
    static constexpr std::int64_t MAX_ELEMENTS = 1 << 24;

    ListObject() = default;
    // Elements are duplicated through Codec::Copy and not by the vector's own copy, so the codec
    // decides what a copy of an element is.
    ListObject(const ListObject& other) : NativeObject(other) { AppendCopies(other, 0, other.m_elements.size()); }
    const char* ClassName() const override { return Tag::NAME; }

    static void* New0() { return ObjectRegistry::Publish(new ListObject()); }
    static void* New1(void* other) { return ObjectRegistry::Publish(new ListObject(Self(other, "other"))); }
    static void* New2(std::int32_t capacity)
    {
        // Must come before the cast below, which would turn -1 into a huge size. The capacity is
        // only reserved; the new list is empty.
        CheckCount(capacity, "capacity");
        auto list = std::make_unique<ListObject>();
        list->m_elements.reserve(static_cast<std::size_t>(capacity));
        return ObjectRegistry::Publish(list.release());
    }
    static std::uint32_t Size(void* self) { return static_cast<std::uint32_t>(Self(self).m_elements.size()); }
    static std::uint32_t Capacity(void* self) { return static_cast<std::uint32_t>(Self(self).m_elements.capacity()); }
    static void Reserve(void* self, std::uint32_t n)
    {
        ListObject& list = Self(self);
        // An unsigned count cannot be negative here, so only the cap can refuse it.
        CheckCount(n, "n");
        list.m_elements.reserve(n);
    }
    static Result GetItem(void* self, std::int32_t index)
    {
        ListObject& list = Self(self);
        return Codec::Out(list.m_elements[list.Position(index, 0)]);
    }
    static Result GetItemCopy(void* self, std::int32_t index)
    {
        ListObject& list = Self(self);
        return Codec::OutCopy(list.m_elements[list.Position(index, 0)]);
    }
    static void SetItem(void* self, std::int32_t index, Arg value)
    {
        ListObject& list = Self(self);
        // Slack 0 refuses an index equal to the size, so setting an item cannot append one.
        const std::size_t at = list.Position(index, 0);
        list.m_elements[at] = Codec::In(value, "value");
    }
    static void Add(void* self, Arg value)
    {
        ListObject& list = Self(self);
        list.CheckGrowth(1);
        list.m_elements.push_back(Codec::In(value, "x"));
    }
    // A list may be added to itself: [1, 2] becomes [1, 2, 1, 2], because the size is read before
    // the vector changes.
    static void AddRange(void* self, void* values)
    {
        ListObject& list = Self(self);
        const ListObject& other = Self(values, "values");
        list.CheckGrowth(other.m_elements.size());
        list.AppendCopies(other, 0, other.m_elements.size());
    }
    static void* GetRange(void* self, std::int32_t index, std::int32_t count)
    {
        ListObject& list = Self(self);
        const std::size_t from = list.Range(index, count);
        auto range = std::make_unique<ListObject>();
        // The new list holds its own copies, so later changes to either list leave the other
        // alone. A count of 0 gives an empty list.
        range->AppendCopies(list, from, static_cast<std::size_t>(count));
        return ObjectRegistry::Publish(range.release());
    }
    static void Insert(void* self, std::int32_t index, Arg value)
    {
        ListObject& list = Self(self);
        // Slack 1 lets the index equal the size, which appends: in a list of three, 3 is accepted
        // and 4 is refused.
        const std::size_t at = list.Position(index, 1);
        list.CheckGrowth(1);
        list.m_elements.insert(list.m_elements.begin() + static_cast<std::ptrdiff_t>(at), Codec::In(value, "x"));
    }
    static void InsertRange(void* self, std::int32_t index, void* values)
    {
        ListObject& list = Self(self);
        const std::size_t at = list.Position(index, 1);
        // Copied before the insertion because values may be this same list, and a vector must not
        // be given iterators into itself. Inserting [1, 2] into itself at 1 gives [1, 1, 2, 2].
        ListObject copies(Self(values, "values"));
        list.CheckGrowth(copies.m_elements.size());
        list.m_elements.insert(list.m_elements.begin() + static_cast<std::ptrdiff_t>(at),
                               std::make_move_iterator(copies.m_elements.begin()),
                               std::make_move_iterator(copies.m_elements.end()));
    }
    static void RemoveAt(void* self, std::int32_t index)
    {
        ListObject& list = Self(self);
        list.m_elements.erase(list.m_elements.begin() + static_cast<std::ptrdiff_t>(list.Position(index, 0)));
    }
    static void RemoveRange(void* self, std::int32_t index, std::int32_t count)
    {
        ListObject& list = Self(self);
        const auto from = list.m_elements.begin() + static_cast<std::ptrdiff_t>(list.Range(index, count));
        // Range has ensured that from + count does not pass the end.
        list.m_elements.erase(from, from + count);
    }
    static void* Repeat(Arg value, std::int32_t count)
    {
        CheckCount(count, "count");
        // The value is converted once and each position then gets its own Codec::Copy. With a
        // count of 0 it is still converted, so a bad value is reported all the same.
        const Element element = Codec::In(value, "value");
        auto list = std::make_unique<ListObject>();
        for (std::int32_t i = 0; i < count; ++i)
        {
            list->m_elements.push_back(Codec::Copy(element));
        }
        return ObjectRegistry::Publish(list.release());
    }
    static void Reverse0(void* self)
    {
        ListObject& list = Self(self);
        std::reverse(list.m_elements.begin(), list.m_elements.end());
    }
    // Turns round only the given part: index 1 and count 2 make [1, 2, 3, 4] into [1, 3, 2, 4].
    static void Reverse1(void* self, std::int32_t index, std::int32_t count)
    {
        ListObject& list = Self(self);
        const auto from = list.m_elements.begin() + static_cast<std::ptrdiff_t>(list.Range(index, count));
        std::reverse(from, from + count);
    }
    // Overwrites elements in place and never changes the size. Writing [8, 9] at 1 turns [1, 2, 3]
    // into [1, 8, 9]; at 2 it would pass the end and throws.
    static void SetRange(void* self, std::int32_t index, void* values)
    {
        ListObject& list = Self(self);
        ListObject copies(Self(values, "values"));
        const std::size_t from = list.Range(index, static_cast<std::int32_t>(copies.m_elements.size()));
        std::move(copies.m_elements.begin(), copies.m_elements.end(),
                  list.m_elements.begin() + static_cast<std::ptrdiff_t>(from));
    }
    static void Clear(void* self) { Self(self).m_elements.clear(); }

    static std::int32_t Contains(void* self, Arg value) { return IndexOf(self, value) >= 0 ? 1 : 0; }
    static std::int32_t IndexOf(void* self, Arg value)
    {
        ListObject& list = Self(self);
        // Converted once before the search; Codec::Equal decides what counts as a match.
        const Element wanted = Codec::In(value, "value");
        auto found = std::find_if(list.m_elements.begin(), list.m_elements.end(),
                                  [&](const Element& e) { return Codec::Equal(e, wanted); });
        return found == list.m_elements.end() ? -1 : static_cast<std::int32_t>(found - list.m_elements.begin());
    }
    static std::int32_t LastIndexOf(void* self, Arg value)
    {
        ListObject& list = Self(self);
        const Element wanted = Codec::In(value, "value");
        auto found = std::find_if(list.m_elements.rbegin(), list.m_elements.rend(),
                                  [&](const Element& e) { return Codec::Equal(e, wanted); });
        // Turns the reverse iterator into a forward index: for 7 in [7, 5, 7] the distance to rend
        // is 3, so the result is 2.
        return found == list.m_elements.rend() ? -1 : static_cast<std::int32_t>(list.m_elements.rend() - found - 1);
    }
    // Removes the first match only, so taking 7 from [7, 5, 7] leaves [5, 7]. Returns 1 if
    // something was removed, else 0.
    static std::int32_t Remove(void* self, Arg value)
    {
        const std::int32_t index = IndexOf(self, value);
        if (index >= 0)
        {
            RemoveAt(self, index);
        }
        return index >= 0 ? 1 : 0;
    }

    /// The elements, for the library's own services that fill or read a list.
    std::vector<Element>& Elements() { return m_elements; }
    // For reading only. The overload above gives direct access to the vector, where neither the
    // cap nor the position checks apply.
    const std::vector<Element>& Elements() const { return m_elements; }

private:
    // The lookup uses this exact class, and Tag is part of it, so two lists with the same codec
    // but different tags are different types.
    static ListObject& Self(void* address, const char* paramName = "self")
    {
        return ObjectRegistry::Get<ListObject>(address, paramName);
    }
    // Takes 64 bits so that signed and unsigned 32-bit counts both arrive unchanged. A negative
    // count is an argument error, one above the cap an out-of-memory error.
    static void CheckCount(std::int64_t count, const char* paramName)
    {
        if (count < 0)
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "value is negative", paramName);
        }
        if (count > MAX_ELEMENTS)
        {
            throw NativeError(RAVOVID_RAISE_OUT_OF_MEMORY, "too many elements");
        }
    }
    void CheckGrowth(std::size_t more) const
    {
        // Checks the size after growth: a list one short of the cap accepts one more element but
        // not two.
        CheckCount(static_cast<std::int64_t>(m_elements.size() + more), "count");
    }
    /// A position in the list; slack 1 also accepts the end (for inserts).
    std::size_t Position(std::int32_t index, std::size_t slack) const
    {
        // Slack is added to the size instead of subtracting 1 from it, which would wrap on an
        // empty list. There, slack 0 refuses every index and slack 1 accepts only 0.
        if (index < 0 || static_cast<std::size_t>(index) >= m_elements.size() + slack)
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "index out of range", "index");
        }
        return static_cast<std::size_t>(index);
    }
    /// The start of a range of count elements from index, both inside the list.
    std::size_t Range(std::int32_t index, std::int32_t count) const
    {
        if (index < 0 || count < 0)
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "value is negative", index < 0 ? "index" : "count");
        }
        // Both values are widened before the sum, so two large ones cannot overflow. With five
        // elements, index 3 allows a count of 2 but not 3, and index 5 allows only 0.
        if (static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > m_elements.size())
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT, "invalid range");
        }
        return static_cast<std::size_t>(index);
    }
    void AppendCopies(const ListObject& source, std::size_t from, std::size_t count)
    {
        // Copies first: the source may be this list.
        std::vector<Element> copies;
        copies.reserve(count);
        for (std::size_t i = from; i < from + count; ++i)
        {
            copies.push_back(Codec::Copy(source.m_elements[i]));
        }
        // Reached only when every copy has succeeded, so a Codec::Copy that throws leaves the list
        // as it was.
        std::move(copies.begin(), copies.end(), std::back_inserter(m_elements));
    }

    std::vector<Element> m_elements;
};

} // namespace ravovid
