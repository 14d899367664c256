#pragma once

#include <memory>
#include <utility>

#include "engine/core/EngineServer.h"
#include "engine/core/Runtime.h"

namespace Vantu
{

/// Hands an object that its harness owns (a cache kept across runtimes) to one runtime, through a
/// server of that runtime, for the rest of the runtime's run.
template <class T>
class RuntimeShare final : public engine::EngineServer
{
public:
    /// The object handed to the runtime; null when none was.
    static std::shared_ptr<T> Of(const engine::Runtime& runtime)
    {
        const auto* share = runtime.FindServer<RuntimeShare>();
        return share != nullptr ? share->m_shared : nullptr;
    }

    static void Share(engine::Runtime& runtime, std::shared_ptr<T> shared)
    {
        runtime.GetServer<RuntimeShare>().m_shared = std::move(shared);
    }

private:
    std::shared_ptr<T> m_shared;
};

} // namespace Vantu
