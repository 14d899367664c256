#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace Vantu
{

/// The plain text form of a value as the game writes it into log and map texts: texts unchanged,
/// numbers in invariant form, booleans "True"/"False", absent values (null pointer, empty optional) as `null`.
class TextForm
{
public:
    template <typename T>
    static std::string Of(const T& value, std::string_view null = "null")
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return value ? "True" : "False";
        }
        else if constexpr (std::is_convertible_v<const T&, std::string_view> && std::is_pointer_v<T>)
        {
            return value == nullptr ? std::string(null) : std::string(value);
        }
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        {
            return std::string(std::string_view(value));
        }
        else if constexpr (IsOptional<T>::value)
        {
            return value.has_value() ? Of(*value, null) : std::string(null);
        }
        else if constexpr (std::is_pointer_v<T> || IsSmartPointer<T>::value)
        {
            return value == nullptr ? std::string(null) : Of(*value, null);
        }
        else
        {
            return fmt::format("{}", value);
        }
    }

private:
    template <typename T>
    struct IsOptional : std::false_type
    {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type
    {};
    template <typename T>
    struct IsSmartPointer : std::false_type
    {};
    template <typename T>
    struct IsSmartPointer<std::shared_ptr<T>> : std::true_type
    {};
    template <typename T, typename D>
    struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type
    {};
};

} // namespace Vantu
