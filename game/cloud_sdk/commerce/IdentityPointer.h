#pragma once

namespace Zelk
{

/// The identity session's shared native pointer, from which the commerce services are built; each
/// service passes it to its native constructor, which keeps its own copy.
struct IdentityPointer
{
    void* cPtr = nullptr;
};

} // namespace Zelk
