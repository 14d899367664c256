#pragma once

#include "framework/ui/views/PrefabPlaceholder.h"

namespace Vantu::UI
{

/// A placeholder for UI templates: the instance also takes its anchors, offsets and pivot.
class UIPrefabPlaceholder : public PrefabPlaceholder
{
protected:
    /// Local placement, then anchor max, anchor min, offset max, offset min and pivot, in that order;
    /// the rect values are skipped (with an error) unless both sides have rect transforms.
    void CopyPlacement(engine::GameObject& instance) override;
};

} // namespace Vantu::UI
