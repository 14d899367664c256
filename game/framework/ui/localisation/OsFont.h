#pragma once

#include <memory>

#include "engine/render/Font.h"

namespace engine
{
class Runtime;
}

namespace Vantu
{

/// The operating system's "sans-serif" font, for scripts the game's own fonts lack.
struct OsFont
{
    /// The run's one handle on the system's sans-serif font file, made on first use and shared by
    /// every label of the run (it draws nothing when the file is missing).
    static std::shared_ptr<engine::Font> SansSerif(engine::Runtime& runtime);
};

} // namespace Vantu
