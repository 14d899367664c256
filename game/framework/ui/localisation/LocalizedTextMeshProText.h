#pragma once

#include "engine/ui/Text.h"
#include "framework/ui/localisation/LocalizedLabel.h"

namespace Vantu::UI
{

/// The rich localised label: it catches no touches and relocalises as soon as an argument changes.
class LocalizedTextMeshProText : public LocalizedLabel<engine::RichText>
{
public:
    const std::string& LocalizationKey() const { return GetKey(); }

    void Awake() override
    {
        LocalizedLabel<engine::RichText>::Awake();
        SetRaycastTarget(false);
    }

protected:
    void OnArgumentChanged() override { Localize(); }
};

} // namespace Vantu::UI
