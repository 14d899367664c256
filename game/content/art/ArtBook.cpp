/*
 * Draws the sprites of the game with cairo and lists them as named pieces, each with a pixel size,
 * slice borders and a draw function. Pieces() is the way in; nothing is painted until a piece's
 * function is called with a context. The painters place shapes in fractions of the canvas but give
 * many line widths in pixels. A path is reused between fill and stroke, so painters clear it with
 * cairo_new_path before the next shape, or parts of the last one would be painted again.
 */
#include "content/art/ArtBook.h"

#include <array>
#include <cmath>

#include "content/art/Paint.h"
#include "content/atlas/ArtNames.h"

using Paint::Rgba;

namespace ArtBook
{

namespace
{

/// The balls' art pixels: the board shows a ball 0.5 units wide at 128 pixels a unit.
constexpr int BALL = 64;
// The canvas of the larger icons. Line widths given in pixels do not grow with it, so raising this
// number makes those outlines look thinner.
constexpr int ICON = 96;

/// The colours in the board's order (red, green, blue, orange, purple, pink), a little softer than
/// the board's pure tints so that the gloss reads.
constexpr std::array<Rgba, ArtNames::BALL_COLOURS> BALL_COLOURS{{
    {0.93, 0.2, 0.2},
    {0.3, 0.8, 0.25},
    {0.2, 0.45, 0.95},
    {1.0, 0.62, 0.1},
    {0.62, 0.3, 0.9},
    {1.0, 0.5, 0.8},
}};

// Base tones shared by several pieces. Their outlines and lighter parts are derived with Shade, so
// a change here carries over to those as well.
constexpr Rgba GOLD{1.0, 0.78, 0.15};
constexpr Rgba WOOD{0.62, 0.38, 0.18};
constexpr Rgba STEEL{0.62, 0.66, 0.72};

/// A colour's shape mark, so that a player who cannot tell the colours apart tells the marks:
/// heart, triangle, diamond, star, plus, ring.
void Mark(cairo_t* cr, int colour, double c, double r)
{
    // The mark is centred on (c, c) and reaches about r from there. On a 64-pixel ball c is 32 and
    // r is 32 * 0.42 = 13.44, so the diamond's top point lies at y = 18.56.
    cairo_new_path(cr);
    switch (colour)
    {
    case 0: Paint::HeartPath(cr, c - r, c - r * 0.95, 2.0 * r); break;
    case 1:
        cairo_move_to(cr, c, c - r);
        cairo_line_to(cr, c + r * 0.95, c + r * 0.7);
        cairo_line_to(cr, c - r * 0.95, c + r * 0.7);
        cairo_close_path(cr);
        break;
    case 2:
        cairo_move_to(cr, c, c - r);
        cairo_line_to(cr, c + r * 0.8, c);
        cairo_line_to(cr, c, c + r);
        cairo_line_to(cr, c - r * 0.8, c);
        cairo_close_path(cr);
        break;
    case 3: Paint::StarPath(cr, c, c + r * 0.1, r, r * 0.45, 5); break;
    case 4:
        // Two crossing bars in one path. Both wind the same way, so the winding rule set below
        // fills the crossing too; the even-odd rule would leave a hole there.
        Paint::RoundedRect(cr, c - r, c - r * 0.32, 2.0 * r, r * 0.64, r * 0.2);
        Paint::RoundedRect(cr, c - r * 0.32, c - r, r * 0.64, 2.0 * r, r * 0.2);
        break;
    default:
        cairo_arc(cr, c, c, r * 0.85, 0.0, 2.0 * M_PI);
        // Starts a separate contour. Without it cairo would join the end of the outer circle to
        // the start of the inner one with a line.
        cairo_new_sub_path(cr);
        // Drawn in the opposite direction to the outer circle, so the windings cancel inside and
        // the ring gets its hole.
        cairo_arc_negative(cr, c, c, r * 0.4, 2.0 * M_PI, 0.0);
        break;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.85});
    Paint::Stroke(cr, {0.0, 0.0, 0.0, 0.35}, 1.5);
    cairo_new_path(cr);
}

// The colour indexes the palette unchecked and must be from 0 to 5. A magic ball gets a gold rim
// and a four-pointed star in place of the shape mark, so its colour shows only in the sphere.
void Ball(cairo_t* cr, double size, int colour, bool magic)
{
    const double c = size * 0.5;
    Paint::GlossySphere(cr, c, c, c, BALL_COLOURS[static_cast<std::size_t>(colour)]);
    if (magic)
    {
        cairo_new_path(cr);
        // At 64 pixels the radius is 28, and half of the 3-pixel line takes it to 29.5, still
        // inside the canvas edge at 32.
        cairo_arc(cr, c, c, c - 4.0, 0.0, 2.0 * M_PI);
        Paint::Stroke(cr, GOLD, 3.0);
        cairo_new_path(cr);
        Paint::StarPath(cr, c, c, c * 0.55, c * 0.18, 4);
        Paint::Fill(cr, {1.0, 1.0, 0.9, 0.95});
        cairo_new_path(cr);
        return;
    }
    Mark(cr, colour, c, c * 0.42);
}

/// Arrow heads pointing out from the centre along the given angles.
void Arrows(cairo_t* cr, double c, double reach, std::initializer_list<double> angles)
{
    for (double angle : angles)
    {
        // Each arrow gets its own saved transform, otherwise the rotations would add up from one
        // arrow to the next.
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, angle);
        cairo_new_path(cr);
        // The arrow is drawn along the positive x axis. With a reach of 30.4, as on a 64-pixel
        // booster, the shaft starts 7.6 from the centre, the head begins at 18.8 and the tip is at
        // 30.4.
        cairo_move_to(cr, reach * 0.25, -reach * 0.13);
        cairo_line_to(cr, reach * 0.62, -reach * 0.13);
        cairo_line_to(cr, reach * 0.62, -reach * 0.3);
        cairo_line_to(cr, reach, 0.0);
        cairo_line_to(cr, reach * 0.62, reach * 0.3);
        cairo_line_to(cr, reach * 0.62, reach * 0.13);
        cairo_line_to(cr, reach * 0.25, reach * 0.13);
        cairo_close_path(cr);
        Paint::Fill(cr, Paint::WHITE);
        Paint::Stroke(cr, Paint::INK, 2.0);
        cairo_restore(cr);
    }
    // Restoring the context does not restore the path, so the last arrow's outline has to be
    // cleared here.
    cairo_new_path(cr);
}
/// A booster's mark: a white disc with the blast's direction drawn on it.
void BoosterMark(cairo_t* cr, double size, int kind)
{
    const double c = size * 0.5;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c * 0.62, 0.0, 2.0 * M_PI);
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.35});
    cairo_new_path(cr);
    // The kind is the position in ArtNames::BOOSTERS, so reordering that list changes which name
    // gets which drawing. Kind 0 has two opposite arrows and kind 1 four; any other kind falls
    // through to the rings.
    if (kind == 0)
    {
        Arrows(cr, c, c * 0.95, {0.0, M_PI});
    }
    else if (kind == 1)
    {
        Arrows(cr, c, c * 0.95, {0.0, M_PI / 2.0, M_PI, 3.0 * M_PI / 2.0});
    }
    else
    {
        for (double ring : {0.25, 0.55, 0.85})
        {
            cairo_new_path(cr);
            cairo_arc(cr, c, c, c * ring, 0.0, 2.0 * M_PI);
            // The wide dark line goes first and the narrow white one over it, which leaves a
            // 1.5-pixel dark edge on either side.
            Paint::Stroke(cr, Paint::INK, 6.0);
            Paint::Stroke(cr, Paint::WHITE, 3.0);
        }
        cairo_new_path(cr);
    }
}

void ShootingStar(cairo_t* cr, double s)
{
    // Each streak starts lower and further right than the one before and has less green (0.85,
    // 0.65, 0.45), so the trail runs from yellow to orange. The star is painted afterwards and
    // lies over the streaks' upper ends.
    for (int streak = 0; streak < 3; ++streak)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, s * (0.1 + 0.08 * streak), s * (0.62 + 0.1 * streak));
        cairo_line_to(cr, s * 0.5, s * (0.42 + 0.05 * streak));
        Paint::Stroke(cr, {1.0, 0.85 - 0.2 * streak, 0.3, 0.9}, s * 0.07);
    }
    cairo_new_path(cr);
    Paint::StarPath(cr, s * 0.62, s * 0.4, s * 0.32, s * 0.14, 5);
    Paint::Fill(cr, GOLD);
    Paint::Stroke(cr, GOLD.Shade(0.5), 3.0);
    cairo_new_path(cr);
    Paint::Shine(cr, s * 0.62, s * 0.42, s * 0.22);
}

void Hammer(cairo_t* cr, double s)
{
    cairo_save(cr);
    // Moves the origin to the middle so that the hammer can be built upright and then tilted by 45
    // degrees as a whole, its head to the upper left.
    cairo_translate(cr, s * 0.5, s * 0.5);
    cairo_rotate(cr, -M_PI / 4.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, -s * 0.06, -s * 0.15, s * 0.12, s * 0.55, s * 0.04);
    Paint::Fill(cr, WOOD);
    Paint::Stroke(cr, WOOD.Shade(0.5), 3.0);
    cairo_new_path(cr);
    // The handle starts at -0.15 and the head ends at -0.14, so the two overlap slightly. The head
    // is painted second and hides the joint.
    Paint::RoundedRect(cr, -s * 0.3, -s * 0.38, s * 0.6, s * 0.24, s * 0.05);
    Paint::Fill(cr, STEEL);
    Paint::Stroke(cr, STEEL.Shade(0.45), 3.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, -s * 0.26, -s * 0.35, s * 0.52, s * 0.06, s * 0.03);
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.6});
    cairo_restore(cr);
    cairo_new_path(cr);
}

void Tornado(cairo_t* cr, double s)
{
    constexpr int BANDS = 5;
    // Goes from the narrow bottom band to the wide top one, so that each band lies over the one
    // beneath it.
    for (int band = BANDS - 1; band >= 0; --band)
    {
        // Runs from 0 at the top to 1 at the bottom; the cast avoids an integer division that
        // would give 0 for every band but the last. Band 0 is 0.78 s wide at height 0.2 s, band 4
        // is 0.23 s wide at 0.8 s.
        const double t = static_cast<double>(band) / (BANDS - 1);
        const double width = s * (0.78 - 0.55 * t);
        const double y = s * (0.2 + 0.6 * t);
        const double x = s * 0.5 + s * 0.06 * std::sin(t * 5.0);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, width * 0.5, s * 0.07);
        cairo_new_path(cr);
        cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
        // The unequal scale turns the unit circle into a flat ellipse. It is undone before the
        // stroke so that the line keeps an even 2.5 pixels all round.
        cairo_restore(cr);
        const Rgba grey{0.55 + 0.08 * band, 0.62 + 0.07 * band, 0.75 + 0.04 * band};
        Paint::Fill(cr, grey);
        Paint::Stroke(cr, grey.Shade(0.55), 2.5);
    }
    cairo_new_path(cr);
}

void ColourRemoval(cairo_t* cr, double s)
{
    const double c = s * 0.5;
    const std::array<Rgba, 3> parts{BALL_COLOURS[0], BALL_COLOURS[2], BALL_COLOURS[1]};
    for (std::size_t part = 0; part < parts.size(); ++part)
    {
        cairo_new_path(cr);
        // Starting at the centre makes each third a wedge: the arc is joined to this point by a
        // line, and closing the path adds the other side.
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, s * 0.36, part * 2.0 * M_PI / 3.0, (part + 1) * 2.0 * M_PI / 3.0);
        cairo_close_path(cr);
        Paint::Fill(cr, parts[part]);
    }
    cairo_new_path(cr);
    cairo_arc(cr, c, c, s * 0.36, 0.0, 2.0 * M_PI);
    Paint::Stroke(cr, Paint::INK, 3.0);
    cairo_new_path(cr);
    Paint::Shine(cr, c, c, s * 0.36);
    // The slash that takes the colour away.
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.18, s * 0.82);
    cairo_line_to(cr, s * 0.82, s * 0.18);
    // The slash is stroked twice along one path, so the wider dark line shows as an edge on both
    // sides of the white one. At 96 pixels that is 12.5 under 6.7, or about 2.9 pixels a side.
    Paint::Stroke(cr, Paint::INK, s * 0.13);
    Paint::Stroke(cr, Paint::WHITE, s * 0.07);
    cairo_new_path(cr);
}

/// The hint finger: a hand pointing up, its fingertip at the top middle.
void Finger(cairo_t* cr, double w, double h)
{
    constexpr Rgba SKIN{1.0, 0.84, 0.68};
    const Rgba outline = SKIN.Shade(0.45);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, w * 0.38, h * 0.04, w * 0.24, h * 0.56, w * 0.12);
    Paint::RoundedRect(cr, w * 0.16, h * 0.42, w * 0.7, h * 0.46, w * 0.2);
    // Finger and palm overlap in one path, and the winding rule keeps the overlap solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint::SoftShadow(cr, 3.0, 4.0, 3.0, 0.3);
    // Stroked before the fill on purpose: the fill then hides the lines where finger and palm
    // cross, along with the inner half of the outline, leaving about 2 of its 4 pixels visible.
    Paint::Stroke(cr, outline, 4.0);
    Paint::Fill(cr, SKIN);
    cairo_new_path(cr);
    // The curled fingers' knuckles and the thumb.
    for (int knuckle = 0; knuckle < 3; ++knuckle)
    {
        cairo_move_to(cr, w * (0.62 + 0.001), h * (0.52 + 0.1 * knuckle));
        cairo_line_to(cr, w * 0.8, h * (0.52 + 0.1 * knuckle));
    }
    cairo_move_to(cr, w * 0.2, h * 0.6);
    cairo_line_to(cr, w * 0.36, h * 0.7);
    Paint::Stroke(cr, outline, 2.5);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, w * 0.43, h * 0.07, w * 0.14, h * 0.1, w * 0.06);
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.55});
    cairo_new_path(cr);
}

/// A jar of paint, pale so that the renderer's tint gives it the paint's colour.
void PaintJar(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.18, s * 0.28, s * 0.64, s * 0.66, s * 0.14);
    Paint::Fill(cr, {0.95, 0.95, 0.95});
    Paint::Stroke(cr, {0.35, 0.35, 0.4}, 3.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.26, s * 0.08, s * 0.48, s * 0.2, s * 0.06);
    Paint::Fill(cr, {0.55, 0.55, 0.6});
    Paint::Stroke(cr, {0.3, 0.3, 0.35}, 3.0);
    cairo_new_path(cr);
    // A drip of paint over the rim and the label.
    cairo_move_to(cr, s * 0.2, s * 0.42);
    // The two curves meet at (0.6 s, 0.5 s). The control points on either side of that point lie
    // in nearly the same direction, which keeps the join free of a visible corner; move them
    // together.
    cairo_curve_to(cr, s * 0.35, s * 0.5, s * 0.45, s * 0.36, s * 0.6, s * 0.5);
    cairo_curve_to(cr, s * 0.7, s * 0.58, s * 0.78, s * 0.42, s * 0.8, s * 0.42);
    Paint::Stroke(cr, {0.75, 0.75, 0.78}, 4.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.3, s * 0.58, s * 0.4, s * 0.22, s * 0.05);
    Paint::Fill(cr, {1.0, 1.0, 1.0});
    Paint::Stroke(cr, {0.45, 0.45, 0.5}, 2.0);
    cairo_new_path(cr);
    Paint::Shine(cr, s * 0.5, s * 0.62, s * 0.32);
}

/// An egg: an upright oval with speckles, unlike any ball or the finger.
void Egg(cairo_t* cr, double s)
{
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, s * 0.54);
    // The oval is drawn in units from -1 to 1. At 64 pixels it spans 7.0 to 62.1 in height, which
    // leaves just enough room for the outline at the bottom.
    cairo_scale(cr, s * 0.34, s * 0.43);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, -1.0);
    // Each side is widest at y = 0.35, below the middle, which gives the egg its heavier lower
    // end.
    cairo_curve_to(cr, 0.62, -1.0, 1.0, 0.05, 1.0, 0.35);
    cairo_curve_to(cr, 1.0, 0.8, 0.55, 1.0, 0.0, 1.0);
    cairo_curve_to(cr, -0.55, 1.0, -1.0, 0.8, -1.0, 0.35);
    cairo_curve_to(cr, -1.0, 0.05, -0.62, -1.0, 0.0, -1.0);
    cairo_close_path(cr);
    // Back to pixels before painting, or the outline would be stretched by the oval's unequal
    // scale.
    cairo_restore(cr);
    Paint::Fill(cr, {1.0, 0.98, 0.9});
    Paint::Stroke(cr, {0.55, 0.45, 0.3}, 3.0);
    cairo_new_path(cr);
    constexpr std::array<std::array<double, 3>, 5> SPECKLES{
        {{0.38, 0.45, 0.04}, {0.6, 0.38, 0.03}, {0.55, 0.66, 0.05}, {0.36, 0.74, 0.03}, {0.68, 0.56, 0.03}}};
    for (const auto& speckle : SPECKLES)
    {
        // Keeps the speckles apart; an arc added to an open contour would be tied to the previous
        // one by a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * speckle[0], s * speckle[1], s * speckle[2], 0.0, 2.0 * M_PI);
    }
    Paint::Fill(cr, {0.7, 0.55, 0.35, 0.8});
    cairo_new_path(cr);
    Paint::Shine(cr, s * 0.5, s * 0.5, s * 0.36);
}

/// The cage over a trapped ball: a glass bubble with bars, the ball shows through.
void Trap(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.06, s * 0.06, s * 0.88, s * 0.88, s * 0.18);
    // Kept faint because the ball underneath has to stay visible through it.
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.25});
    Paint::Stroke(cr, {1.0, 1.0, 1.0, 1.0}, 5.0);
    cairo_new_path(cr);
    for (double x : {0.3, 0.5, 0.7})
    {
        cairo_move_to(cr, s * x, s * 0.08);
        cairo_line_to(cr, s * x, s * 0.92);
    }
    Paint::Stroke(cr, {1.0, 1.0, 1.0, 0.9}, 3.5);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.14, s * 0.12, s * 0.3, s * 0.1, s * 0.05);
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.7});
    cairo_new_path(cr);
}

void Rock(cairo_t* cr, double s)
{
    constexpr std::array<std::array<double, 2>, 8> OUTLINE{
        {{0.2, 0.3}, {0.45, 0.1}, {0.75, 0.16}, {0.93, 0.42}, {0.86, 0.8}, {0.55, 0.93}, {0.2, 0.85}, {0.07, 0.55}}};
    cairo_new_path(cr);
    for (const auto& point : OUTLINE)
    {
        // After cairo_new_path there is no current point, so the first of these calls acts as a
        // move and starts the outline.
        cairo_line_to(cr, s * point[0], s * point[1]);
    }
    cairo_close_path(cr);
    cairo_pattern_t* stone = cairo_pattern_create_linear(0.0, 0.0, s, s);
    cairo_pattern_add_color_stop_rgb(stone, 0.0, 0.95, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgb(stone, 1.0, 0.6, 0.6, 0.62);
    cairo_set_source(cr, stone);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern it was given, so dropping this one frees
    // nothing that is still in use.
    cairo_pattern_destroy(stone);
    Paint::Stroke(cr, {0.3, 0.3, 0.32}, 3.5);
    cairo_new_path(cr);
    // The crack begins on the second point of the outline, so that it runs in from the edge. Move
    // both together.
    cairo_move_to(cr, s * 0.45, s * 0.1);
    cairo_line_to(cr, s * 0.5, s * 0.4);
    cairo_line_to(cr, s * 0.7, s * 0.55);
    Paint::Stroke(cr, {0.4, 0.4, 0.42}, 2.0);
    cairo_new_path(cr);
}

void Glass(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.08);
    Paint::Fill(cr, {0.85, 0.95, 1.0, 0.45});
    Paint::Stroke(cr, {1.0, 1.0, 1.0, 0.95}, 4.0);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.2, s * 0.5);
    cairo_line_to(cr, s * 0.5, s * 0.2);
    // A second move starts a new line, so the two glints share one stroke without being connected.
    cairo_move_to(cr, s * 0.3, s * 0.72);
    cairo_line_to(cr, s * 0.72, s * 0.3);
    Paint::Stroke(cr, {1.0, 1.0, 1.0, 0.8}, 5.0);
    cairo_new_path(cr);
}

void Coin(cairo_t* cr, double s)
{
    const double c = s * 0.5;
    // The radius of 0.46 s leaves a margin of about 4 pixels round the coin at 96 pixels.
    Paint::GlossySphere(cr, c, c, s * 0.46, GOLD);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, s * 0.32, 0.0, 2.0 * M_PI);
    Paint::Stroke(cr, GOLD.Shade(0.6), 3.0);
    cairo_new_path(cr);
    Paint::StarPath(cr, c, c + s * 0.02, s * 0.2, s * 0.09, 5);
    Paint::Fill(cr, GOLD.Shade(1.3));
    Paint::Stroke(cr, GOLD.Shade(0.55), 2.0);
    cairo_new_path(cr);
}

/// The current path as a raised icon: shadowed, filled, outlined darker, with a shine at (x, y).
void Raised(cairo_t* cr, Rgba colour, double x, double y, double shine)
{
    // Expects the caller to have built the path already, and leaves it empty. The shadow has to
    // come first so that the fill covers the part of it under the shape.
    Paint::SoftShadow(cr, 0.0, 3.0, 2.0, 0.25);
    Paint::Fill(cr, colour);
    Paint::Stroke(cr, colour.Shade(0.5), 3.5);
    cairo_new_path(cr);
    Paint::Shine(cr, x, y, shine);
}

void Heart(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    Paint::HeartPath(cr, s * 0.06, s * 0.06, s * 0.88);
    Raised(cr, {0.92, 0.2, 0.3}, s * 0.42, s * 0.42, s * 0.36);
}

void Star(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    // Centred a little below the middle: with an outer radius of 0.46 s the star stays within 0.08
    // s and 1.0 s of the height.
    Paint::StarPath(cr, s * 0.5, s * 0.54, s * 0.46, s * 0.2, 5);
    Raised(cr, GOLD, s * 0.5, s * 0.56, s * 0.32);
}

void Chest(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.1, s * 0.42, s * 0.8, s * 0.46, s * 0.06);
    Paint::Fill(cr, WOOD);
    Paint::Stroke(cr, WOOD.Shade(0.45), 3.0);
    cairo_new_path(cr);
    // The lid reaches down to 0.46 s while the body starts at 0.42 s. Painted second, it covers
    // the body's upper edge.
    Paint::RoundedRect(cr, s * 0.08, s * 0.16, s * 0.84, s * 0.3, s * 0.14);
    Paint::Fill(cr, WOOD.Shade(1.2));
    Paint::Stroke(cr, WOOD.Shade(0.45), 3.0);
    cairo_new_path(cr);
    // The two bands mirror each other about the middle (0.22 to 0.30 and 0.70 to 0.78) and run
    // from the lid's top at 0.16 s to the body's bottom at 0.88 s.
    for (double x : {0.22, 0.7})
    {
        cairo_rectangle(cr, s * x, s * 0.16, s * 0.08, s * 0.72);
    }
    cairo_rectangle(cr, s * 0.42, s * 0.36, s * 0.16, s * 0.2);
    Paint::Fill(cr, GOLD);
    Paint::Stroke(cr, GOLD.Shade(0.5), 2.0);
    cairo_new_path(cr);
}

void Lock(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    // The y axis points down, so the angles from pi to two pi trace the upper half of the circle.
    // The arc's ends lie at 0.4 s, where the body painted next begins.
    cairo_arc(cr, s * 0.5, s * 0.4, s * 0.2, M_PI, 2.0 * M_PI);
    Paint::Stroke(cr, STEEL.Shade(0.5), s * 0.12);
    Paint::Stroke(cr, STEEL, s * 0.07);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, s * 0.18, s * 0.4, s * 0.64, s * 0.5, s * 0.1);
    Paint::Fill(cr, GOLD);
    Paint::Stroke(cr, GOLD.Shade(0.5), 3.0);
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.5, s * 0.6, s * 0.07, 0.0, 2.0 * M_PI);
    cairo_rectangle(cr, s * 0.47, s * 0.6, s * 0.06, s * 0.16);
    Paint::Fill(cr, Paint::INK);
    cairo_new_path(cr);
}

void Key(cairo_t* cr, double s)
{
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.3, s * 0.5, s * 0.18, 0.0, 2.0 * M_PI);
    cairo_new_sub_path(cr);
    // Runs against the outer circle so that the winding rule leaves the hole in the key's head
    // open.
    cairo_arc_negative(cr, s * 0.3, s * 0.5, s * 0.07, 2.0 * M_PI, 0.0);
    // The shaft starts at 0.44 s, inside the head that ends at 0.48 s, so the fill joins them
    // without a gap.
    Paint::RoundedRect(cr, s * 0.44, s * 0.45, s * 0.48, s * 0.1, s * 0.03);
    cairo_rectangle(cr, s * 0.74, s * 0.55, s * 0.07, s * 0.14);
    cairo_rectangle(cr, s * 0.84, s * 0.55, s * 0.07, s * 0.1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint::Fill(cr, GOLD);
    Paint::Stroke(cr, GOLD.Shade(0.5), 2.5);
    cairo_new_path(cr);
}

/// A ribbon for a panel's title: a band with folded ends, nine-sliced along its middle.
void Ribbon(cairo_t* cr, double w, double h)
{
    constexpr Rgba RED{0.86, 0.22, 0.28};
    cairo_new_path(cr);
    for (double side : {0.0, 1.0})
    {
        const double x = side * w;
        // Mirrors the folded end: offsets count to the right from the left edge and to the left
        // from the right edge.
        const double inward = side == 0.0 ? 1.0 : -1.0;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + inward * 30.0, h * 0.3);
        cairo_line_to(cr, x + inward * 30.0, h * 0.95);
        cairo_line_to(cr, x, h * 0.95);
        cairo_line_to(cr, x + inward * 12.0, h * 0.62);
        cairo_close_path(cr);
    }
    Paint::Fill(cr, RED.Shade(0.7));
    Paint::Stroke(cr, RED.Shade(0.4), 2.0);
    cairo_new_path(cr);
    // Painted over the ends. At 160 pixels wide the band runs from 18 to 142 and covers the inner
    // 12 pixels of each 30-pixel end, so they look folded behind it.
    Paint::RoundedRect(cr, 18.0, h * 0.08, w - 36.0, h * 0.72, 6.0);
    Paint::SoftShadow(cr, 0.0, 3.0, 2.0, 0.25);
    Paint::Fill(cr, RED);
    Paint::Stroke(cr, RED.Shade(0.45), 3.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 22.0, h * 0.14, w - 44.0, h * 0.12);
    Paint::Fill(cr, {1.0, 1.0, 1.0, 0.25});
    cairo_new_path(cr);
}

/// A piece of confetti paper: white (tinted when shown), bent along its middle, so that it catches
/// the light on one half.
void Confetti(cairo_t* cr, double w, double h)
{
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 2.0, 2.0, w - 4.0, h - 4.0, 3.0);
    Paint::Fill(cr, Paint::WHITE);
    cairo_new_path(cr);
    // Darkens the right half only, stopping at the same 2-pixel margin as the paper; for a width
    // of 40 that is from 20 to 38.
    cairo_rectangle(cr, w * 0.5, 2.0, w * 0.5 - 2.0, h - 4.0);
    Paint::Fill(cr, {0.0, 0.0, 0.0, 0.18});
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, 2.0);
    cairo_line_to(cr, w * 0.5, h - 2.0);
    Paint::Stroke(cr, {1.0, 1.0, 1.0, 0.6}, 1.5);
    cairo_new_path(cr);
}

// Adapts a painter that takes one size to the width-and-height form of a piece and gives it no
// slice borders. The painter is captured by copy, so the piece can outlive this call.
template <class Draw>
Piece Square(std::string name, int size, Draw draw)
{
    return {std::move(name), size, size, {}, [draw](cairo_t* cr, double w, double) { draw(cr, w); }};
}

} // namespace

std::vector<Piece> Pieces()
{
    std::vector<Piece> pieces;
    // ArtNames::BALL_COLOURS is the number of colours, whereas the BALL_COLOURS of this namespace
    // is the palette. The colour is captured by value because the loop variable is gone by the
    // time a piece is drawn.
    for (int colour = 0; colour < ArtNames::BALL_COLOURS; ++colour)
    {
        pieces.push_back(
            Square(ArtNames::Ball(colour), BALL, [colour](cairo_t* cr, double s) { Ball(cr, s, colour, false); }));
        pieces.push_back(
            Square(ArtNames::MagicBall(colour), BALL, [colour](cairo_t* cr, double s) { Ball(cr, s, colour, true); }));
    }
    pieces.push_back(Square(ArtNames::CHAIN, BALL, [](cairo_t* cr, double s) {
        for (int link = 0; link < 8; ++link)
        {
            const double angle = link * M_PI / 4.0;
            cairo_save(cr);
            cairo_translate(cr, s * 0.5 + s * 0.4 * std::cos(angle), s * 0.5 + s * 0.4 * std::sin(angle));
            // The extra quarter turn lays the long side of each link along the circle instead of
            // pointing outwards.
            cairo_rotate(cr, angle + M_PI / 2.0);
            cairo_new_path(cr);
            Paint::RoundedRect(cr, -s * 0.12, -s * 0.06, s * 0.24, s * 0.12, s * 0.06);
            cairo_restore(cr);
            Paint::Stroke(cr, {0.2, 0.2, 0.24}, 5.0);
            // The lighter line over the wider dark one gives each link a dark edge. The middle of
            // a link reaches 25.6 + 3.84 + 2.5 = 31.94 pixels from the centre, just within the
            // canvas's 32.
            Paint::Stroke(cr, {0.7, 0.72, 0.76}, 2.5);
        }
        cairo_new_path(cr);
    }));
    pieces.push_back(Square(ArtNames::HIGHLIGHT, BALL, [](cairo_t* cr, double s) {
        cairo_new_path(cr);
        cairo_arc(cr, s * 0.5, s * 0.5, s * 0.44, 0.0, 2.0 * M_PI);
        // A broad translucent ring first, as a glow around the crisp white line drawn on top.
        Paint::Stroke(cr, {1.0, 1.0, 1.0, 0.35}, 8.0);
        Paint::Stroke(cr, Paint::WHITE, 3.5);
        cairo_new_path(cr);
    }));
    pieces.push_back({ArtNames::FINGER, BALL, BALL, {}, Finger});
    for (int kind = 0; kind < static_cast<int>(ArtNames::BOOSTERS.size()); ++kind)
    {
        pieces.push_back(Square(ArtNames::BOOSTERS[static_cast<std::size_t>(kind)], BALL,
                                [kind](cairo_t* cr, double s) { BoosterMark(cr, s, kind); }));
    }
    // The index ties each drawing to its name, so a change of order in ArtNames::POWER_UPS has to
    // be repeated here.
    pieces.push_back(Square(ArtNames::POWER_UPS[0], ICON, ShootingStar));
    pieces.push_back(Square(ArtNames::POWER_UPS[1], ICON, Hammer));
    pieces.push_back(Square(ArtNames::POWER_UPS[2], ICON, Tornado));
    pieces.push_back(Square(ArtNames::POWER_UPS[3], ICON, ColourRemoval));
    pieces.push_back(Square(ArtNames::PAINT_JAR, BALL, PaintJar));
    pieces.push_back(Square(ArtNames::EGG, BALL, Egg));
    pieces.push_back(Square(ArtNames::TRAP, BALL, Trap));
    pieces.push_back(Square(ArtNames::ROCK, BALL, Rock));
    pieces.push_back(Square(ArtNames::GLASS, BALL, Glass));
    pieces.push_back(Square(ArtNames::COIN, ICON, Coin));
    pieces.push_back(Square(ArtNames::HEART, ICON, Heart));
    pieces.push_back(Square(ArtNames::STAR, ICON, Star));
    pieces.push_back(Square(ArtNames::CHEST, ICON, Chest));
    pieces.push_back(Square(ArtNames::LOCK, ICON, Lock));
    pieces.push_back(Square(ArtNames::KEY, ICON, Key));
    // The borders of 40 are wider than the 30-pixel folded ends, so those keep their shape and
    // only the middle 80 of the 160 pixels stretch.
    pieces.push_back({ArtNames::RIBBON, 160, 64, {40.0f, 0.0f, 40.0f, 0.0f}, Ribbon});
    pieces.push_back({ArtNames::CONFETTI, 40, 26, {}, Confetti});
    return pieces;
}

} // namespace ArtBook
