#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/IBlastable.h"
#include "board/IData.h"
#include "board/IPreWarmable.h"
#include "board/balls/Spawnable.h"
#include "board/services/CollisionSoundGate.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/kernel/Variable.h"
#include "level/data/MatchableData.h"

namespace VurOzaCore
{

class MatchManager;

/// A ball: a circular body of one colour that the player taps. A short tap asks the match manager
/// for a match, a held touch highlights the touching group, a chained ball cannot be tapped or
/// matched until a blast breaks its chain, a magic ball sends a flyer when it pops.
class Matchable : public Spawnable, public IData<VurOzaCore::MatchableData>, public IBlastable, public IPreWarmable
{
public:
    using MatchableData = VurOzaCore::MatchableData;

    /// A touch shorter than this is a tap.
    static constexpr double TAP_SECONDS = 0.5;
    static constexpr float DELAY_BEFORE_HIGHLIGHT = 0.5f;
    static constexpr float HIGHLIGHT_PULSE_TOTAL_DURATION = 1.0f;
    static constexpr float HIGHLIGHT_PULSE_HALF = 0.2f;
    static constexpr float COLLISION_VOLUME_FACTOR = 0.1f;
    static constexpr double COLLISION_SOUND_COOLDOWN_SECONDS = 0.5;
    /// Sorting places a highlighted ball's renderers move up.
    static constexpr int HIGHLIGHT_SORTING_LIFT = 5;
    static constexpr float RECOLOUR_FLIGHT_SECONDS = 0.25f;

    /// The spawn encoding of an extra index: odd is chained, above 1 is magic.
    static bool ExtraIndexChained(int extraIndex) { return extraIndex % 2 == 1; }
    static bool ExtraIndexMagic(int extraIndex) { return extraIndex > 1; }
    static int ExtraIndex(bool chained, bool magic) { return (chained ? 1 : 0) + (magic ? 2 : 0); }

    engine::Ref<engine::Transform> m_visualsRoot;
    engine::Ref<engine::SpriteRenderer> m_blastHighlight;
    engine::Ref<engine::SpriteRenderer> chain;
    /// One icon object per colour, plain and magic.
    std::vector<engine::Ref<engine::GameObject>> ballIcons;
    std::vector<engine::Ref<engine::GameObject>> magicIcons;
    /// Pop bursts per colour, plain and magic.
    std::vector<const engine::Template*> particles;
    std::vector<const engine::Template*> magicParticles;
    const engine::Template* m_chainBreakParticle = nullptr;
    engine::Ref<engine::GameObject> m_mudParticleSystem;
    engine::Ref<Vantu::AnimationCurveVariable> m_positionCurve;
    const engine::Template* m_flyerPrefab = nullptr;

    MatchableData& Data() override;
    void SetData(const MatchableData& data) override;
    /// A placed ball sets itself up from its record and joins the spawner's live list.
    void LevelDataLoaded(ILevelRoot& level) override;

    /// Sets the ball up for play; the colour argument is not drawn (the icons carry it).
    void Init(int matchIndex, engine::Color color, bool chained, bool magic, bool isPrePlaced);
    using Spawnable::Init;
    /// Recolours the ball.
    void SetIndexAndColor(int matchIndex);
    /// Shows the icon of the colour and magic state, picks the pop burst and shows the chain.
    void UpdateVisuals();
    /// The ball's centre in the world: its body's position (current after every physics step and
    /// query), else its transform's.
    engine::Vector2 WorldPosition2D() const;
    /// The collider's radius times the world scale along x; 0 without a collider.
    float Radius() const;
    /// The sprite of the icon of a colour; null outside the tables.
    std::shared_ptr<engine::Sprite> GetMatchableSprite(int matchIndex, bool magic) const;
    bool Chained() const { return m_isChained; }
    void SetChained(bool chained);
    bool IsMagic() const { return m_isMagic; }
    void SetMagic(bool magic) { m_isMagic = magic; }
    /// Reserved as the target of a flyer on its way.
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    /// The match manager under the root of the ball's tree, found on first use; may be null.
    MatchManager* GetMatchManager();
    /// Whether a touch is held on the ball.
    bool IsTouchHeld() const { return m_touchStarted >= 0.0; }

    /// Starts the highlight pulse through ShowHighlight.
    void PulseHighlight() { ShowHighlight(true); }
    /// Highlights (lifting the ball's renderers and pulsing) or stops it; nothing when unchanged.
    void ShowHighlight(bool enable) override;
    /// A chained ball loses its chain; an unchained one pops (a magic one attacks first).
    void OnBlast() override;
    /// Recolours the ball (newMatchIndex >= 0) and flies a ball image from position to it.
    void AnimateFromPosition(engine::Vector3 position, int newMatchIndex, bool isMagic);
    /// Counts mud areas touching the ball.
    void ToggleMudParticles(bool active);
    float MudLevel() const { return m_mudLevel; }
    /// The bursts to make ahead of play for a ball of colour index with extra index extraIndex; a
    /// negative index uses the ball's own state.
    std::vector<const engine::Template*> GetPrewarmedParticles(int index, int extraIndex) const override;
    /// A ball brings no other object along.
    std::vector<const engine::Template*> GetPrewarmedObjects() const override { return {}; }

    void OnBecameAwake() override;

    /// The touch callbacks, public for the board's tests and bots alike.
    void OnTouchStarted();
    void OnTouchEnded(bool isTouching);

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    engine::Routine TouchHighlight();
    engine::Routine HighlightPulse();
    void PlayCollisionSound(float previousSpeed);
    double Now() const;

    std::unique_ptr<MatchableData> m_data;
    bool m_isChained = false;
    bool m_isMagic = false;
    bool m_selected = false;
    float m_mudLevel = 0.0f;
    int m_mudTouchCount = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_renderers;
    engine::Ref<MatchManager> m_matchManager;
    engine::Ref<engine::CircleCollider2D> m_circleCollider;
    /// Real time the touch began; negative when no touch is held.
    double m_touchStarted = -1.0;
    engine::Coroutine m_touchHighlightCoroutine;
    engine::Coroutine m_highlightCoroutine;
    CollisionSoundGate m_collisionSound{COLLISION_VOLUME_FACTOR, COLLISION_SOUND_COOLDOWN_SECONDS};
    float m_previousVelocityMagnitude = 0.0f;
    SleepWatch m_updateWatch;
};

} // namespace VurOzaCore
