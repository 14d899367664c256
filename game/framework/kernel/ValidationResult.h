#pragma once

#include <map>
#include <string>
#include <utility>

namespace engine
{
class Object;
}

namespace Vantu
{

/// The outcome of checking a configured asset or level component.
struct ValidationResult
{
    ValidationResult() = default;
    ValidationResult(bool valid, std::string text) : isValid(valid), message(std::move(text)) {}

    bool isValid = true;
    std::string message;
};

/// Implemented by configuration that can report problems with itself (templates, level parts).
class IValidatable
{
public:
    virtual ~IValidatable() = default;
    /// Checks the configuration against named objects it depends on.
    virtual ValidationResult Validate(const std::map<std::string, engine::Object*>& dependencies) = 0;
};

} // namespace Vantu
