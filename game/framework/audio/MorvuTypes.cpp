/*
 * Maps layers to their names, event tokens and output scales through one table, and sets up parts
 * and layer channels. Lookups by layer index the table directly, while LayerOfToken searches it in
 * the other direction.
 */
#include "framework/audio/MorvuTypes.h"

#include <array>

namespace Vantu::Morvu
{
namespace
{
struct LayerInfo
{
    std::string_view name;
    std::string_view token;
    double outputFactor;
};

// Rows are indexed by the LayerType value, so their order must match the enum.
constexpr std::array<LayerInfo, LAYER_VALUES> LAYERS = {{
    {"pohja", "BASE", 1.0},
    {"pohja2", "BASE2", 1.0},
    {"perc", "PERC", 1.0},
    {"melo", "MELO", 1.0},
    {"magic", "MAGIC", 1.0},
    {"magic2", "MAGIC2", 1.0},
    {"exotica_base", "EXOTICA_BASE", 0.89},
    {"exotica_melo", "EXOTICA_MELO", 0.5},
    {"COUNT", "", 0.0},
    {"unknown", "", 0.0},
}};

const LayerInfo& InfoOf(LayerType layer)
{
    // A value outside 0 to 9, such as 12 or -1, falls back to row 9, the unknown layer.
    const int value = static_cast<int>(layer);
    return LAYERS[static_cast<std::size_t>(value >= 0 && value < LAYER_VALUES ? value : LAYER_VALUES - 1)];
}
} // namespace

std::string_view LayerToken(LayerType layer)
{
    return InfoOf(layer).token;
}

LayerType LayerOfToken(std::string_view token)
{
    // The search stops before COUNT and unknown, whose tokens are empty, so an empty text gives
    // unknown rather than COUNT.
    for (int value = 0; value < EVENT_LAYERS; ++value)
    {
        if (LAYERS[static_cast<std::size_t>(value)].token == token)
        {
            return static_cast<LayerType>(value);
        }
    }
    return LayerType::unknown;
}

double LayerOutputFactor(LayerType layer)
{
    return InfoOf(layer).outputFactor;
}

std::string_view LayerName(LayerType layer)
{
    return InfoOf(layer).name;
}

Part::Part(int partIndex) : m_partIndex(partIndex)
{
    for (int value = 0; value < EVENT_LAYERS; ++value)
    {
        m_layerItems.emplace(static_cast<LayerType>(value), PartLayerItem(static_cast<LayerType>(value), partIndex));
    }
}

void Layer::activateWith(std::string audioEvent, double volume, double fadeTimeInBeats)
{
    // Only the goal and the fade length change here; m_volume keeps its value, so
    // getAdjustedVolume does not jump.
    m_audioEvent = std::move(audioEvent);
    m_target_volume = volume;
    m_fadeTimeInBeats = fadeTimeInBeats;
}

void Layer::deactivate(double fadeTimeInBeats)
{
    // An empty event makes isActive false at once, even while m_volume is still above zero.
    m_audioEvent.clear();
    m_target_volume = 0.0;
    m_fadeTimeInBeats = fadeTimeInBeats;
}

} // namespace Vantu::Morvu
