#pragma once

#include <type_traits>
#include <typeinfo>

namespace engine
{

/// Identifies a type by an address fixed at link time, so lookups by type compare one pointer
/// instead of hashing a type name or walking bases. Never stored across runs.
using TypeKey = const void*;

/// The anchor whose address is T's key. Each holds its own type's type_info, so no two anchors have
/// equal contents and no linker can fold them into one address.
template <class T>
inline constexpr const std::type_info* TYPE_KEY_ANCHOR = &typeid(T);

template <class T>
constexpr TypeKey TypeKeyOf()
{
    return &TYPE_KEY_ANCHOR<std::remove_cv_t<T>>;
}

} // namespace engine
