#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine
{

/// A 128-bit identifier. NewGuid makes random (version 4) ones from the secure random source.
class Guid
{
public:
    /// The all-zero identifier.
    Guid() = default;
    /// A new random version-4 identifier.
    static Guid NewGuid();

    /// The form "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hexadecimal.
    std::string ToString() const;
    /// The 16 bytes in the order ToString writes them.
    const std::array<std::uint8_t, 16>& GetBytes() const { return m_bytes; }
    /// Whether this is the all-zero identifier.
    bool IsEmpty() const;

    friend bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace engine
