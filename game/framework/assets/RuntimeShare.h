#pragma once

#include <memory>
#include <utility>

#include "engine/core/Runtime.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

/// Hands an object that its harness owns (a cache kept across runtimes) to one runtime, as a value
/// of that runtime's registry, for the rest of the runtime's run.
template <class T>
class RuntimeShare final
{
public:
    /// The object handed to the runtime; null when none was.
    static std::shared_ptr<T> Of(const engine::Runtime& runtime)
    {
        const auto* share = SingletonRegistry::FindValueIn<RuntimeShare>(&runtime);
        return share != nullptr ? share->m_shared : nullptr;
    }

    static void Share(engine::Runtime& runtime, std::shared_ptr<T> shared)
    {
        SingletonRegistry::Of(runtime).Value<RuntimeShare>().m_shared = std::move(shared);
    }

private:
    std::shared_ptr<T> m_shared;
};

} // namespace Vantu
