#pragma once

#include <memory>

#include "engine/render/Font.h"

namespace Vantu
{

/// The operating system's "sans-serif" font, for scripts the game's own fonts lack.
struct OsFont
{
    /// A new handle on the system's sans-serif font file (it draws nothing when the file is missing).
    static std::shared_ptr<engine::Font> CreateSansSerif();
};

} // namespace Vantu
