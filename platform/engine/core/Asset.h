#pragma once

#include "engine/core/Object.h"

namespace engine
{

class Runtime;

/// A configured data object owned by the AssetRegistry for the whole run (event channels,
/// variables, settings). OnEnable runs when created, OnDisable and OnDestroy at removal.
class Asset : public Object
{
public:
    Asset() = default;

    Runtime& GetRuntime() const { return *m_runtime; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class AssetRegistry;

    Runtime* m_runtime = nullptr;
};

} // namespace engine
