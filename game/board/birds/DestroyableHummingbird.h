#pragma once

#include "board/objects/Destroyable.h"
#include "engine/core/Ref.h"

namespace VurOzaCore
{

class HummingBird;

/// The shell around a hummingbird on the same object: a neighbouring match of its colour (of any
/// colour without one) wakes the bird. A blast reaches the bird through the bird itself, so the shell
/// ignores it, and a bird that strikes its own shell does nothing to it.
class DestroyableHummingbird : public Destroyable
{
public:
    /// Wakes the bird when the shell breaks by matches and the colour is unset or matchIndex.
    void OnMatchInNeighbor(int matchIndex) override;
    /// Nothing: the bird takes the blast itself.
    void OnBlast() override {}
    HummingBird* Bird() const { return m_hummingBird.Get(); }

protected:
    void OnStart() override;

private:
    engine::Ref<HummingBird> m_hummingBird;
};

} // namespace VurOzaCore
