#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

/// A button with a notification blip that can be shown or hidden.
class ButtonWithBlip : public engine::Button
{
public:
    engine::Ref<engine::Image> m_blip;

    /// The blip's object is active exactly when visible; nothing without a blip.
    void SetBlipVisible(bool visible);
};
