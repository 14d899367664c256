#pragma once

#include <cstdint>

namespace Vantu
{

/// Configuration warnings the editor's checks can raise, as bits.
enum class Warnings : std::uint32_t
{
    None = 0,
    /// A component takes the engine's per-frame call directly instead of registering with the frame loop.
    DirectFrameCall = 1,
    Any = 0xFFFFFFFFu,
};

/// Marks a type (and the types derived from it) as knowingly raising some warnings: a type declares
/// `static constexpr SuppressWarningAttribute SuppressedWarnings{...}`; made without an argument it
/// suppresses every warning.
struct SuppressWarningAttribute
{
    Warnings m_warnings = Warnings::Any;

    /// Whether any bit of warning is suppressed here.
    constexpr bool Suppresses(Warnings warning) const
    {
        return (static_cast<std::uint32_t>(m_warnings) & static_cast<std::uint32_t>(warning)) != 0;
    }

    /// Whether Provider (or a base it inherits the declaration from) suppresses any bit of warning.
    template <typename Provider>
    static constexpr bool Suppresses(Warnings warning)
    {
        if constexpr (requires { Provider::SuppressedWarnings; })
        {
            return Provider::SuppressedWarnings.Suppresses(warning);
        }
        else
        {
            return false;
        }
    }
};

} // namespace Vantu
