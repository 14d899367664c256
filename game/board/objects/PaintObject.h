#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/IBlastable.h"
#include "board/IData.h"
#include "board/ILevelReferencer.h"
#include "board/balls/Interactable.h"
#include "engine/core/Color.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "framework/ui/animation/SpineAnimator.h"
#include "level/data/PaintObjectData.h"

namespace engine
{
struct Template;
}

namespace VurOzaCore
{

/// A paint spinner: the first blast sets it spinning ("Hit", then "HitLoop"), the second throws its
/// colour onto a few visible balls (a random level colour for a negative one) with "Trigger", after
/// which it stands "Still" and is ready again. Matches next to it do nothing. Its skin and its flyers'
/// sprite and trail are those of its colour; its spinning sound follows the game audio's mute.
class PaintObject : public Interactable, public IBlastable, public ILevelReferencer, public IData<PaintObjectData>
{
public:
    using PaintObjectData = VurOzaCore::PaintObjectData;

    enum class State : int
    {
        Undamaged = 0,
        Damaged = 1,
        Activated = 2,
    };

    struct Animations
    {
        Vantu::SpineAnimator::Animation still{"Still", false};
        Vantu::SpineAnimator::Animation hit{"Hit", false};
        Vantu::SpineAnimator::Animation hitLoop{"HitLoop", true};
        Vantu::SpineAnimator::Animation trigger{"Trigger", false};
    };

    static constexpr const char* SPIN_SOUND = "gameplay/ballspinner_start";

    int MatchIndex = 0;
    int m_amount = 3;
    float m_paintFlightDuration = 0.5f;
    /// The flyer template; may be null (the paint then lands at once).
    const engine::Template* m_flyerPrefab = nullptr;
    // Wired by content; each may be null or short.
    engine::Ref<Vantu::SpineAnimator> m_spineAnimator;
    /// The skin of each colour index.
    std::vector<std::string> m_indexSkinNames;
    /// The flyer's sprite and trail colour of each colour index.
    std::vector<std::shared_ptr<engine::Sprite>> m_indexFlySprites;
    std::vector<engine::Color> m_indexFlyColors;
    Animations m_animations;

    PaintObjectData& Data() override { return m_data; }
    void SetData(const PaintObjectData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}
    ILevelRoot* Level() const override { return m_level.Get(); }
    void SetLevel(ILevelRoot* level) override { m_level = level; }

    void OnBlast() override { AdvanceState(); }
    void AdvanceState();
    State CurrentState() const { return m_state; }
    /// The skin of its colour, when the colour has one.
    void UpdateVisuals();
    /// Follows the game audio's mute: a change sets the spinning sound's volume on this object.
    void ApplyMute(bool muted);
    bool TemporarilyMuted() const { return m_temporarily_muted; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Throw();

    PaintObjectData m_data;
    State m_state = State::Undamaged;
    bool m_temporarily_muted = false;
    engine::InterfaceRef<ILevelRoot> m_level;
};

} // namespace VurOzaCore
