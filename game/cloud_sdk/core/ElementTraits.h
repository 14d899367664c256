#pragma once

// How the containers carry one key or element across the boundary, and how the conversion copies it.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "cloud_sdk/core/Proxy.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{

template <class T>
struct ElementTraits;

/// Texts cross as NUL-terminated UTF-8; results arrive in buffers the binding takes over.
template <>
struct ElementTraits<std::string>
{
    using Arg = const char*;
    using Result = char*;
    using Slot = std::string;
    static constexpr bool IS_TEXT = true;
    static constexpr bool IS_RECORD = false;

    static Arg ToNative(const std::string& value) { return value.c_str(); }
    static std::string FromNative(Result value) { return RAVOVID::SWIGStringHelper::Take(value); }
    static std::string FromNativeCopy(Result value) { return FromNative(value); }
    static bool Equal(const std::string& a, const std::string& b) { return a == b; }
    static std::string Copy(const std::string& value) { return value; }
};

/// Numbers and enumerations cross by value (enumerations as 32-bit integers).
template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct ElementTraits<T>
{
    using Arg = std::conditional_t<std::is_enum_v<T>, std::int32_t, T>;
    using Result = Arg;
    using Slot = T;
    static constexpr bool IS_TEXT = false;
    static constexpr bool IS_RECORD = false;

    static Arg ToNative(T value) { return static_cast<Arg>(value); }
    static T FromNative(Result value) { return static_cast<T>(value); }
    static T FromNativeCopy(Result value) { return FromNative(value); }
    static bool Equal(T a, T b) { return a == b; }
    static T Copy(T value) { return value; }
};

/// Records cross by address. A read gives a new borrowed proxy onto the element; a copy gives an owned
/// proxy; two records are equal by the record's own equality where it has one (every read is a new
/// proxy, so identity would never match), else when they stand for the same native element.
template <class T>
    requires std::derived_from<T, Proxy>
struct ElementTraits<T>
{
    using Arg = void*;
    using Result = void*;
    using Slot = std::optional<T>;
    static constexpr bool IS_TEXT = false;
    static constexpr bool IS_RECORD = true;

    static_assert(std::is_copy_constructible_v<T>, "a record element needs its copy constructor");

    static Arg ToNative(const T& value) { return Proxy::getCPtr(&value); }
    static T FromNative(Result value) { return T(value, false); }
    static T FromNativeCopy(Result value) { return T(value, true); }
    static bool Equal(const T& a, const T& b)
    {
        if constexpr (std::equality_comparable<T>)
        {
            return a == b;
        }
        else
        {
            return Proxy::getCPtr(&a) == Proxy::getCPtr(&b);
        }
    }
    static T Copy(const T& value) { return T(value); }
};

} // namespace Zelk
