#pragma once

#include <memory>

#include "engine/render/Font.h"

namespace engine
{
class Runtime;
}

namespace Vantu
{

/// The operating system's fonts: "sans-serif", for body text and scripts the game's own fonts lack, and
/// the rounded display font.
struct OsFont
{
    /// The run's one handle on the system's sans-serif font file, made on first use and shared by
    /// every label of the run (it draws nothing when the file is missing).
    static std::shared_ptr<engine::Font> SansSerif(engine::Runtime& runtime);
    /// The rounded display font of titles and numbers, shared likewise; the sans-serif font where
    /// its file is missing.
    static std::shared_ptr<engine::Font> Display(engine::Runtime& runtime);
};

} // namespace Vantu
