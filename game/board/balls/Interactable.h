#pragma once

#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// Base of every board object that reacts to a match next to it (destroyables, paint spinners).
class Interactable : public Vantu::MonoBehaviour
{
public:
    /// A group of colour matchIndex popped touching this object; nothing in the base.
    virtual void OnMatchInNeighbor(int /*matchIndex*/) {}
};

} // namespace VurOzaCore
