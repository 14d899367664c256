#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Vantu::Morvu
{

/// The layers of a music part; the token is the layer's word in event names.
enum class LayerType : int
{
    pohja = 0,
    pohja2 = 1,
    perc = 2,
    melo = 3,
    magic = 4,
    magic2 = 5,
    exotica_base = 6,
    exotica_melo = 7,
    COUNT = 8,
    unknown = 9,
};

inline constexpr int LAYER_VALUES = 10;
inline constexpr int EVENT_LAYERS = 8;

/// The token of a layer ("BASE", ...); empty for COUNT and unknown.
std::string_view LayerToken(LayerType layer);
/// The layer of a token; unknown for any other text.
LayerType LayerOfToken(std::string_view token);
/// The scale of the volume sent for the layer.
double LayerOutputFactor(LayerType layer);
/// The layer's name ("pohja", ...).
std::string_view LayerName(LayerType layer);

/// The part-order rule.
enum class HorizontalAdaptation : int
{
    FROM_INTRO_TO_END = 0,
    FROM_START_TO_END = 1,
    RANDOM_PART_FROM_START_TO_END = 2,
    LOCKLEVEL_LOCKS_ALL_LOCKED = 3,
    LOCKLEVEL_LOCKS_FIRST_UNLOCKED = 4,
    LOCKLEVEL_LOCKS_MORE_UNLOCKED = 5,
    FROM_PART_3_TO_PART_4 = 6,
    FROM_PART_5_TO_END = 7,
    REVERSE_FROM_END_TO_5 = 8,
    REVERSE_FROM_END_TO_3 = 9,
    REVERSE_FROM_END_TO_START = 10,
    REVERSE_FROM_4_TO_3 = 11,
    REVERSE_FROM_2_TO_START = 12,
    ODD_PARTS = 13,
    EVEN_PARTS = 14,
};

/// The layer-mix state; values below 5 are main-menu states.
enum class VerticalAdaptation : int
{
    MAIN_MENU = 0,
    MAIN_MENU_FADE_LEVEL_COMPLETED = 1,
    MAIN_MENU_FADE_CHEST = 2,
    MAIN_MENU_CHEST_EXTRA = 3,
    MAIN_MENU_FADE_SHOP = 4,
    INGAME_SHOP = 5,
    MENU_SHOP = 6,
    LEVEL_COMPLETED = 7,
    LAST_MOVE = 8,
    INGAME_BASIC = 9,
    INGAME_END_APPROACHING = 10,
    INGAME_END_IS_NEAR = 11,
};

/// One middleware event of a part and layer; lengths in beats.
struct PartLayerItem
{
    PartLayerItem() = default;
    PartLayerItem(LayerType layerType, int partIndex) : m_layerType(layerType), m_partIndex(partIndex) {}

    std::string m_audioEvent;
    std::string m_song;
    LayerType m_layerType = LayerType::unknown;
    int m_partIndex = 0;
    double m_pre_lengthInBeats = 0.0;
    double m_base_lengthInBeats = 0.0;
    double m_post_lengthInBeats = 0.0;
};

/// One part of a song: the largest lengths over its items, its key and one item per layer 0-7.
struct Part
{
    explicit Part(int partIndex);

    std::string m_keyTag = "A";
    int m_partIndex = 0;
    double m_pre_lengthInBeats = 0.0;
    double m_base_lengthInBeats = 0.0;
    double m_post_lengthInBeats = 0.0;
    std::map<LayerType, PartLayerItem> m_layerItems;
};

/// The live state of one layer channel.
struct Layer
{
    LayerType m_type = LayerType::unknown;
    std::string m_audioEvent;
    double m_volume = 0.0;
    double m_target_volume = 0.0;
    double m_fadeTimeInBeats = 0.0;
    int m_consecutive_play_requests = 0;

    bool isActive() const { return !m_audioEvent.empty(); }
    double getAdjustedVolume() const { return m_volume * LayerOutputFactor(m_type); }
    void activateWith(std::string audioEvent, double volume, double fadeTimeInBeats);
    void deactivate(double fadeTimeInBeats);
};

} // namespace Vantu::Morvu
