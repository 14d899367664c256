#pragma once

#include <string>

namespace VurOzaCore
{

/// Payload of the moves channels: a number of moves.
struct GenericAmount
{
    int amount = 0;

    static GenericAmount Create(int amount) { return GenericAmount{amount}; }
};

/// Payload of the floating-text channel: the localisation key of the text to float.
struct FloatingTextMessage
{
    std::string messageKey;

    static FloatingTextMessage Create(std::string messageKey) { return FloatingTextMessage{std::move(messageKey)}; }
};

} // namespace VurOzaCore
