#pragma once

#include <cairo.h>

/// The drawing vocabulary of the art book: paths and fills on a Cairo context, in the sprite's pixels
/// (y down). Colours are straight RGBA components 0..1.
namespace Paint
{

struct Rgba
{
    double r, g, b, a = 1.0;

    /// The colour scaled towards black (factor < 1) or white (factor > 1).
    Rgba Shade(double factor) const;
};

inline constexpr Rgba WHITE{1.0, 1.0, 1.0};
inline constexpr Rgba INK{0.16, 0.12, 0.18};

void Fill(cairo_t* cr, Rgba colour);
/// Strokes the current path (kept) with a line of that width and round joins.
void Stroke(cairo_t* cr, Rgba colour, double width);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
/// A star of that many points around (cx, cy).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
/// A heart filling the box (x, y, size, size).
void HeartPath(cairo_t* cr, double x, double y, double size);
/// A soft shadow of the current path, blurred by drawing it in rings of falling alpha; the path is kept.
void SoftShadow(cairo_t* cr, double dx, double dy, double spread, double alpha);
/// A glossy sphere: a radial gradient from a light spot to a darker rim, an outline and a highlight.
void GlossySphere(cairo_t* cr, double cx, double cy, double radius, Rgba colour);
/// The white elliptical shine in the upper left of a round shape of that radius.
void Shine(cairo_t* cr, double cx, double cy, double radius);

} // namespace Paint
