#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// One profile-field value.
class Variant : public Proxy
{
public:
    enum class VariantType : std::int32_t
    {
        TypeNull = 0,
        TypeString = 1,
        TypeBoolean = 2,
        TypeInt = 3,
        TypeDouble = 4,
    };

    /// A new, owned null value.
    Variant();
    /// A new, owned text value; raises a pending native error.
    explicit Variant(std::string_view value);
    explicit Variant(const char* value) : Variant(std::string_view(value)) {}
    explicit Variant(bool value);
    explicit Variant(std::int32_t value);
    explicit Variant(std::int64_t value);
    explicit Variant(double value);
    /// A new, owned copy of the other value's native record; raises a pending native error.
    Variant(const Variant& other);
    Variant(Variant&&) noexcept = default;
    Variant& operator=(Variant&&) noexcept = default;
    /// Wraps a native value; owns it when cMemoryOwn.
    Variant(void* cPtr, bool cMemoryOwn);

    VariantType GetVariantType() const;
    std::string StringValue() const;
    std::int64_t IntValue() const;
    double DoubleValue() const;
    bool BoolValue() const;
};

} // namespace Zelk
