#pragma once

#include <string>
#include <typeinfo>

namespace Vantu
{

/// Readable names of C++ types for log lines and lookups by type name.
class TypeName
{
public:
    /// The qualified name, e.g. "Vantu::Managers::UpdateManager".
    static std::string FullName(const std::type_info& type);
    /// The name without namespaces or enclosing classes, e.g. "UpdateManager".
    static std::string Name(const std::type_info& type);

    template <typename T>
    static std::string FullName()
    {
        return FullName(typeid(T));
    }
    template <typename T>
    static std::string Name()
    {
        return Name(typeid(T));
    }
};

} // namespace Vantu
