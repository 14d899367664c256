#pragma once

#include <vector>

#include "board/objects/Destroyable.h"
#include "engine/core/Color.h"

namespace engine
{
struct Template;
}

namespace VurOzaCore
{

/// A paint jar: broken by any neighbouring match (when the record allows) or a blast, it throws its
/// colour (a random level colour for a negative one) onto a few visible balls of other colours and
/// leaves the board once the throw has run.
class PaintBall : public Destroyable
{
public:
    int m_amount = 1;
    float m_paintFlightDuration = 0.5f;
    /// The flyer template; may be null (the paint then lands at once).
    const engine::Template* m_flyerPrefab = nullptr;
    /// The jar's tint per paint colour, wired by content; a random-colour jar (or an empty table)
    /// shows the plain tint, so a pooled jar never keeps an earlier colour.
    std::vector<engine::Color> colorTints;
    engine::Color plainTint = engine::Color::White();

    int Amount() const { return m_amount; }
    /// Any colour breaks it when the match flag is set.
    void OnMatchInNeighbor(int matchIndex) override;
    /// Queues the throw; the jar breaks (sound, burst, removal, event) when it runs. Once a life.
    void DestroySelf() override;
    bool ThrowPending() const { return m_throwPending; }

protected:
    void OnReset() override { m_throwPending = false; }
    /// Tints the jar by its paint colour.
    void UpdateVisuals() override;

private:
    bool m_throwPending = false;
};

} // namespace VurOzaCore
