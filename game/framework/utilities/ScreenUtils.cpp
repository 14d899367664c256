/*
 * Turns a screen size into layout corrections by comparing its aspect ratio with the reference
 * one. Each public calculation comes as a pair: the form without arguments reads the running
 * engine's view and passes it to the form with a size, which holds the arithmetic and needs no
 * engine. Empty sizes are answered before any division takes place.
 */
#include "framework/utilities/ScreenUtils.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"

namespace Vantu
{

namespace
{

std::pair<int32_t, int32_t> CurrentScreen()
{
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
    {
        throw std::logic_error("No engine runtime is running to read the screen size from");
    }
    const engine::RenderServer& render = runtime->GetServer<engine::RenderServer>();
    // The game's view: the screen less any letterbox bars.
    const engine::Rect view = render.GetViewRect();
    // The casts drop any fraction, so a view less than one unit wide or high counts as empty.
    return {static_cast<int32_t>(view.width), static_cast<int32_t>(view.height)};
}

// A zero-sized screen (a minimised window) would divide by zero into an unbounded height.
bool IsEmpty(int32_t width, int32_t height)
{
    return width <= 0 || height <= 0;
}

// Both sizes must be above zero; callers test IsEmpty first.
float Aspect(int32_t width, int32_t height)
{
    return static_cast<float>(width) / static_cast<float>(height);
}

} // namespace

int32_t ScreenUtils::CorrectedHeight()
{
    const auto [width, height] = CurrentScreen();
    return CorrectedHeight(width, height);
}

int32_t ScreenUtils::CorrectedHeight(int32_t width, int32_t height)
{
    if (IsEmpty(width, height))
    {
        return REFERENCE_HEIGHT;
    }
    const float aspect = Aspect(width, height);
    if (aspect >= REFERENCE_ASPECT)
    {
        return REFERENCE_HEIGHT;
    }
    // At 1024 by 768 the aspect is 1.333, and 1334 / 1.333 = 1000.5 rounds up to 1001. Rounding
    // down would leave slightly less than the reference width.
    return static_cast<int32_t>(std::ceil(static_cast<float>(REFERENCE_WIDTH) / aspect));
}

float ScreenUtils::AspectRatioCorrectionX()
{
    const auto [width, height] = CurrentScreen();
    return AspectRatioCorrectionX(width, height);
}

float ScreenUtils::AspectRatioCorrectionX(int32_t width, int32_t height)
{
    // 1024 by 768 gives about 0.75, and 2668 by 750 gives 2.
    return IsEmpty(width, height) ? 1.0f : Aspect(width, height) / REFERENCE_ASPECT;
}

float ScreenUtils::ExpandAspectRatioCorrectionX()
{
    const auto [width, height] = CurrentScreen();
    return ExpandAspectRatioCorrectionX(width, height);
}

float ScreenUtils::ExpandAspectRatioCorrectionX(int32_t width, int32_t height)
{
    if (IsEmpty(width, height))
    {
        return 1.0f;
    }
    const float aspect = Aspect(width, height);
    return aspect > REFERENCE_ASPECT ? aspect / REFERENCE_ASPECT : 1.0f;
}

} // namespace Vantu
