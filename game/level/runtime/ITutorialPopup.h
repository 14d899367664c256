#pragma once

#include <cstdint>
#include <functional>

namespace VurOzaCore
{

/// The tutorial card a level start shows before play when its goals ask for one; the screens
/// implement it on a popup, so the goals hold it by a weak handle.
class ITutorialPopup
{
public:
    virtual ~ITutorialPopup() = default;
    /// Shows the card of kind type (the goal record's tutorial name) and keeps onClosed, which its
    /// own close runs once before the card goes.
    virtual void Setup(int32_t type, std::function<void()> onClosed) = 0;
};

} // namespace VurOzaCore
