/*
 * Turns runtime type information into readable text by demangling, then cuts the scopes off for
 * the short form.
 */
#include "framework/kernel/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Vantu
{

std::string TypeName::FullName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; on failure the raw name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName::Name(const std::type_info& type)
{
    std::string full = FullName(type);
    // Only scopes outside template arguments count: "A::B<C::D>" is named "B<C::D>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < full.size(); ++i)
    {
        if (full[i] == '<')
        {
            ++depth;
        }
        else if (full[i] == '>')
        {
            --depth;
        }
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':')
        {
            // For "A::B<C::D>" start becomes 3 at i = 1; the later "::" is met at depth 1 and
            // ignored.
            start = i + 2;
        }
    }
    return full.substr(start);
}

} // namespace Vantu
