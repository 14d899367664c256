/*
 * Paints the UI sprites at build time and joins them into one atlas. The style's boxes come first,
 * followed by the art book's pieces; packing gives each a place and settles the atlas height,
 * which has to be known before the pixel buffer is made. Each piece is then drawn on a Cairo
 * surface of its own, converted to straight RGBA and copied to its place. Drawing and packing
 * count rows from the top, while the sprite entries handed to the writer count from the bottom.
 */
#include "content/art/UIAtlasPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <cairo.h>

#include "content/art/ArtBook.h"
#include "content/art/Paint.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/UIAtlas.h"
#include "content/style/UIStyle.h"
#include "engine/render/SpriteAtlas.h"

namespace UIAtlas
{

namespace
{

/// The stretched middle of every box, the shadow under it and the clear gap between sprites so that
/// filtering never bleeds a neighbour in.
constexpr int MIDDLE = 4;
constexpr int SHADOW = 6;
constexpr int GAP = 2;
constexpr int ATLAS_WIDTH = 512;

enum class BoxLook
{
    Panel,
    Button,
    // Has the same size and borders as Button for the same radius, so swapping the two sprites
    // does not shift the layout.
    ButtonPressed,
};

/// A white box (tinted by the images that show it) with a grey border and a drop shadow; a button
/// stands on a darker lip that its pressed state pushes in.
ArtBook::Piece Box(std::string name, float radius, BoxLook look)
{
    // Rounded up so that the whole curve lies within the nine-slice border and only the straight
    // middle is stretched. A radius of 12 gives a sprite 28 wide and 34 high with borders 12, 18,
    // 12, 12; the bottom one includes the shadow, which thus keeps its height.
    const int corner = static_cast<int>(std::ceil(radius));
    const int size = 2 * corner + MIDDLE;
    const auto border = static_cast<float>(corner);
    return {std::move(name),
            size,
            size + SHADOW,
            {border, border + SHADOW, border, border},
            [radius, look](cairo_t* cr, double w, double h) {
                const double body = h - SHADOW;
                const double sink = look == BoxLook::ButtonPressed ? 4.0 : 0.0;
                cairo_new_path(cr);
                // The sink is taken off the height again, so the shadow ends at the sprite's last
                // row in every look. Below the body 6 pixels of it show, or 2 when pressed.
                Paint::RoundedRect(cr, 0.0, sink + 3.0, w, body + SHADOW - 3.0 - sink, radius);
                cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.28);
                cairo_fill(cr);
                Paint::RoundedRect(cr, 0.0, sink, w, body, radius);
                if (look == BoxLook::Button)
                {
                    // The full body is painted grey first; the white face that follows is 5 pixels
                    // shorter and leaves the lip uncovered at the bottom.
                    Paint::Fill(cr, {0.62, 0.62, 0.62});
                    // Fill keeps its path, so without this the white would cover the grey body as
                    // well.
                    cairo_new_path(cr);
                    Paint::RoundedRect(cr, 0.0, 0.0, w, body - 5.0, radius);
                }
                // Paints whichever path is current: the short face of a button, or the whole body
                // in the other looks.
                Paint::Fill(cr, Paint::WHITE);
                cairo_new_path(cr);
                // Inset by half of the 3 pixel line, so the border stays within the body instead
                // of being cut at the sprite's edge. The radius shrinks by the same amount to keep
                // the corners concentric.
                Paint::RoundedRect(cr, 1.5, sink + 1.5, w - 3.0, body - 3.0, radius - 1.5);
                Paint::Stroke(cr, {0.7, 0.7, 0.7}, 3.0);
                cairo_new_path(cr);
            }};
}

/// The piece drawn on its own surface, as straight RGBA rows top to bottom.
engine::PixelBuffer Draw(const ArtBook::Piece& piece)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, piece.width, piece.height);
    cairo_t* cr = cairo_create(surface);
    piece.draw(cr, piece.width, piece.height);
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    engine::PixelBuffer pixels = engine::PixelBuffer::Filled(piece.width, piece.height, 0, 0, 0, 0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so they are stepped by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < piece.height; ++y)
    {
        for (int x = 0; x < piece.width; ++x)
        {
            // Cairo's pixels are premultiplied 0xAARRGGBB words.
            std::uint32_t word = 0;
            // Copied bytewise into a native word, so the shifts below find the channels whatever
            // the byte order.
            std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&word));
            const std::uint32_t alpha = word >> 24;
            std::uint8_t* out = &pixels.rgba[(static_cast<std::size_t>(y) * piece.width + x) * 4];
            for (int channel = 0; channel < 3; ++channel)
            {
                const std::uint32_t value = (word >> (16 - 8 * channel)) & 0xFFu;
                // Undoes the premultiplication with rounding: value 64 at alpha 128 gives (64 *
                // 255 + 64) / 128 = 128. Clear pixels become white, matching the atlas background,
                // so that filtering at an edge does not mix in black.
                out[channel] =
                    alpha == 0 ? 255 : static_cast<std::uint8_t>(std::min(255u, (value * 255 + alpha / 2) / alpha));
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    // Frees the memory that data points to, so it has to come after the loop.
    cairo_surface_destroy(surface);
    return pixels;
}

// The top left corner of a piece in the atlas, with rows counted from the top.
struct Placement
{
    int x;
    int top;
};

/// Shelves left to right, top to bottom, tallest pieces first.
std::vector<Placement> Pack(const std::vector<ArtBook::Piece>& pieces, int& height)
{
    // Indices are sorted instead of the pieces, so placements can be returned in the order of the
    // input. The stable sort keeps pieces of equal height in their given order, and so the layout
    // repeatable.
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pieces[a].height > pieces[b].height; });
    std::vector<Placement> placements(pieces.size());
    int x = 0;
    int shelf = 0;
    int shelfHeight = 0;
    for (std::size_t index : order)
    {
        const ArtBook::Piece& piece = pieces[index];
        // The gap is not needed at the right edge. Widths 300, 200 and 100 put the second at 302,
        // ending at 502; the third would start at 504 and end at 604, so it opens a new shelf. A
        // piece has to be no wider than the atlas.
        if (x + piece.width > ATLAS_WIDTH)
        {
            x = 0;
            shelf += shelfHeight + GAP;
            shelfHeight = 0;
        }
        placements[index] = {x, shelf};
        x += piece.width + GAP;
        shelfHeight = std::max(shelfHeight, piece.height);
    }
    // The last shelf has no gap under it; with no pieces the height is 0.
    height = shelf + shelfHeight;
    return placements;
}

} // namespace

std::optional<std::string> Build()
{
    std::vector<ArtBook::Piece> pieces = {
        Box(*RoundedBoxFor(UIStyle::Radius::Panel), UIStyle::Radius::Panel, BoxLook::Panel),
        Box(*RoundedBoxFor(UIStyle::Radius::Button), UIStyle::Radius::Button, BoxLook::Button),
        Box(ArtNames::BUTTON_PRESSED, UIStyle::Radius::Button, BoxLook::ButtonPressed),
        Box(*RoundedBoxFor(UIStyle::Radius::Chip), UIStyle::Radius::Chip, BoxLook::Panel),
    };
    for (ArtBook::Piece& piece : ArtBook::Pieces())
    {
        pieces.push_back(std::move(piece));
    }
    int height = 0;
    const std::vector<Placement> placements = Pack(pieces, height);
    engine::PixelBuffer atlas = engine::PixelBuffer::Filled(ATLAS_WIDTH, height, 255, 255, 255, 0);
    std::vector<engine::SpriteAtlasEntry> sprites;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const ArtBook::Piece& piece = pieces[i];
        const engine::PixelBuffer pixels = Draw(piece);
        for (int row = 0; row < piece.height; ++row)
        {
            // Copies one row of the piece; the gaps around it keep the transparent white of the
            // background.
            std::copy_n(
                &pixels.rgba[static_cast<std::size_t>(row) * piece.width * 4], piece.width * 4,
                &atlas.rgba[(static_cast<std::size_t>(placements[i].top + row) * ATLAS_WIDTH + placements[i].x) * 4]);
        }
        // Atlas rects count rows from the bottom.
        const float bottom = static_cast<float>(height - placements[i].top - piece.height);
        // In an atlas 100 high, a piece 30 high placed at top 10 has its bottom at 60.
        sprites.push_back({piece.name,
                           engine::Rect(static_cast<float>(placements[i].x), bottom, static_cast<float>(piece.width),
                                        static_cast<float>(piece.height)),
                           {0.5f, 0.5f},
                           piece.border});
    }
    // The tag is the one under which ArtSprites requests the atlas at run time.
    return engine::SpriteAtlas::Write(TAG, atlas, sprites);
}

} // namespace UIAtlas
