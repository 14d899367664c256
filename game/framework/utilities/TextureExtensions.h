#pragma once

#include <memory>

#include "engine/render/Texture2D.h"

namespace Vantu
{

/// Texture reshaping for avatars and thumbnails.
class TextureExtensions
{
public:
    /// A new size by size texture of the centred square crop, sampled bilinearly; the source is
    /// untouched. A size below 1 or an empty source answers an empty texture.
    static std::shared_ptr<engine::Texture2D> CropToSquareAndResample(const engine::Texture2D& texture, int size);
};

} // namespace Vantu
