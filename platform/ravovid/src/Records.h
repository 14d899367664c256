#pragma once

// The library's small records.

#include <cstdint>
#include <string>
#include <variant>

#include "NativeObject.h"

namespace ravovid
{

class VersionObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Version"; }

    std::int32_t m_major = 0;
    std::int32_t m_minor = 0;
    std::int32_t m_revision = 0;
    std::int32_t m_hotfix = 0;
    std::string m_string;
};

/// One profile-field value; the alternatives follow the binding's type numbers (null, text, bool,
/// integer, double).
class VariantObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Variant"; }

    std::variant<std::monostate, std::string, bool, std::int64_t, double> m_value;
};

} // namespace ravovid
