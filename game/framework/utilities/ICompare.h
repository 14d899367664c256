#pragma once

#include <cstdint>

namespace TamselWorld
{

/// Orders two values for GenericList::Sort.
template <typename T>
class ICompare
{
public:
    virtual ~ICompare() = default;
    /// Negative when a sorts before b, 0 when equal, positive when after.
    virtual int32_t Compare(const T& a, const T& b) const = 0;
};

} // namespace TamselWorld
