#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEventListener.h"

namespace engine
{
class Object;
}

namespace TamselMeta
{
class Inventory;
}

/// The coin balance an out-of popup shows: its label, the inventory it reads and the subscription
/// to the coins-changed channel, held only while the popup is enabled (content wires the
/// listener's response to the popup's UpdateCoinValue).
class CoinBalance
{
public:
    engine::Ref<engine::Text> label;
    TamselMeta::Inventory* inventory = nullptr;
    Vantu::GameEventListener listener;

    /// Subscribes for the owner unless already subscribed; true when it subscribed now.
    bool Enable(engine::Object& owner);
    /// Drops the subscription, so that the next Enable subscribes again.
    void Disable();
    /// The label shows the inventory's coins.
    void Update();
    bool IsListening() const { return m_isInit; }

private:
    bool m_isInit = false;
};
