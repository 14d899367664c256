/*
 * Holds the fixed lists of event names and name parts as function-local statics. The first call of
 * a function builds its vector and later calls hand out the same one, so callers can keep the
 * returned reference. Some lists hold whole event names, others only parts to be joined into
 * names.
 */
#include "framework/audio/AudioEventNames.h"

namespace AudioWrappers
{

const std::vector<std::string>& CharacterNames()
{
    // The position is the booster kind, so index 1 ("Zippet") belongs to the cross; reordering
    // would swap the boosters' sounds.
    static const std::vector<std::string> names = {"Tolber", "Zippet", "Kabbo"};
    return names;
}

const std::vector<std::string>& FixedEventNames()
{
    // GameSpecificAudio also produces "material/egg_rescued" and "ui/ui_eventitem_gain_inlevel",
    // so a rename must be made in both places.
    static const std::vector<std::string> names = {
        "ui/ui_select", "ui/ui_back", "ui/ui_claimreward", "ui/ui_popup_open", "ui/ui_popup_close", "ui/ui_buyshop",
        "ui/ui_buyitem", "ui/ui_coingain", "ui/ui_playerlevelup", "ui/ui_progress_jump", "ui/ui_progress_fallasleep",
        "ui/ui_eventitem_gain", "ui/ui_levelbutton_sparkle", "ui/ui_5movesleft", "ui/ui_level_goal",
        "ui/ui_outofmoves_vo", "ui/ui_moves_add", "ui/ui_level_complete", "ui/ui_normal_reward_open",
        "ui/ui_levelup_reward_open", "ui/ui_flamelevel_new", "ui/ui_flamelevel_reset", "ui/ui_tolber_inflame",
        "ui/ui_enter_game", "gameplay/bird_appear", "gameplay/bird_merge", "gameplay/ballspinner_start",
        "gameplay/ballspinner_stop", "gameplay/hummingbird_charge", "gameplay/hummingbird_fly",
        "gameplay/hummingbird_explode", "gameplay/slingshot_stretch", "gameplay/slingshot_shoot",
        "gameplay/slingshot_fail", "gameplay/shooting_star", "gameplay/tornado", "gameplay/lock_break",
        "gameplay/lock_counter", "gameplay/matchable_pop", "gameplay/matchable_magic",
        "gameplay/matchable_to_matchable", "gameplay/magicball_fly", "gameplay/magicball_explosion",
        "gameplay/paint_splash", "material/chain_movement", "material/glass_pane_tapped", "material/egg_rescued",
        "material/paintball_destroyed", "character/character_jump",
        // Built by the audio scripts and object sounds.
        "ambiences/enter_game", "ui/ui_progress_wakeup", "ui/ui_playerlevelupprogress", "ui/ui_eventitem_gain_inlevel",
        "gameplay/platform_engine"};
    return names;
}

const std::vector<std::string>& ParameterEventNames()
{
    static const std::vector<std::string> names = {"MuteMusic", "MuteSFX", "event/music_low_pass"};
    return names;
}

const std::vector<std::string>& MusicKeyTags()
{
    // These are exactly the keys used in the song tables of MorvuSongs.cpp; a song part in a new
    // key needs its tag here too.
    static const std::vector<std::string> keys = {"A", "C", "D", "E", "FSHARP"};
    return keys;
}

const std::vector<std::string>& StingerPrefixes()
{
    // The closing underscore lets a key tag follow directly: "music/stinger/cloud_" and "FSHARP"
    // give "music/stinger/cloud_FSHARP".
    static const std::vector<std::string> prefixes = {"music/stinger/cloud_", "music/stinger/purchase_",
                                                      "music/stinger/level_completed_"};
    return prefixes;
}

} // namespace AudioWrappers
