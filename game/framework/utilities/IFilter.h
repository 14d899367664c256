#pragma once

namespace TamselWorld
{

/// Accepts or rejects one value; the search operations of GenericList ask it once per element.
template <typename T>
class IFilter
{
public:
    virtual ~IFilter() = default;
    /// Whether the value is accepted.
    virtual bool Filter(const T& value) const = 0;
};

} // namespace TamselWorld
