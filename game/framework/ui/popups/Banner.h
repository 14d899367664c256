#pragma once

#include "engine/core/Ref.h"
#include "framework/ui/views/UIView.h"

namespace Vantu::UI
{

class PopupHost;

/// A persistent bar over the screen, made once per type by the host and re-shown by it.
class Banner : public UIView
{
public:
    /// Keeps the host; called once, when the host makes the banner.
    virtual void Init(PopupHost& host) { m_host = &host; }
    virtual void Open() {}
    /// Hides the banner's object.
    virtual void Close() { GetGameObject().SetActive(false); }

protected:
    PopupHost* m_host = nullptr;
};

} // namespace Vantu::UI
