#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/Popup.h"

/// The tutorial card: the picture and the description of one tutorial kind; it calls back once
/// closed.
class TutorialPopup : public Vantu::UI::Popup
{
public:
    /// The tutorial kinds, as the level file's goal data stores them.
    enum class TutorialType
    {
        CombineTolber = 0,
        EscortEgg = 1,
        SnorbBalloons = 2,
        SnorbLockBall = 3,
        NightmareCloud = 4,
        MatchFourForTolber = 5,
        CombineZippet = 6,
        SnorbLockKey = 7,
        ChainedBalls = 8,
        Rock = 9,
        Jelly = 10,
        Hummingbird = 11,
        Glass = 12,
        PaintJar = 13,
        PaintSpinner = 14,
        BirdProof = 15,
        GlassWall = 16,
        MagicMatchable = 17,
    };

    struct Tutorial
    {
        TutorialType type = TutorialType::CombineTolber;
        std::shared_ptr<engine::Sprite> sprite;
        std::string descriptionKey;
    };

    // Wired by content; may be null.
    engine::Ref<engine::Image> m_image;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_text;
    std::vector<Tutorial> m_tutorials;

    /// Shows the first tutorial of that kind (a kind the list lacks keeps the template's picture and
    /// text) and keeps the callback for the close.
    void Setup(TutorialType type, Action callback);
    /// Runs the kept callback, then closes.
    void Close() override;
    /// Shows the tutorial at that index without a callback; false for an index outside the list.
    bool ShowPopupPreview(int index) override;

private:
    Action m_callback;
};
