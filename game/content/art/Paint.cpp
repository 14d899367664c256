/*
 * Builds outlines on a Cairo context and paints them. The path helpers append a closed subpath to
 * whatever path is already there, while the fill, stroke and shadow helpers paint the current path
 * and leave it in place. A caller can therefore put several paints on one outline, but has to call
 * cairo_new_path before starting the next shape. The sphere and its shine begin paths of their
 * own, dropping the caller's, and leave an empty path behind.
 */
#include "content/art/Paint.h"

#include <algorithm>
#include <cmath>

namespace Paint
{

Rgba Rgba::Shade(double factor) const
{
    // Up to 1 the channels are multiplied, so 0.5 halves them and 1 changes nothing; alpha is kept
    // in both branches.
    if (factor <= 1.0)
    {
        return {r * factor, g * factor, b * factor, a};
    }
    // The part above 1 is the share of the way to white, capped at 1 so that channels never pass
    // it. A channel of 0.6 with factor 1.35 becomes 0.6 + 0.4 * 0.35 = 0.74.
    const double towards = std::min(factor - 1.0, 1.0);
    return {r + (1.0 - r) * towards, g + (1.0 - g) * towards, b + (1.0 - b) * towards, a};
}

void Fill(cairo_t* cr, Rgba colour)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_fill_preserve(cr);
}

void Stroke(cairo_t* cr, Rgba colour, double width)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // A radius over half of the shorter side would make the corner arcs overlap, so it is cut
    // there: 20 on a 30 by 24 box becomes 12.
    const double r = std::min({radius, w * 0.5, h * 0.5});
    // Without a new subpath the first arc would be joined by a line to the current point of an
    // earlier shape.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i)
    {
        // Starts straight up, since y points down, and steps half a point at a time: five points
        // give ten corners 36 degrees apart, even ones on the outer radius and odd ones on the
        // inner.
        const double angle = -M_PI / 2.0 + i * M_PI / points;
        const double radius = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double x, double y, double size)
{
    const double s = size;
    cairo_new_sub_path(cr);
    // From the bottom tip the outline climbs the left side, dips to the notch at (0.5, 0.26) and
    // returns mirrored, each x becoming 1 - x. An edit to one half needs the same edit in the
    // other.
    cairo_move_to(cr, x + 0.5 * s, y + 0.92 * s);
    cairo_curve_to(cr, x + 0.1 * s, y + 0.65 * s, x - 0.02 * s, y + 0.35 * s, x + 0.12 * s, y + 0.18 * s);
    cairo_curve_to(cr, x + 0.25 * s, y + 0.03 * s, x + 0.45 * s, y + 0.08 * s, x + 0.5 * s, y + 0.26 * s);
    cairo_curve_to(cr, x + 0.55 * s, y + 0.08 * s, x + 0.75 * s, y + 0.03 * s, x + 0.88 * s, y + 0.18 * s);
    cairo_curve_to(cr, x + 1.02 * s, y + 0.35 * s, x + 0.9 * s, y + 0.65 * s, x + 0.5 * s, y + 0.92 * s);
    cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, double dx, double dy, double spread, double alpha)
{
    constexpr int RINGS = 4;
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    for (int ring = RINGS; ring >= 1; --ring)
    {
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, alpha / RINGS);
        // Half of a stroke falls outside the path, hence the doubling: a spread of 8 reaches 8, 6,
        // 4 and 2 pixels out. The strokes overlap, so the darkness builds up towards the outline.
        cairo_set_line_width(cr, spread * ring / RINGS * 2.0);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, alpha);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
}

void GlossySphere(cairo_t* cr, double cx, double cy, double radius, Rgba colour)
{
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    const Rgba light = colour.Shade(1.35);
    const Rgba dark = colour.Shade(0.62);
    cairo_pattern_add_color_stop_rgb(body, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(body, 1.0, dark.r, dark.g, dark.b);
    cairo_new_path(cr);
    // The outline is 2 wide and centred on this arc, so it ends half a pixel inside the radius.
    cairo_arc(cr, cx, cy, radius - 1.5, 0.0, 2.0 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so only ours is dropped here.
    cairo_pattern_destroy(body);
    Stroke(cr, colour.Shade(0.45), 2.0);
    cairo_new_path(cr);
    Shine(cr, cx, cy, radius);
}

void Shine(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_save(cr);
    cairo_translate(cr, cx - radius * 0.32, cy - radius * 0.45);
    cairo_rotate(cr, -0.6);
    // Turns the unit circle and unit gradient below into a tilted ellipse. The gradient follows
    // this scale because it is set as the source while the scale is in force.
    cairo_scale(cr, radius * 0.42, radius * 0.24);
    cairo_pattern_t* shine = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(shine, 0.0, 1.0, 1.0, 1.0, 0.9);
    cairo_pattern_add_color_stop_rgba(shine, 1.0, 1.0, 1.0, 1.0, 0.0);
    cairo_new_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
}

} // namespace Paint
