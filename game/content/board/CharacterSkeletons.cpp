/*
 * Describes the game's characters and popups as JSON text and parses that text into skeleton data.
 * Each public builder lists its bones, parents before children, then its animations, whose tracks
 * are keyed by bone name, and writes both out with a scale of 0.01. The helpers above them produce
 * the keys, tracks and events. Load takes one of these builders as a function, runs it inside the
 * content cache and returns the parsed result for sharing. Bone names tie a document together, so
 * renaming a bone means changing its children's parent names, its tracks and its skin entries as
 * well.
 */
#include "content/board/CharacterSkeletons.h"

#include <nlohmann/json.hpp>

#include "framework/assets/ContentBuildCache.h"
#include "framework/kernel/Debug.h"

namespace CharacterSkeletons
{
namespace
{
using nlohmann::json;

// Written in the order red, green, blue, alpha, with the components as fractions from 0 to 1.
json Rgba(engine::Color c)
{
    return json::array({c.r, c.g, c.b, c.a});
}

// One size fills both width and height, so shapes start out square; a builder that needs another
// proportion overwrites the two fields afterwards. Positions are relative to the parent and, like
// sizes, are given before the 0.01 scale.
json Bone(const char* name, const char* parent, float x, float y, const std::string& shape, float size, engine::Color c,
          int order)
{
    json bone = {{"name", name},  {"x", x},         {"y", y},           {"shape", shape},
                 {"width", size}, {"height", size}, {"color", Rgba(c)}, {"order", order}};
    // A null parent leaves the key out, which also keeps a null pointer away from the library's
    // string conversion.
    if (parent)
    {
        bone["parent"] = parent;
    }
    return bone;
}

// Serves position and scale tracks alike: y = 2 lifts a bone by 2 in a position track and doubles
// its height in a scale track.
json Key(float time, float x, float y)
{
    return {{"time", time}, {"x", x}, {"y", y}};
}
// Rotation keys carry a single angle in place of x and y.
json Angle(float time, float angle)
{
    return {{"time", time}, {"angle", angle}};
}

// The JSON library reads a brace list made of name and value pairs as an object, which is how
// callers write tracks keyed by bone. The duration is stated separately from the keys and isn't
// checked against them, so both have to be changed together. Without events an empty list is
// written, so the field is present either way.
json Animation(const char* name, float duration, json bones, json events = json::array())
{
    return {{"name", name}, {"duration", duration}, {"bones", std::move(bones)}, {"events", std::move(events)}};
}

json Hit(float time)
{
    // The list is spelled out so that a single event is still written as an array holding one
    // object.
    return json::array({{{"name", "Hit"}, {"time", time}}});
}

/// A squash on the body: up to (sx, sy) at the middle and back.
json Squash(float duration, float sx, float sy)
{
    // Squash(0.8, 1.15, 0.85) goes from 1 to 1.15 wide and 0.85 tall at 0.4 seconds and back to 1
    // at 0.8. Starting and ending at rest lets it repeat without a jump.
    return {{"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(duration * 0.5f, sx, sy), Key(duration, 1.0f, 1.0f)})}};
}

// Swings to one side at a quarter of the time, to the other at three quarters and back to 0.
// Wiggle(0.8, 12) reaches 12 at 0.2 seconds and -12 at 0.6.
json Wiggle(float duration, float angle)
{
    return {{"rotation", json::array({Angle(0.0f, 0.0f), Angle(duration * 0.25f, angle),
                                      Angle(duration * 0.75f, -angle), Angle(duration, 0.0f)})}};
}

// Flattens the eyes to a tenth of their height at the middle, leaving a thin line. It returns
// tracks for bones named eyeL and eyeR, so it suits skeletons that have both.
json Blink(float duration)
{
    const json keys = {
        {"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(duration * 0.5f, 1.0f, 0.1f), Key(duration, 1.0f, 1.0f)})}};
    return {{"eyeL", keys}, {"eyeR", keys}};
}

json Attack(const char* name, float duration, float pump)
{
    return Animation(name, duration,
                     {{"body", Squash(duration, pump, 1.0f / pump)}, {"root", Wiggle(duration, 20.0f * pump)}},
                     Hit(duration * 0.45f));
}
} // namespace

// The body is 50 units across, which the 0.01 scale turns into 0.5, the diameter of a ball with
// radius 0.25. Face parts hang on the body and pupils on their eyes, so a squash of the body
// carries the whole face along.
std::string BoosterCharacterJson(const std::string& bodyShape, engine::Color body, bool withStreak)
{
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color dark{0.1f, 0.1f, 0.15f, 1.0f};
    const engine::Color beak{1.0f, 0.75f, 0.2f, 1.0f};
    // The root has no shape; it exists to be moved, turned and scaled as a whole. The pupils sit 1
    // unit towards the middle, so the eyes look slightly inward.
    json bones = json::array({{{"name", "root"}},
                              Bone("body", "root", 0.0f, 0.0f, bodyShape, 50.0f, body, 0),
                              Bone("eyeL", "body", -9.0f, 8.0f, "Circle", 12.0f, white, 1),
                              Bone("eyeR", "body", 9.0f, 8.0f, "Circle", 12.0f, white, 1),
                              Bone("pupilL", "eyeL", 1.0f, 0.0f, "Circle", 5.0f, dark, 2),
                              Bone("pupilR", "eyeR", -1.0f, 0.0f, "Circle", 5.0f, dark, 2),
                              Bone("beak", "body", 0.0f, -5.0f, "RoundedBox", 9.0f, beak, 3)});
    // Of these animations the three attacks alone carry an event. Merge ends at a full turn, the
    // same pose it began in, and Created starts at a fifth of the size, overshoots to 1.15 at 0.3
    // seconds and settles at 1.
    json animations = json::array({
        Animation(
            "IdleLoop", 1.2f,
            {{"body",
              {{"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.6f, 0.0f, 2.0f), Key(1.2f, 0.0f, 0.0f)})}}}}),
        Animation("IdleBlink", 0.3f, Blink(0.3f)),
        Animation("IdleBlink2", 0.5f, Blink(0.5f)),
        Animation("Activity1", 0.8f, {{"root", Wiggle(0.8f, 12.0f)}}),
        Animation("Activity2", 0.8f, {{"body", Squash(0.8f, 1.15f, 0.85f)}}),
        Animation("Activity3", 1.0f, {{"beak", Squash(1.0f, 1.4f, 1.4f)}}),
        Attack("Attack1", 0.6f, 1.2f),
        Attack("Attack2", 0.7f, 1.3f),
        Attack("Attack3", 0.8f, 1.4f),
        Animation(
            "Created", 0.4f,
            {{"root",
              {{"scale", json::array({Key(0.0f, 0.2f, 0.2f), Key(0.3f, 1.15f, 1.15f), Key(0.4f, 1.0f, 1.0f)})}}}}),
        Animation("Fall", 0.4f, {{"body", Squash(0.4f, 1.2f, 0.8f)}}),
        Animation("Merge", 0.4f, {{"root", {{"rotation", json::array({Angle(0.0f, 0.0f), Angle(0.4f, 360.0f)})}}}}),
        Animation("Triggered", 0.5f, {{"root", Wiggle(0.5f, 25.0f)}}),
    });
    // The extra animation is appended at the end, so the rest of the skeleton is the same with or
    // without it.
    if (withStreak)
    {
        const engine::Color flame{1.0f, 0.45f, 0.1f, 1.0f};
        // The body fades from the flame colour to its own colour over the same 0.6 seconds in
        // which the root pops up to size, so the character ends in its normal look.
        animations.push_back(Animation(
            "Streak", 0.6f,
            {{"root",
              {{"scale", json::array({Key(0.0f, 0.1f, 0.1f), Key(0.45f, 1.25f, 1.25f), Key(0.6f, 1.0f, 1.0f)})}}},
             {"body",
              {{"color",
                json::array({{{"time", 0.0f}, {"color", Rgba(flame)}}, {{"time", 0.6f}, {"color", Rgba(body)}}})}}}}));
    }
    return json{{"scale", 0.01f}, {"bones", std::move(bones)}, {"animations", std::move(animations)}}.dump();
}

namespace
{
/// The four animations of a level-end skeleton from its tracks, with the events the popup waits for.
json LevelEndAnimations(json start, json end, json preEnding, json popupLoop)
{
    // Names, durations and event times are fixed here, so the tracks passed in must be keyed to
    // fit: 1.2 seconds for the start, 0.8 for the end, 0.6 for the pre-ending loop and 1.0 for the
    // popup loop. Skip comes 0.4 seconds into Start, and PopupHandsAppear 0.5 seconds into End.
    return json::array({
        Animation("Start", 1.2f, std::move(start), json::array({{{"name", "Skip"}, {"time", 0.4f}}})),
        Animation("End", 0.8f, std::move(end), json::array({{{"name", "PopupHandsAppear"}, {"time", 0.5f}}})),
        Animation("PreEndingLoop", 0.6f, std::move(preEnding)),
        Animation("PopupLoop", 1.0f, std::move(popupLoop)),
    });
}

// Ends at natural size instead of returning to where it began, unlike Squash. Grow(0.2, 1.2, 1.2)
// starts at 0.2, overshoots to 1.2 at 0.6 seconds and rests at 1 from 1.2.
json Grow(float from, float overshoot, float duration)
{
    return {{"scale", json::array({Key(0.0f, from, from), Key(duration * 0.5f, overshoot, overshoot),
                                   Key(duration, 1.0f, 1.0f)})}};
}
} // namespace

// A larger figure whose body is 160 units, or 1.6 after scaling. The arms hang on the root instead
// of the body, so they keep their own shape and place while the body squashes, and their lower
// order sets them behind it.
std::string LevelEndCharacterJson(engine::Color body)
{
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color dark{0.1f, 0.1f, 0.15f, 1.0f};
    const engine::Color beak{1.0f, 0.55f, 0.15f, 1.0f};
    const engine::Color cheek{1.0f, 0.5f, 0.55f, 1.0f};
    json bones = json::array({{{"name", "root"}},
                              Bone("armL", "root", -78.0f, 10.0f, "Circle", 40.0f, body, 0),
                              Bone("armR", "root", 78.0f, 10.0f, "Circle", 40.0f, body, 0),
                              Bone("body", "root", 0.0f, 0.0f, "Circle", 160.0f, body, 1),
                              Bone("belly", "body", 0.0f, -30.0f, "Circle", 90.0f, white, 2),
                              Bone("eyeL", "body", -30.0f, 30.0f, "Circle", 42.0f, white, 3),
                              Bone("eyeR", "body", 30.0f, 30.0f, "Circle", 42.0f, white, 3),
                              Bone("pupilL", "eyeL", 4.0f, 0.0f, "Circle", 18.0f, dark, 4),
                              Bone("pupilR", "eyeR", -4.0f, 0.0f, "Circle", 18.0f, dark, 4),
                              Bone("cheekL", "body", -52.0f, 0.0f, "Circle", 22.0f, cheek, 3),
                              Bone("cheekR", "body", 52.0f, 0.0f, "Circle", 22.0f, cheek, 3),
                              Bone("beak", "body", 0.0f, 4.0f, "RoundedBox", 26.0f, beak, 5)});
    // Comes up from 120 below, passes 40 above at 0.5 seconds and settles at 0 when Start ends.
    const json jump = {
        {"position", json::array({Key(0.0f, 0.0f, -120.0f), Key(0.5f, 0.0f, 40.0f), Key(1.2f, 0.0f, 0.0f)})}};
    // Finishes at 60 and not at 0, so the arms are still raised when End is over. The travel is
    // purely vertical, which lets both arms share the track.
    const json armUp = {
        {"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.4f, 0.0f, 70.0f), Key(0.8f, 0.0f, 60.0f)})}};
    // Returns to 0 at 1.0 seconds, the length of PopupLoop, so the loop closes without a jump.
    const json wave = {
        {"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.5f, 0.0f, 20.0f), Key(1.0f, 0.0f, 0.0f)})}};
    json start = {{"root", jump}, {"body", Grow(0.2f, 1.2f, 1.2f)}};
    json end = {{"body", Squash(0.8f, 1.3f, 0.8f)}, {"armL", armUp}, {"armR", armUp}};
    json preEnding = {{"root", Wiggle(0.6f, 8.0f)}};
    json popupLoop = {{"body", Squash(1.0f, 1.05f, 0.95f)}, {"armL", wave}, {"armR", wave}};
    // Blinking is added to these two track sets. Neither has eye tracks yet, so the merge
    // overwrites nothing.
    for (json* tracks : {&start, &popupLoop})
    {
        // The blink is stretched to the animation it joins, 1.2 seconds for Start and 1.0 for
        // PopupLoop, which puts the closed eyes at its middle.
        json blink = Blink(tracks == &start ? 1.2f : 1.0f);
        tracks->update(blink);
    }
    return json{{"scale", 0.01f},
                {"bones", std::move(bones)},
                {"animations",
                 LevelEndAnimations(std::move(start), std::move(end), std::move(preEnding), std::move(popupLoop))}}
        .dump();
}

// Five round plates on a wide band that pop in one by one, bob in turn and shrink away together.
// It goes through LevelEndAnimations, so it has the same animation names, lengths and events as
// the character.
std::string LevelEndLetteringJson()
{
    // Colours and names are matched by index. Another plate needs an entry in both lists, a higher
    // loop limit and a new centre value in the x formula.
    const engine::Color plates[] = {{0.96f, 0.36f, 0.42f, 1.0f},
                                    {1.0f, 0.78f, 0.2f, 1.0f},
                                    {0.35f, 0.8f, 0.45f, 1.0f},
                                    {0.3f, 0.62f, 0.95f, 1.0f},
                                    {0.7f, 0.45f, 0.9f, 1.0f}};
    const char* names[] = {"plate0", "plate1", "plate2", "plate3", "plate4"};
    // The band is made with size 0 because Bone can only write squares; its real width and height
    // follow.
    json bones = json::array(
        {{{"name", "root"}}, Bone("band", "root", 0.0f, 0.0f, "RoundedBox", 0.0f, {1.0f, 1.0f, 1.0f, 0.9f}, 0)});
    // Index 1 is the band, right after the root, so nothing may be inserted between the two.
    bones[1]["width"] = 460.0f;
    bones[1]["height"] = 90.0f;
    json start = json::object();
    json end = json::object();
    json loop = json::object();
    for (int plate = 0; plate < 5; ++plate)
    {
        // Centres the row on the band: plates 0 to 4 land at -172, -86, 0, 86 and 172. At 74 units
        // wide they leave gaps of 12, and the outer edges at 209 stay within the band's half width
        // of 230.
        const float x = (static_cast<float>(plate) - 2.0f) * 86.0f;
        bones.push_back(Bone(names[plate], "band", x, 0.0f, "Circle", 74.0f, plates[plate], 1 + plate));
        // One after the other: each plate waits for the one before, then pops.
        const float at = 0.12f * static_cast<float>(plate);
        // Plate 3 starts at 0.36, so it stays at size 0 until then, reaches 1.3 at 0.66 and rests
        // at 1 from 0.81. The last plate is done at 0.93, within the 1.2 seconds of Start.
        start[names[plate]] = {{"scale", json::array({Key(0.0f, 0.0f, 0.0f), Key(at, 0.0f, 0.0f),
                                                      Key(at + 0.3f, 1.3f, 1.3f), Key(at + 0.45f, 1.0f, 1.0f)})}};
        end[names[plate]] = {{"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(0.8f, 0.0f, 0.0f)})}};
        // Odd plates move up by 8 while even ones move down, so neighbours bob against each other;
        // all are back at 0 when the loop ends.
        loop[names[plate]] = {
            {"position",
             json::array({Key(0.0f, 0.0f, 0.0f), Key(0.5f, 0.0f, plate % 2 ? 8.0f : -8.0f), Key(1.0f, 0.0f, 0.0f)})}};
    }
    // The band reaches full size at 0.4 seconds, while the later plates are still waiting or
    // growing.
    start["band"] = Grow(0.0f, 1.1f, 0.4f);
    // Shrinks to nothing over the same 0.8 seconds as the plates, which is the whole length of
    // End.
    end["band"] = {{"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(0.8f, 0.0f, 0.0f)})}};
    json preEnding = {{"root", Wiggle(0.6f, 3.0f)}};
    return json{
        {"scale", 0.01f},
        {"bones", std::move(bones)},
        {"animations", LevelEndAnimations(std::move(start), std::move(end), std::move(preEnding), std::move(loop))}}
        .dump();
}

// A body of 40 units, 0.4 after scaling, with wings at order -1, behind it. The wings are children
// of the body, so they follow its bobbing.
std::string HummingbirdJson()
{
    const engine::Color green{0.2f, 0.8f, 0.5f, 1.0f};
    const engine::Color wing{0.6f, 0.95f, 0.8f, 1.0f};
    // One beat folds a wing to a fifth of its height and opens it again within 0.1 seconds. That
    // is exactly the length of Fly, so looping it gives a steady flutter.
    const json flap = {{"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(0.05f, 1.0f, 0.2f), Key(0.1f, 1.0f, 1.0f)})}};
    json bones = json::array({{{"name", "root"}},
                              Bone("body", "root", 0.0f, 0.0f, "Circle", 40.0f, green, 0),
                              Bone("wingL", "body", -22.0f, 6.0f, "RoundedBox", 22.0f, wing, -1),
                              Bone("wingR", "body", 22.0f, 6.0f, "RoundedBox", 22.0f, wing, -1),
                              Bone("bill", "body", 24.0f, -2.0f, "Rectangle", 8.0f, {0.2f, 0.2f, 0.2f, 1.0f}, 1)});
    // Still and Fly end in the pose they begin with. Explode doesn't: the bird swells to 1.8 at
    // 0.3 seconds, when the Destroyed event fires, and shrinks to nothing by 0.6, so the event
    // comes while it is at its largest.
    json animations = json::array({
        Animation(
            "Still", 1.0f,
            {{"body",
              {{"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.5f, 0.0f, 1.5f), Key(1.0f, 0.0f, 0.0f)})}}}}),
        Animation("Activate", 0.8f, {{"root", Wiggle(0.8f, 15.0f)}, {"wingL", flap}, {"wingR", flap}}),
        Animation("Fly", 0.1f, {{"wingL", flap}, {"wingR", flap}}),
        Animation(
            "Explode", 0.6f,
            {{"root", {{"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(0.3f, 1.8f, 1.8f), Key(0.6f, 0.0f, 0.0f)})}}}},
            json::array({{{"name", "Destroyed"}, {"time", 0.3f}}})),
    });
    return json{{"scale", 0.01f}, {"bones", std::move(bones)}, {"animations", std::move(animations)}}.dump();
}

// The eyes tell sleeping from waking here: the animations that fall asleep end at an eye height of
// 0.1, Sleeping holds that height, and Wake starts from it, so they follow one another without the
// eyes jumping.
std::string TolberJson()
{
    const engine::Color fur{0.72f, 0.5f, 0.3f, 1.0f};
    const engine::Color belly{0.95f, 0.82f, 0.6f, 1.0f};
    const engine::Color dark{0.12f, 0.1f, 0.1f, 1.0f};
    json bones = json::array({{{"name", "root"}},
                              Bone("body", "root", 0.0f, 0.0f, "Circle", 56.0f, fur, 0),
                              Bone("belly", "body", 0.0f, -8.0f, "Circle", 30.0f, belly, 1),
                              Bone("earL", "body", -18.0f, 24.0f, "Circle", 18.0f, fur, -1),
                              Bone("earR", "body", 18.0f, 24.0f, "Circle", 18.0f, fur, -1),
                              Bone("eyeL", "body", -10.0f, 8.0f, "Circle", 8.0f, dark, 2),
                              Bone("eyeR", "body", 10.0f, 8.0f, "Circle", 8.0f, dark, 2)});
    // Moves the eye height from one value to the other and gives the same track twice, once for
    // each eye. Unlike Blink it stays at the final value, so the eyes can remain open or shut.
    const auto eyes = [](float duration, float from, float to) {
        const json keys = {{"scale", json::array({Key(0.0f, 1.0f, from), Key(duration, 1.0f, to)})}};
        return std::pair{keys, keys};
    };
    // Equal start and end values hold the eyes at a tenth of their height, which keeps them shut
    // during Sleeping.
    const auto [closedL, closedR] = eyes(1.0f, 0.1f, 0.1f);
    const auto [openingL, openingR] = eyes(0.5f, 0.1f, 1.0f);
    // Closing takes 0.4 seconds: half of FallAsleep, but the whole of FallSleepShort, which moves
    // nothing except the eyes.
    const auto [closingL, closingR] = eyes(0.4f, 1.0f, 0.1f);
    const json breathe = {
        {"scale", json::array({Key(0.0f, 1.0f, 1.0f), Key(1.0f, 1.04f, 0.96f), Key(2.0f, 1.0f, 1.0f)})}};
    // Rises by 30 and lands within 0.5 seconds. It has no sideways travel, so moving across the
    // board has to come from the object that shows the skeleton.
    const json hop = {
        {"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.25f, 0.0f, 30.0f), Key(0.5f, 0.0f, 0.0f)})}};
    // In Move the body is narrowest and tallest at 0.25 seconds, the same moment the hop is at its
    // top.
    json animations = json::array({
        Animation("Sleeping", 2.0f, {{"body", breathe}, {"eyeL", closedL}, {"eyeR", closedR}}),
        Animation("Standing", 1.0f, {{"body", Squash(1.0f, 1.02f, 1.04f)}}),
        Animation("Wake", 0.5f, {{"root", Wiggle(0.5f, 8.0f)}, {"eyeL", openingL}, {"eyeR", openingR}}),
        Animation("Move", 0.5f, {{"root", hop}, {"body", Squash(0.5f, 0.9f, 1.1f)}}),
        Animation("FallAsleep", 0.8f, {{"body", Squash(0.8f, 1.08f, 0.9f)}, {"eyeL", closingL}, {"eyeR", closingR}}),
        Animation("FallSleepShort", 0.4f, {{"eyeL", closingL}, {"eyeR", closingR}}),
        Animation("Treasure", 0.6f, {{"root", Wiggle(0.6f, 20.0f)}, {"body", Squash(0.6f, 1.15f, 0.85f)}}),
    });
    return json{{"scale", 0.01f}, {"bones", std::move(bones)}, {"animations", std::move(animations)}}.dump();
}

// One skeleton holds the animations for the power-up popups, and each of the four raises a Hit
// event at its own time, so code waiting for it needs no knowledge of the lengths.
std::string PowerUpPopupJson()
{
    // The head sits 40 above the root, so turning the root swings it in an arc, while the star at
    // the centre turns in place.
    json bones = json::array({{{"name", "root"}},
                              Bone("head", "root", 0.0f, 40.0f, "RoundedBox", 60.0f, {0.85f, 0.6f, 0.3f, 1.0f}, 1),
                              Bone("star", "root", 0.0f, 0.0f, "Circle", 50.0f, {1.0f, 0.9f, 0.3f, 1.0f}, 0)});
    // In Hit1 the root is at 40 at 0.2 seconds and at -40 at 0.6; the event at 0.4 falls midway,
    // as the head sweeps through the centre.
    json animations = json::array({
        Animation("Hit1", 0.8f, {{"root", Wiggle(0.8f, 40.0f)}}, Hit(0.4f)),
        Animation("Hit2", 1.0f, {{"root", Wiggle(1.0f, 60.0f)}, {"head", Squash(1.0f, 1.3f, 0.7f)}}, Hit(0.6f)),
        Animation("Explosion", 1.0f, {{"star", Squash(1.0f, 2.5f, 2.5f)}}, Hit(0.6f)),
        Animation("Start", 1.2f, {{"root", Wiggle(1.2f, 180.0f)}}, Hit(0.5f)),
    });
    return json{{"scale", 0.01f}, {"bones", std::move(bones)}, {"animations", std::move(animations)}}.dump();
}

// Writes one skin for each name and colour pair passed in, in the given order, and then a skin
// named Key. With an empty list just the Key skin remains. Names aren't checked for duplicates, so
// callers should keep them distinct and different from Key.
std::string LockJson(const std::vector<std::pair<std::string, engine::Color>>& colourSkins)
{
    const engine::Color steel{0.62f, 0.64f, 0.7f, 1.0f};
    const engine::Color dark{0.1f, 0.1f, 0.15f, 1.0f};
    const engine::Color gold{0.95f, 0.78f, 0.25f, 1.0f};
    // The keyhole has size 0 and so doesn't show until the Key skin gives it one. The plate is
    // steel unless a skin recolours it.
    json bones = json::array({{{"name", "root"}},
                              Bone("shackle", "root", 0.0f, 28.0f, "Circle", 44.0f, steel, 0),
                              Bone("body", "root", 0.0f, 0.0f, "RoundedBox", 70.0f, steel, 2),
                              Bone("plate", "body", 0.0f, 0.0f, "Circle", 44.0f, steel, 3),
                              Bone("keyhole", "plate", 0.0f, 0.0f, "Rectangle", 0.0f, dark, 4)});
    json skins = json::array();
    for (const auto& [name, colour] : colourSkins)
    {
        // A colour skin changes the plate's colour and leaves the other bones as they are.
        skins.push_back({{"name", name}, {"bones", {{"plate", {{"color", Rgba(colour)}}}}}});
    }
    // Besides the gold plate, this skin opens the keyhole to 8 by 22, the one place where it gets
    // a visible size.
    skins.push_back({{"name", "Key"},
                     {"bones",
                      {{"plate", {{"color", Rgba(gold)}}},
                       {"keyhole", {{"color", Rgba(dark)}, {"width", 8.0f}, {"height", 22.0f}}}}}});
    // The shackle rises by 18 in 0.3 seconds and is held there until 0.6, so it stays open instead
    // of dropping back.
    const json open = {
        {"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.3f, 0.0f, 18.0f), Key(0.6f, 0.0f, 18.0f)})}};
    // KeyUnlock turns the keyhole while the shackle opens, which can be seen with the Key skin
    // alone, since the keyhole has no size in the colour skins. Unlock shakes the whole lock
    // instead.
    json animations = json::array({
        Animation(
            "Idle", 1.5f,
            {{"body",
              {{"position", json::array({Key(0.0f, 0.0f, 0.0f), Key(0.75f, 0.0f, 1.5f), Key(1.5f, 0.0f, 0.0f)})}}}}),
        Animation("IdleActivity1", 0.8f, {{"root", Wiggle(0.8f, 10.0f)}}),
        Animation("IdleActivity2", 0.8f, {{"plate", Squash(0.8f, 1.2f, 1.2f)}}),
        Animation("Collect", 0.3f, {{"body", Squash(0.3f, 1.15f, 0.9f)}}),
        Animation("Unlock", 0.6f, {{"shackle", open}, {"root", Wiggle(0.6f, 15.0f)}}),
        Animation("KeyUnlock", 0.8f, {{"shackle", open}, {"keyhole", Wiggle(0.8f, 90.0f)}}),
    });
    return json{{"scale", 0.01f},
                {"bones", std::move(bones)},
                {"skins", std::move(skins)},
                {"animations", std::move(animations)}}
        .dump();
}

// The paint and both blades hang on the wheel, so turning or squashing the wheel carries them
// along. The blades sit 26 above and below its centre.
std::string PaintSpinnerJson(const std::vector<std::pair<std::string, engine::Color>>& colourSkins)
{
    const engine::Color wood{0.55f, 0.38f, 0.25f, 1.0f};
    // The paint's colour when no skin is applied.
    const engine::Color plain{0.8f, 0.5f, 0.9f, 1.0f};
    json bones = json::array({{{"name", "root"}},
                              Bone("wheel", "root", 0.0f, 0.0f, "Circle", 64.0f, wood, 0),
                              Bone("paint", "wheel", 0.0f, 0.0f, "Circle", 44.0f, plain, 1),
                              Bone("bladeA", "wheel", 0.0f, 26.0f, "RoundedBox", 14.0f, wood, 2),
                              Bone("bladeB", "wheel", 0.0f, -26.0f, "RoundedBox", 14.0f, wood, 2)});
    // There is no extra skin here, so an empty list gives an empty skin array and the plain paint.
    json skins = json::array();
    for (const auto& [name, colour] : colourSkins)
    {
        skins.push_back({{"name", name}, {"bones", {{"paint", {{"color", Rgba(colour)}}}}}});
    }
    // A full turn in 0.5 seconds ends in the pose it started from, so HitLoop can repeat without a
    // visible jump.
    const json turn = {{"rotation", json::array({Angle(0.0f, 0.0f), Angle(0.5f, 360.0f)})}};
    // In Trigger the paint grows to 1.6 times its size at 0.2 seconds, which is about 70 units
    // against the wheel's 64, so it briefly covers the wheel.
    json animations = json::array({
        Animation("Still", 1.0f, {{"paint", Squash(1.0f, 1.05f, 1.05f)}}),
        Animation("Hit", 0.3f, {{"wheel", Squash(0.3f, 1.2f, 0.85f)}}),
        Animation("HitLoop", 0.5f, {{"wheel", turn}}),
        Animation("Trigger", 0.4f, {{"paint", Squash(0.4f, 1.6f, 1.6f)}, {"root", Wiggle(0.4f, 20.0f)}}),
    });
    return json{{"scale", 0.01f},
                {"bones", std::move(bones)},
                {"skins", std::move(skins)},
                {"animations", std::move(animations)}}
        .dump();
}

// Three gold shapes form the key. The bit hangs on the blade, so its place of 8 and -6 puts it at
// 16 and -6 from the root.
std::string KeyJson()
{
    const engine::Color gold{0.95f, 0.78f, 0.25f, 1.0f};
    json bones = json::array({{{"name", "root"}},
                              Bone("bow", "root", -10.0f, 0.0f, "Circle", 24.0f, gold, 0),
                              Bone("blade", "root", 8.0f, 0.0f, "Rectangle", 24.0f, gold, 0),
                              Bone("bit", "blade", 8.0f, -6.0f, "Rectangle", 8.0f, gold, 1)});
    // The single animation swings the whole key by 8 to either side over two seconds and ends at
    // 0, ready to loop.
    json animations = json::array({Animation("Idle", 2.0f, {{"root", Wiggle(2.0f, 8.0f)}})});
    return json{{"scale", 0.01f}, {"bones", std::move(bones)}, {"animations", std::move(animations)}}.dump();
}

// The name is the skeleton's key in the cache, so two different characters need different names.
// The builder is passed as a function and runs inside the cache's callback; it is captured by
// reference and is therefore valid just for the duration of this call.
std::shared_ptr<const engine::SkeletonData> Load(const engine::Runtime& runtime, const std::string& name,
                                                 const std::function<std::string()>& json)
{
    return Vantu::ContentBuildCache::Get<engine::SkeletonData>(runtime, "CharacterSkeleton/" + name, [&json] {
        std::string error;
        std::shared_ptr<const engine::SkeletonData> data = engine::SkeletonData::Parse(json(), &error);
        // Text that does not parse is logged with the parser's message, and the null result is
        // returned, so callers receive a null pointer and no exception from here.
        if (!data)
        {
            Vantu::Debug::LogError("[CharacterSkeletons] " + error);
        }
        return data;
    });
}
} // namespace CharacterSkeletons
