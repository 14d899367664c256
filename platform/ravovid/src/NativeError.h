#pragma once

#include <stdexcept>
#include <string>

#include "ravovid/RavovidTypes.h"

namespace ravovid
{

/// A failure inside the library; the entry that meets it reports it through the raiser of its kind.
class NativeError : public std::runtime_error
{
public:
    NativeError(RavovidRaiserKind kind, const std::string& message, std::string paramName = {})
        : std::runtime_error(message), m_kind(kind), m_paramName(std::move(paramName))
    {}

    RavovidRaiserKind Kind() const { return m_kind; }
    const std::string& ParamName() const { return m_paramName; }

private:
    RavovidRaiserKind m_kind;
    std::string m_paramName;
};

} // namespace ravovid
