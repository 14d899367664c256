#pragma once

// How keys and elements cross the boundary: in from an argument (copied, so nothing points into the
// caller's buffer), out as a result (texts through the binding's string entry, records by address).

#include <memory>
#include <string>

#include "Boundary.h"
#include "NativeObject.h"

namespace ravovid
{

struct TextCodec
{
    using Arg = const char*;
    using Result = char*;
    using Stored = std::string;

    static Stored In(Arg value, const char* paramName)
    {
        if (value == nullptr)
        {
            throw NativeError(RAVOVID_RAISE_ARGUMENT_NULL, "Text argument is null.", paramName);
        }
        return value;
    }
    static Result Out(const Stored& value) { return Boundary::MakeText(value); }
    static Result OutCopy(const Stored& value) { return Out(value); }
    static Stored Copy(const Stored& value) { return value; }
    static bool Equal(const Stored& a, const Stored& b) { return a == b; }
};

template <class T>
struct NumberCodec
{
    using Arg = T;
    using Result = T;
    using Stored = T;

    static Stored In(Arg value, const char*) { return value; }
    static Result Out(Stored value) { return value; }
    static Result OutCopy(Stored value) { return value; }
    static Stored Copy(Stored value) { return value; }
    static bool Equal(Stored a, Stored b) { return a == b; }
};

/// An enumeration argument, checked against its values 0 to count - 1: a wild number is an error,
/// never an index or a case that no switch handles.
template <class Enum>
Enum EnumIn(std::int32_t value, std::int32_t count, const char* paramName)
{
    if (value < 0 || value >= count)
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT_OUT_OF_RANGE, "Enumeration value out of range.", paramName);
    }
    return static_cast<Enum>(value);
}

/// Records are kept as the library's own copies; reads by position give the element's address.
template <class Record>
struct RecordCodec
{
    using Arg = void*;
    using Result = void*;
    using Stored = std::unique_ptr<Record>;

    static Stored In(Arg value, const char* paramName)
    {
        return std::make_unique<Record>(ObjectRegistry::Get<Record>(value, paramName));
    }
    static Result Out(const Stored& value) { return static_cast<NativeObject*>(value.get()); }
    static Result OutCopy(const Stored& value) { return ObjectRegistry::Publish(new Record(*value)); }
    static Stored Copy(const Stored& value) { return std::make_unique<Record>(*value); }
    static bool Equal(const Stored& a, const Stored& b) { return a == b; }
};

} // namespace ravovid
