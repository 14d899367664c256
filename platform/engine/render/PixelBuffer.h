#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine
{

/// A CPU image of 8-bit RGBA pixels, rows top to bottom.
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// A buffer of the given size filled with one colour (components 0..255).
    static PixelBuffer Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    /// Reads a PNG (or any format SDL2_image knows); logs an error and answers nothing on failure.
    static std::optional<PixelBuffer> Load(const std::string& path);
    /// Decodes an image held in memory (bundled art); nothing, with the reason in error, when the
    /// bytes are no image SDL2_image knows.
    static std::optional<PixelBuffer> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    /// Writes the buffer as a PNG; logs an error and answers false on failure.
    bool SavePng(const std::string& path) const;
    /// The buffer as PNG bytes; nothing when it is empty or cannot be encoded.
    std::optional<std::vector<std::uint8_t>> EncodePng() const;

    /// The four components of pixel (x, y); (0, 0, 0, 0) outside the buffer.
    std::uint32_t GetPixel(int x, int y) const;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

} // namespace engine
