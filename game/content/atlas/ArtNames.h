#pragma once

#include <array>
#include <string>

/// The names of the drawn sprites of the "UI_Main" atlas, shared by the painter that draws them at
/// build time (game/content/art) and the content that shows them.
namespace ArtNames
{

inline constexpr int BALL_COLOURS = 6;

/// The glossy ball of a colour index, with its colour's shape mark.
inline std::string Ball(int colour)
{
    return "Ball" + std::to_string(colour);
}
/// The magic ball of a colour index: the ball with a sparkle.
inline std::string MagicBall(int colour)
{
    return "MagicBall" + std::to_string(colour);
}

inline constexpr const char* CHAIN = "Chain";
inline constexpr const char* HIGHLIGHT = "Highlight";
inline constexpr const char* FINGER = "Finger";

/// The booster marks: line, cross, circle, in the order of the booster characters.
inline constexpr std::array<const char*, 3> BOOSTERS = {"BoosterLine", "BoosterCross", "BoosterCircle"};
/// The power-up icons: shooting star, hammer, tornado, colour removal, in the order of the buttons.
inline constexpr std::array<const char*, 4> POWER_UPS = {"PowerUpStar", "PowerUpHammer", "PowerUpTornado",
                                                         "PowerUpColourRemoval"};

inline constexpr const char* PAINT_JAR = "PaintJar";
inline constexpr const char* EGG = "Egg";
inline constexpr const char* TRAP = "Trap";
inline constexpr const char* ROCK = "Rock";
inline constexpr const char* GLASS = "Glass";

inline constexpr const char* COIN = "Coin";
inline constexpr const char* HEART = "Heart";
inline constexpr const char* STAR = "Star";
inline constexpr const char* CHEST = "Chest";
inline constexpr const char* LOCK = "Lock";
inline constexpr const char* KEY = "Key";

inline constexpr const char* RIBBON = "Ribbon";
/// A piece of confetti paper, drawn white so that each piece is tinted its own colour.
inline constexpr const char* CONFETTI = "Confetti";
inline constexpr const char* BUTTON_PRESSED = "ButtonBoxPressed";

} // namespace ArtNames
