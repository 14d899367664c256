#pragma once

#include "engine/core/Asset.h"
#include "framework/kernel/IInitializable.h"

namespace Vantu
{

/// A configured manager asset that the boot loader starts: holds the start-up state that IsInit
/// answers, so that each manager only says when it becomes initialised and when it stops being so.
class ManagerAsset : public engine::Asset, public IInitializable
{
public:
    bool IsInit() const override { return m_isInit; }

protected:
    /// Marks the manager initialised (Init) or not (Reset).
    void SetIsInit(bool isInit) { m_isInit = isInit; }

private:
    bool m_isInit = false;
};

} // namespace Vantu
