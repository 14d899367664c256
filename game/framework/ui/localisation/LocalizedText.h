#pragma once

#include "engine/ui/Text.h"
#include "framework/ui/localisation/LocalizedLabel.h"

namespace engine
{
class GameObject;
}

namespace Vantu::UI
{

/// The plain localised label. A changed argument shows at its next Localize (a key change, a change
/// of the active table, or an explicit call).
class LocalizedText : public LocalizedLabel<engine::Text>
{
public:
    /// Localize on every LocalizedText of the target (and, recursively, its descendants, inactive
    /// ones included); a null target does nothing.
    static void Localize(engine::GameObject* target, bool recursively);
    using LocalizedLabel<engine::Text>::Localize;
};

} // namespace Vantu::UI
