#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "engine/core/Vector4.h"

/// Every drawn sprite of the UI atlas: its name, its size in pixels, its nine-slice border and the
/// Cairo drawing that makes it. The drawings are the art's sources.
namespace ArtBook
{

struct Piece
{
    std::string name;
    int width;
    int height;
    /// Nine-slice borders in pixels (left, bottom, right, top); zero for none.
    engine::Vector4 border;
    std::function<void(cairo_t*, double width, double height)> draw;
};

/// The pieces in a fixed order.
std::vector<Piece> Pieces();

} // namespace ArtBook
