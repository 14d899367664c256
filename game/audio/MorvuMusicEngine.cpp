/*
 * Plays layered music timed by the middleware's audio clock. Step reads the clock and handles
 * queued announcements, which change the vertical mode, deciding the sounding layers, and the
 * horizontal mode, deciding the next part. As a part nears its end, StepLayers has
 * PlayPartWithDelay start one coroutine per layer; after its wait the coroutine posts the event
 * and makes the part current. Silent layers run along at volume 0, and StepLayer fades them and
 * posts pitch changes. StartSong has to build the parts before anything can be scheduled, and a
 * song change first waits out a countdown.
 */
#include "audio/MorvuMusicEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/AudioPreferences.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuSongs.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{
namespace
{
using Morvu::LayerType;
using Morvu::VerticalAdaptation;
using H = Morvu::HorizontalAdaptation;
using V = Morvu::VerticalAdaptation;

// Keeps the music's draws apart from the board's, which share the run's seed.
constexpr std::uint64_t MUSIC_SEED_SALT = 0x6d75736963ULL;
// Quiet time after which AutoTrigger adds layers. HandleGameEvent sets the count back to zero, so
// it measures the time since the last announcement.
constexpr double AUTO_TRIGGER_SECONDS = 20.0;
constexpr double PI_APPROX = 3.14159;

// Tells the songs that play one common exotica_base event across their parts and have no intro
// part. StartSong, UpdateSong and SoundingLayers all branch on it, so a new song of that kind has
// to be added here.
bool IsShared(const std::string& song)
{
    return song == "tasket" || song == "plumbrook";
}

bool Contains(std::initializer_list<LayerType> layers, LayerType layer)
{
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Lists the layers a mode plays by itself, whatever the current part. Layers outside the list can
// still sound through triggered items when TakesTriggered allows it.
std::vector<LayerType> SoundingLayers(V vertical, const std::string& song)
{
    switch (vertical)
    {
    case V::MAIN_MENU: return {LayerType::pohja};
    case V::MAIN_MENU_FADE_LEVEL_COMPLETED:
        return {LayerType::pohja, LayerType::pohja2, LayerType::perc,
                LayerType::magic, LayerType::magic2, LayerType::exotica_base};
    case V::MAIN_MENU_FADE_CHEST:
    case V::MAIN_MENU_CHEST_EXTRA:
        return {LayerType::pohja, LayerType::pohja2, LayerType::magic2, LayerType::exotica_base,
                LayerType::exotica_melo};
    case V::MAIN_MENU_FADE_SHOP:
        if (IsShared(song))
        {
            return {LayerType::pohja, LayerType::pohja2, LayerType::magic2, LayerType::exotica_base};
        }
        return {LayerType::pohja, LayerType::exotica_melo};
    case V::INGAME_SHOP:
    case V::MENU_SHOP:
        if (IsShared(song))
        {
            return {LayerType::pohja2, LayerType::magic2, LayerType::exotica_base};
        }
        return {LayerType::pohja, LayerType::exotica_melo};
    case V::LEVEL_COMPLETED:
        return {LayerType::pohja2, LayerType::perc, LayerType::magic, LayerType::magic2, LayerType::exotica_base};
    case V::LAST_MOVE: return {LayerType::perc, LayerType::melo, LayerType::magic2};
    // Empty on purpose of the mode: what is heard here comes from triggered items, which is why
    // StartSong puts some in the list at once.
    case V::INGAME_BASIC: return {};
    case V::INGAME_END_APPROACHING: return {LayerType::perc};
    case V::INGAME_END_IS_NEAR: return {LayerType::perc, LayerType::magic2};
    }
    return {};
}

// INGAME_END_IS_NEAR is not among these, so items triggered during it stay silent until a mode
// that takes them, such as LAST_MOVE, follows.
bool TakesTriggered(V vertical)
{
    return vertical == V::LAST_MOVE || vertical == V::INGAME_BASIC || vertical == V::INGAME_END_APPROACHING;
}

// Steps through SONGS as a ring, so the last song leads back to the first. A name not in the list
// is returned unchanged, which leaves the song as it is.
std::string SuccessorOf(const std::string& song)
{
    for (std::size_t i = 0; i < Morvu::SONGS.size(); ++i)
    {
        if (Morvu::SONGS[i] == song)
        {
            return std::string(Morvu::SONGS[(i + 1) % Morvu::SONGS.size()]);
        }
    }
    return song;
}

std::string_view LevelContentName(::MorvuAudio::GameEventType type)
{
    using T = ::MorvuAudio::GameEventType;
    switch (type)
    {
    case T::LEVELCONTENT_Lock: return "LEVELCONTENT_Lock";
    case T::LEVELCONTENT_PaintBall: return "LEVELCONTENT_PaintBall";
    case T::LEVELCONTENT_PaintSystem: return "LEVELCONTENT_PaintSystem";
    case T::LEVELCONTENT_NestedDestroyable: return "LEVELCONTENT_NestedDestroyable";
    case T::LEVELCONTENT_GlassPane: return "LEVELCONTENT_GlassPane";
    case T::LEVELCONTENT_Jelly: return "LEVELCONTENT_Jelly";
    case T::LEVELCONTENT_Mud: return "LEVELCONTENT_Mud";
    case T::LEVELCONTENT_DynamicPlatform: return "LEVELCONTENT_DynamicPlatform";
    case T::LEVELCONTENT_Portal: return "LEVELCONTENT_Portal";
    case T::LEVELCONTENT_RescueArea: return "LEVELCONTENT_RescueArea";
    default: return "LEVELCONTENT_LAST";
    }
}
} // namespace

engine::AudioMiddleware& MorvuMusicEngine::Middleware() const
{
    return GetRuntime().GetServer<engine::AudioMiddleware>();
}

void MorvuMusicEngine::OnAwake()
{
    m_random.InitState(GetRuntime().GetOptions().seed ^ MUSIC_SEED_SALT);
    // Makes a record for each layer value up front, because StepLayers walks m_layers and would
    // pass over a layer without an entry.
    for (int value = 0; value < Morvu::LAYER_VALUES; ++value)
    {
        Layer layer;
        layer.m_type = static_cast<LayerType>(value);
        m_layers.emplace(layer.m_type, layer);
    }
    RegisterUpdate();
}

void MorvuMusicEngine::OnStart()
{
    ::MorvuAudio::SetInstance(GetRuntime(), *this);
}

MorvuMusicEngine::Layer& MorvuMusicEngine::getLayer(LayerType layerType)
{
    auto [it, added] = m_layers.try_emplace(layerType);
    if (added)
    {
        it->second.m_type = layerType;
    }
    return it->second;
}

void MorvuMusicEngine::ActivateIngameVerticalAdaptation(VerticalAdaptation adaptation)
{
    SetVertical(adaptation, true);
}

// With alsoLast the mode is also remembered as the one to return to when an in-game shop closes or
// more moves are granted. Shop, menu and level-completed modes are written directly to the main
// field, so they leave the remembered mode alone.
void MorvuMusicEngine::SetVertical(VerticalAdaptation adaptation, bool alsoLast)
{
    m_adaptation_main_vertical = adaptation;
    if (alsoLast)
    {
        m_last_used_ingame_vertical_adaptation = adaptation;
    }
}

// ---- Songs ----

void MorvuMusicEngine::UpdateSong()
{
    // Replaces all parts, so key tags set on the old ones are lost and StartSong has to write them
    // afterwards. m_currentSong must already hold the new name, as the branch below reads it.
    Morvu::SongBuild build = Morvu::BuildSong(m_active_song_events, m_beats_per_bar);
    m_parts = std::move(build.parts);
    m_morvuBeatLength = build.beatLength;
    if (IsShared(m_currentSong))
    {
        const std::string shared = Morvu::SharedExoticaEvent(m_currentSong);
        for (Part& part : m_parts)
        {
            // The shared event has no lead-in, so its pre length is 0, while base and post lengths
            // are taken from the part's pohja item to keep both layers equally long.
            PartLayerItem& item = part.m_layerItems[LayerType::exotica_base];
            const PartLayerItem& base = part.m_layerItems[LayerType::pohja];
            item.m_audioEvent = shared;
            item.m_song = m_currentSong;
            item.m_pre_lengthInBeats = 0.0;
            item.m_base_lengthInBeats = base.m_base_lengthInBeats;
            item.m_post_lengthInBeats = base.m_post_lengthInBeats;
        }
    }
    // Only base lengths are summed. The next part is timed from the end of the current base, so
    // post lengths overlap it and add nothing to the loop.
    double bodies = 0.0;
    for (const Part& part : m_parts)
    {
        bodies += part.m_base_lengthInBeats;
    }
    m_morvuMainLoopBeats = 4.0 * m_beats_per_bar + PRE_CHECK_BEATS * m_beats_per_bar + bodies;
    m_morvuMainLoopTime = m_morvuMainLoopBeats * m_morvuBeatLength;
}

// Resets the song state, builds the parts, schedules part 0 and seeds the triggered items, in that
// order. Setting the new, target and current names together also ends a pending change, since Step
// compares target with current.
void MorvuMusicEngine::StartSong(const std::string& name)
{
    m_semitone_speed_up_target = 0.0f;
    m_song_change_countdown = 0.0;
    m_newSong = m_targetSong = m_currentSong = name;
    m_adaptation_main_horizontal = H::FROM_INTRO_TO_END;
    m_triggeredLayerItems.clear();
    m_restricted_initial_playback = true;
    m_currentBeat = 0.0;
    m_morvuMainLoopElapsed = m_morvuMainLoopBeats = m_morvuMainLoopTime = 0.0;
    const bool shared = IsShared(name);
    // Both kinds count eight parts: none of intro and eight of body for a shared song, otherwise
    // one and seven. NextPartIndex uses the intro count as the lowest body index.
    m_partcount_intro = shared ? 0 : 1;
    m_partcount_body = shared ? 8 : 7;
    m_active_song_events = Morvu::SongEventList(name);
    UpdateSong();
    const auto& keys = Morvu::SongKeyTags(name);
    // Bounded by both sizes, so a tag list shorter or longer than the part list is accepted; parts
    // beyond the tags keep the tag they were built with.
    for (std::size_t i = 0; i < keys.size() && i < m_parts.size(); ++i)
    {
        m_parts[i].m_keyTag = std::string(keys[i]);
    }
    // Lets the song clock run before the first coroutine has set a current part. Otherwise
    // SongClockRuns would stay false while the index is still negative.
    m_clockStarted = true;
    // Has to come before the triggers below. PlayPartWithDelay can drop items belonging to
    // m_old_part, which still holds an index from the previous song and could match one of the
    // parts seeded here.
    PlayPartWithDelay(0, 0.0);
    m_activatedSongs.push_back(name);
    // Up to 16 items, four layers for each of the first four parts, so that INGAME_BASIC has
    // something to play from the start.
    for (int part = 0; part < 4 && IsPartIndex(part); ++part)
    {
        for (LayerType layer : {LayerType::pohja, LayerType::magic, LayerType::perc, LayerType::melo})
        {
            Trigger(part, layer);
        }
    }
}

// ---- Announcements and adaptation ----

void MorvuMusicEngine::HandlePendingGameEvents()
{
    // Works on a drained copy, outside the queue's lock, so a handler may cause another Announce
    // without a deadlock. Such an announcement waits for the next step.
    for (const Announcement& event : DrainAnnouncements())
    {
        HandleGameEvent(event.type, event.value);
    }
}

void MorvuMusicEngine::HandleGameEvent(GameEventType type, double parameter)
{
    // One part is drawn for each announcement, even when the case below ignores it. Moving the
    // draw into the cases would change the later random choices for a given seed.
    const std::vector<int> unlocked = getUnlockedParts();
    const int chosen = unlocked.empty()
                           ? m_current_partIndex
                           : unlocked[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(unlocked.size())))];
    m_autotrigger_time_elapsed = 0.0;
    // The mode before this event. Several cases choose the new mode by where the player came from,
    // so they read this copy.
    const V vertical = m_adaptation_main_vertical;
    using T = GameEventType;
    switch (type)
    {
    case T::MAIN_MENU_ENTERED:
        m_semitone_speed_up_target = 0.0f;
        m_speed_wobble = false;
        m_adaptation_main_horizontal = H::FROM_START_TO_END;
        m_adaptation_main_vertical = vertical == V::LEVEL_COMPLETED ? V::MAIN_MENU_FADE_LEVEL_COMPLETED : V::MAIN_MENU;
        // When this starts the first song, StartSong replaces the horizontal mode set above with
        // FROM_INTRO_TO_END, so the intro is heard.
        CheckGameMusicStart();
        break;
    case T::SHOP_ENTERED:
        m_adaptation_main_vertical = isMainMenuAdaptation(vertical) ? V::MENU_SHOP : V::INGAME_SHOP;
        break;
    case T::SHOP_CLOSED:
        // A shop opened from the menu fades its extra layers out; one opened in a level returns to
        // the remembered in-game mode, which opening the shop did not overwrite.
        m_adaptation_main_vertical =
            vertical == V::MENU_SHOP ? V::MAIN_MENU_FADE_SHOP : m_last_used_ingame_vertical_adaptation;
        break;
    case T::LEVEL_STARTED: LevelStarted(parameter); break;
    case T::LEVELCONTENT_RESET:
        m_speed_wobble = false;
        m_semitone_speed_up_target = 0.0f;
        break;
    case T::LEVEL_STARTED_CLOUD_ANIMATION:
        // Runs before the trigger below, because starting a song clears the triggered items and
        // rebuilds the parts they are copied from.
        CheckGameMusicStart();
        m_speed_wobble = false;
        if (m_adaptation_main_vertical != V::LEVEL_COMPLETED)
        {
            // PlayPartWithDelay uses up one request per scheduled part, so magic is also triggered
            // for the next two parts that have such an event.
            getLayer(LayerType::magic).m_consecutive_play_requests = 2;
            if (IsPartIndex(m_current_partIndex))
            {
                Trigger(m_current_partIndex, LayerType::magic);
            }
            SetVertical(V::INGAME_BASIC, true);
        }
        break;
    case T::MORE_MOVES:
        m_speed_wobble = false;
        m_adaptation_main_vertical = m_last_used_ingame_vertical_adaptation;
        break;
    case T::MOVES_LEFT:
        if (parameter > 0.0)
        {
            m_speed_wobble = false;
        }
        // The thresholds are matched exactly. Going from 11 to 10 changes the mode, going from 10
        // to 9 changes nothing, and the mode then holds until 5.
        if (parameter == 10.0)
        {
            SetVertical(V::INGAME_END_APPROACHING, true);
        }
        else if (parameter == 5.0)
        {
            SetVertical(V::INGAME_END_IS_NEAR, true);
            // This mode ignores triggered items but LAST_MOVE takes them, so the old ones are
            // dropped here to keep them from coming back at the last move.
            m_triggeredLayerItems.clear();
        }
        else if (parameter == 1.0 && m_adaptation_main_vertical != V::LEVEL_COMPLETED)
        {
            SetVertical(V::LAST_MOVE, true);
        }
        break;
    case T::OUT_OF_MOVES: m_speed_wobble = true; break;
    case T::LEVEL_COMPLETED_PART_0:
        m_semitone_speed_up_target = 0.0f;
        m_speed_wobble = false;
        // Counts completed levels for SongRotation, which LEVEL_COMPLETED_PART_1 calls; ChangeSong
        // sets the count back to 0.
        ++m_progress_counter;
        m_adaptation_main_vertical = V::LEVEL_COMPLETED;
        m_adaptation_main_horizontal = H::FROM_START_TO_END;
        break;
    case T::LEVEL_COMPLETED_PART_1: SongRotation(); break;
    case T::LEVEL_FAILED: SetVertical(V::INGAME_END_APPROACHING, true); break;
    case T::LEVEL_LOADED:
    case T::LEVEL_RELOADED:
        m_speed_wobble = false;
        SetVertical(V::INGAME_BASIC, true);
        break;
    case T::INGAME_LOCK_UNLOCKING_ANIMATION_STARTED:
        // Widens the set of unlocked parts, but the chosen part was drawn before it, so the
        // trigger below still lands on a part that was open already.
        LockOpened();
        AnimationDraw(chosen, LayerType::magic, 3, false);
        break;
    case T::INGAME_BOOSTER_ATTACK_ANIMATION_STARTED: AnimationDraw(chosen, LayerType::pohja, 2, true); break;
    case T::INGAME_BOOSTER_MERGE_ANIMATION_STARTED: AnimationDraw(chosen, LayerType::magic, 3, false); break;
    case T::INGAME_BOOSTER_CREATED_ANIMATION_STARTED: AnimationDraw(chosen, LayerType::melo, 2, false); break;
    case T::INGAME_BOOSTER_TRIGGERED_ANIMATION_STARTED: AnimationDraw(chosen, LayerType::perc, 2, false); break;
    case T::VIDEOAD_ACTIVATED: m_videoad_active = true; break;
    case T::VIDEOAD_CLOSED: m_videoad_active = false; break;
    case T::LEVELUP_CHEST_POPUP_APPEARED: m_adaptation_main_vertical = V::MAIN_MENU_CHEST_EXTRA; break;
    case T::LEVELUP_CHEST_POPUP_CLOSED: m_adaptation_main_vertical = V::MAIN_MENU_FADE_CHEST; break;
    case T::POWERUP_TOUCHED:
        TriggerAllParts(LayerType::pohja2);
        TriggerAllParts(LayerType::exotica_base);
        break;
    case T::POWERUP_ACTIVATED: TriggerAllParts(LayerType::perc); break;
    case T::RATING_PROMPT_ACTIVATED:
        if (m_adaptation_main_vertical == V::MAIN_MENU)
        {
            m_adaptation_main_vertical = V::MAIN_MENU_CHEST_EXTRA;
        }
        TriggerAllParts(LayerType::exotica_base);
        TriggerAllParts(LayerType::magic2);
        break;
    case T::RESCUABLE_RESCUED:
        // Takes at most one rescue per bar, so a group rescued together raises the pitch once.
        if (m_semitone_cooldown <= 0.0)
        {
            m_semitone_cooldown = m_morvuBeatLength * m_beats_per_bar;
            // Climbs by a semitone and folds back above 2: rescues in separate bars starting from
            // 0 give 1, 2, 1, 2.
            m_semitone_speed_up_target += 1.0f;
            if (m_semitone_speed_up_target > 2.0f)
            {
                m_semitone_speed_up_target = 1.0f;
            }
        }
        break;
    default: HandleLevelContent(type, parameter); break;
    }
}

void MorvuMusicEngine::HandleLevelContent(GameEventType type, double parameter)
{
    // The range check compares numeric values, so the LEVELCONTENT entries have to stay together
    // in the enum, with Lock first and LAST at the end. Other announcements that reach this method
    // are ignored.
    const int value = static_cast<int>(type);
    if (value < static_cast<int>(GameEventType::LEVELCONTENT_Lock) ||
        value > static_cast<int>(GameEventType::LEVELCONTENT_LAST))
    {
        return;
    }
    // Stored even when it is 0, so a kind that is absent from the level overwrites an earlier
    // amount. Only a positive amount goes on to affect the music.
    m_levelContent[std::string(LevelContentName(type))] = static_cast<int>(parameter);
    if (parameter <= 0.0)
    {
        return;
    }
    switch (type)
    {
    case GameEventType::LEVELCONTENT_PaintSystem:
    case GameEventType::LEVELCONTENT_Mud:
        m_semitone_speed_up_target = -1.0f;
        TriggerAllParts(LayerType::magic);
        break;
    case GameEventType::LEVELCONTENT_Jelly: m_semitone_speed_up_target = -1.0f; break;
    case GameEventType::LEVELCONTENT_RescueArea:
        m_semitone_speed_up_target = 1.0f;
        TriggerAllParts(LayerType::melo);
        break;
    default: break;
    }
}

// Chooses the order of parts for a level, the parameter being its number of locks. Each test in
// the chain makes its own draw on what the earlier ones left: 0.166, then 0.834 * 0.2, 0.667 *
// 0.25 and 0.5 * 0.333 are each about one sixth. The last branch, plain order, keeps about one
// third.
void MorvuMusicEngine::LevelStarted(double parameter)
{
    m_lockCount = static_cast<int>(parameter);
    m_locksOpen = 0;
    // Comes before the choice of order, since starting a song sets both
    // m_restricted_initial_playback and the horizontal mode, which the branches below read or
    // replace.
    CheckGameMusicStart();
    m_speed_wobble = false;
    if (parameter > 0.0)
    {
        m_adaptation_main_horizontal = H::LOCKLEVEL_LOCKS_ALL_LOCKED;
        m_restricted_initial_playback = false;
    }
    else if (m_restricted_initial_playback)
    {
        // Until the song has been played through once, a level without locks keeps the written
        // order, intro included.
        m_adaptation_main_horizontal = H::FROM_INTRO_TO_END;
    }
    else if (m_random.Value() < 0.166f)
    {
        m_adaptation_main_horizontal = H::REVERSE_FROM_END_TO_START;
    }
    else if (m_random.Value() < 0.2f)
    {
        m_adaptation_main_horizontal = H::RANDOM_PART_FROM_START_TO_END;
    }
    else if (m_random.Value() < 0.25f)
    {
        m_adaptation_main_horizontal = H::ODD_PARTS;
    }
    else if (m_random.Value() < 0.333f)
    {
        m_adaptation_main_horizontal = H::EVEN_PARTS;
    }
    else
    {
        m_adaptation_main_horizontal = H::FROM_START_TO_END;
    }
}

// Opens more parts with each lock. With three locks the first gives FIRST_UNLOCKED, the second
// MORE_UNLOCKED and the third the full order; with a single lock the full order comes at once.
void MorvuMusicEngine::LockOpened()
{
    ++m_locksOpen;
    // Two beats is where the curve in getSpeed peaks, so the speed jumps to m_alternate_speed and
    // eases back to normal as the time runs out.
    m_alternate_speed_seconds = 2.0 * m_morvuBeatLength;
    if (m_locksOpen < m_lockCount)
    {
        m_adaptation_main_horizontal =
            m_locksOpen == 1 ? H::LOCKLEVEL_LOCKS_FIRST_UNLOCKED : H::LOCKLEVEL_LOCKS_MORE_UNLOCKED;
    }
    else
    {
        m_adaptation_main_horizontal = H::FROM_START_TO_END;
    }
}

void MorvuMusicEngine::SongRotation()
{
    // Needs at least three completed levels since the last change, then has a one in three chance.
    // Only m_newSong is set here; the change itself begins at the next CheckGameMusicStart.
    if (m_progress_counter > 2 && m_random.Value() < 0.33333334f)
    {
        m_newSong = SuccessorOf(m_currentSong);
    }
}

// Triggers a layer with a chance that falls as the list of triggered items grows. With 8 parts and
// limit 2 the bound is 16: up to 17 items it passes each time, while with 34 items r runs from 0
// to 33 and half of the draws pass.
void MorvuMusicEngine::AnimationDraw(int chosenPart, LayerType layer, int limit, bool alsoNextPart)
{
    const int triggered = static_cast<int>(m_triggeredLayerItems.size());
    const int r = triggered > 0 ? m_random.Range(0, triggered) : 0;
    const int parts = static_cast<int>(m_parts.size());
    if (r > limit * parts || !IsPartIndex(chosenPart))
    {
        return;
    }
    Trigger(chosenPart, layer);
    if (alsoNextPart)
    {
        // The modulo wraps the last part to part 0. The part count cannot be 0 here, as the index
        // check above has passed.
        Trigger((chosenPart + 1) % parts, LayerType::pohja);
    }
}

void MorvuMusicEngine::TriggerAllParts(LayerType layer)
{
    for (int part = 0; part < static_cast<int>(m_parts.size()); ++part)
    {
        Trigger(part, layer);
    }
}

// Stores a copy of the item, so the entry stays usable when UpdateSong replaces the parts.
// Duplicates are kept and count towards the bound in AnimationDraw; an index outside the parts is
// ignored, so callers may pass -1.
void MorvuMusicEngine::Trigger(int partIndex, LayerType layer)
{
    if (IsPartIndex(partIndex))
    {
        m_triggeredLayerItems.push_back(m_parts[static_cast<std::size_t>(partIndex)].m_layerItems[layer]);
    }
}

// Gives the part indices open in the current lock state, chosen per song and shifted by the intro
// count. With no locks open, "vorlin" with its one intro part gives {4} and "tasket" with none
// gives {3}.
std::vector<int> MorvuMusicEngine::getUnlockedParts() const
{
    const int i = m_partcount_intro;
    const bool vorlin = m_currentSong == "vorlin";
    const bool tasket = m_currentSong == "tasket";
    const bool plumbrook = m_currentSong == "plumbrook";
    switch (m_adaptation_main_horizontal)
    {
    case H::LOCKLEVEL_LOCKS_ALL_LOCKED:
        if (vorlin || tasket)
        {
            return {i + 3};
        }
        return plumbrook ? std::vector<int>{i + 5} : std::vector<int>{i};
    case H::LOCKLEVEL_LOCKS_FIRST_UNLOCKED:
        if (vorlin || tasket)
        {
            return {i + 3, i + 4};
        }
        return plumbrook ? std::vector<int>{i + 5} : std::vector<int>{i, i + 1};
    case H::LOCKLEVEL_LOCKS_MORE_UNLOCKED:
        if (vorlin)
        {
            return {i + 3, i + 4, i + 5};
        }
        if (tasket)
        {
            return {i + 3, i + 4};
        }
        return plumbrook ? std::vector<int>{i + 5, i + 6} : std::vector<int>{i, i + 1, i + 2};
    default: break;
    }
    // Outside the lock modes each part is open, the intro included. The list is empty before a
    // song is built, and callers handle that case.
    std::vector<int> all(m_parts.size());
    for (std::size_t part = 0; part < all.size(); ++part)
    {
        all[part] = static_cast<int>(part);
    }
    return all;
}

// Works out which part follows the current one, without changing the current index; the coroutine
// does that when the sound starts. The random order draws from m_random here, so an extra call
// would shift later draws.
int MorvuMusicEngine::NextPartIndex()
{
    const int c = m_current_partIndex;
    const int count = static_cast<int>(m_parts.size());
    const int i = m_partcount_intro;
    const int b = m_partcount_body;
    int n = c + 1;
    if (n < 0)
    {
        n = count - 1;
    }
    if (n >= count)
    {
        n = 0;
    }
    switch (m_adaptation_main_horizontal)
    {
    // Wraps past the intro: with 8 parts and one intro part, 7 leads to 8, then 0, which is raised
    // to 1.
    case H::FROM_START_TO_END: return std::max(n, i);
    case H::LOCKLEVEL_LOCKS_ALL_LOCKED:
    case H::LOCKLEVEL_LOCKS_FIRST_UNLOCKED:
    case H::LOCKLEVEL_LOCKS_MORE_UNLOCKED:
    {
        // Cycles inside the open parts. When the current part is not among them, as just after a
        // locked level starts, playback jumps to the first open one.
        const std::vector<int> unlocked = getUnlockedParts();
        const auto at = std::find(unlocked.begin(), unlocked.end(), c);
        if (at != unlocked.end())
        {
            return std::next(at) != unlocked.end() ? *std::next(at) : unlocked.front();
        }
        return unlocked.empty() ? n : unlocked.front();
    }
    case H::RANDOM_PART_FROM_START_TO_END: return std::max(m_random.Range(0, count), i);
    case H::REVERSE_FROM_END_TO_START:
    {
        // Walks down through the body and wraps at its start: with one intro and seven body parts,
        // 7 leads to 6 and 1 leads to 7.
        int p = c - 1;
        if (p < i)
        {
            p = i + b - 1;
        }
        if (p >= i + b || p >= count)
        {
            p = i;
        }
        return count > 0 ? std::max(p % count, i) : p;
    }
    case H::ODD_PARTS:
    case H::EVEN_PARTS:
    {
        const bool wantOdd = m_adaptation_main_horizontal == H::ODD_PARTS;
        // Parity is judged on n plus the intro count, which makes it relative to the body. With
        // one intro and seven body parts, EVEN_PARTS plays 1, 3, 5, 7 and then 1 again.
        if (((n + i) % 2 == 0) == wantOdd)
        {
            n += 1;
        }
        return i + b > 0 ? std::max(n % (i + b), i) : n;
    }
    // FROM_INTRO_TO_END lands here, the one sequential order that can return to the intro part.
    default: return n;
    }
}

// Decides whether a layer should be heard now. A pending song change or a video ad silences each
// layer, whatever the mode says.
bool MorvuMusicEngine::ShouldPlayLayer(LayerType layer) const
{
    if (m_targetSong != m_currentSong || m_videoad_active || static_cast<int>(layer) >= Morvu::EVENT_LAYERS)
    {
        return false;
    }
    const std::vector<LayerType> sounding = SoundingLayers(m_adaptation_main_vertical, m_currentSong);
    if (std::find(sounding.begin(), sounding.end(), layer) != sounding.end())
    {
        return true;
    }
    if (TakesTriggered(m_adaptation_main_vertical))
    {
        // An item counts only while its own part is current, so triggers for other parts wait in
        // the list until their turn.
        return std::any_of(m_triggeredLayerItems.begin(), m_triggeredLayerItems.end(),
                           [this, layer](const PartLayerItem& item) {
                               return item.m_layerType == layer && item.m_partIndex == m_current_partIndex;
                           });
    }
    return false;
}

// Gives the volume a layer should move to: 0 when it should not play, 1 when it should, or a ramp
// over the time since the mode changed. Step resets that time on a change, and it is not scaled by
// the playback speed.
double MorvuMusicEngine::getLayerActiveTargetVolume(LayerType layer) const
{
    if (!ShouldPlayLayer(layer))
    {
        return 0.0;
    }
    const double t = m_vertical_adaptation_time;
    const double beat = m_morvuBeatLength;
    switch (m_adaptation_main_vertical)
    {
    case V::MAIN_MENU_FADE_LEVEL_COMPLETED:
        if (Contains({LayerType::pohja2, LayerType::magic, LayerType::magic2, LayerType::exotica_base}, layer))
        {
            // Falls from 1 to 0 over 32 beats, so after 8 beats it is 0.75. The clamp holds it at
            // 0 afterwards, while pohja is left at full volume.
            return std::clamp(1.0 - t / (32.0 * beat), 0.0, 1.0);
        }
        break;
    case V::MAIN_MENU_FADE_CHEST:
    case V::MAIN_MENU_FADE_SHOP:
        if (Contains({LayerType::pohja2, LayerType::magic2, LayerType::exotica_base, LayerType::exotica_melo}, layer))
        {
            return std::clamp(1.0 - t / (32.0 * beat), 0.0, 1.0);
        }
        break;
    case V::LEVEL_COMPLETED:
        if (Contains({LayerType::magic, LayerType::magic2}, layer))
        {
            // Rises instead of falling: a quarter after 4 beats and full after 16.
            return std::clamp(t / (16.0 * beat), 0.0, 1.0);
        }
        break;
    default: break;
    }
    return 1.0;
}

// Posts both mute states again before any song starts, then starts the first song or begins a
// waiting change. Without a wrapper the mute posts are skipped, but the song logic still runs.
void MorvuMusicEngine::CheckGameMusicStart()
{
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        ToggleMusicAudioEventArgs music(
            nullptr, AudioWrappers::IsMutedByPreference(GetRuntime(), AudioWrappers::MUSIC_MUTE_KEY));
        audio->PostEventArgs("ToggleMusicMasterVolume", music, 0.0f);
        ToggleSFXMasterVolumeEventArgs sfx(
            nullptr, AudioWrappers::IsMutedByPreference(GetRuntime(), AudioWrappers::SFX_MUTE_KEY));
        audio->PostEventArgs("ToggleSFXMasterVolume", sfx, 0.0f);
    }
    // StartSong adds to m_activatedSongs, so this branch is for the first song; later calls go on
    // to compare the target with the new song.
    if (m_activatedSongs.empty() && m_currentSong != "vorlin")
    {
        StartSong("vorlin");
    }
    else if (m_targetSong != m_newSong)
    {
        ChangeSong(m_newSong);
    }
}

void MorvuMusicEngine::ChangeSong(const std::string& name)
{
    if (name != m_targetSong)
    {
        const double beat = m_morvuBeatLength;
        const double bar = m_beats_per_bar;
        const double k = std::floor(m_morvuMainLoopElapsed / beat);
        const double f = m_morvuMainLoopElapsed - beat * k;
        const double q = std::fmod(k, bar);
        // Counts to the bar line two bars after the next one, and waits at least one beat. With 4
        // beats per bar at beat 6.5 and normal speed, k is 6, q is 2 and half a beat is left: 8 +
        // 2 - 1 + 0.5 = 9.5 beats, which ends at beat 16.
        m_song_change_countdown = std::max((beat * (2.0 * bar + (bar - q) - 1.0) + (beat - f)) * getSpeed(), beat);
        m_progress_counter = 0;
    }
    // From here the target differs from the current song, which makes StepLayer stop the active
    // layers while the countdown runs.
    m_targetSong = name;
}

// ---- Beat clock and playback ----

double MorvuMusicEngine::getSpeed() const
{
    // Multiplies three independent effects: the short change after a lock opens, the wobble when
    // moves run out, and the semitone shift. With none of them active the result is 1.
    const double beat = m_morvuBeatLength;
    double r = 1.0;
    if (m_alternate_speed_seconds > 0.0)
    {
        // At the 2 beats set by LockOpened the sine is of about half PI, so a is about 1 and r is
        // m_alternate_speed. With 1 beat left a is about 0.71, and at 0 the speed is normal again.
        const double a = std::clamp(std::sin(m_alternate_speed_seconds / (4.0 * beat) * PI_APPROX), 0.0, 1.0);
        r = (1.0 - a) + m_alternate_speed * a;
    }
    if (m_speed_wobble)
    {
        // Slows by up to a tenth and never speeds up, as the absolute value folds the sine. One
        // dip takes 4 beats, deepest after 2.
        r *= 1.0 - 0.1 * std::fabs(std::sin(m_playingTime * 2.0 * PI_APPROX / (8.0 * beat)));
    }
    if (m_semitone_speed_up != 0.0f)
    {
        // Twelve semitones double the speed, so +1 gives about 1.059 and -1 about 0.944.
        r *= std::pow(2.0f, m_semitone_speed_up / 12.0f);
    }
    return r;
}

// The second condition covers the gap between StartSong and the first coroutine that sets a part.
// The clock has to run in that gap for the loop position to match the scheduled sound.
bool MorvuMusicEngine::SongClockRuns() const
{
    return IsPartIndex(m_current_partIndex) || (m_clockStarted && m_current_partIndex < 0 && !m_parts.empty());
}

// Advances the engine by the audio clock and not by frame time. Announcements come first, then the
// mode check, then the layers, and a song change last.
void MorvuMusicEngine::Step()
{
    const double now = Middleware().GetAudioClock();
    double dt = 0.0;
    // Zero marks the first step, which only records the clock. A gap under one millisecond leaves
    // m_update_time alone, so short steps add up instead of being lost.
    if (m_update_time == 0.0)
    {
        m_update_time = now;
    }
    else if (now - m_update_time >= 0.001)
    {
        dt = now - m_update_time;
        m_update_time = now;
    }
    const double beat = m_morvuBeatLength;
    if (m_semitone_speed_up != m_semitone_speed_up_target)
    {
        // Glides at two semitones per bar, so one semitone takes half a bar. The move is capped at
        // the remaining distance, which keeps it from swinging around the target.
        const float rate = 2.0f / static_cast<float>(beat * m_beats_per_bar);
        const float distance = m_semitone_speed_up_target - m_semitone_speed_up;
        const float move = static_cast<float>(dt) * rate;
        m_semitone_speed_up = move >= std::fabs(distance) ? m_semitone_speed_up_target
                                                          : m_semitone_speed_up + std::copysign(move, distance);
    }
    if (m_semitone_cooldown > 0.0)
    {
        m_semitone_cooldown -= dt;
    }
    m_vertical_adaptation_time += dt;
    m_autotrigger_time_elapsed += dt;
    // Handled before the quiet-time check, so an announcement arriving in this step holds
    // AutoTrigger back.
    HandlePendingGameEvents();
    if (m_autotrigger_time_elapsed >= AUTO_TRIGGER_SECONDS)
    {
        m_autotrigger_time_elapsed = 0.0;
        AutoTrigger();
    }
    // Restarts the fade time before StepLayers computes volumes. Without the reset, a fade entered
    // after a long stay in another mode would begin at its end value.
    if (m_adaptation_main_vertical != m_previous_adaptation_main_vertical)
    {
        m_previous_adaptation_main_vertical = m_adaptation_main_vertical;
        m_vertical_adaptation_time = 0.0;
    }
    if (SongClockRuns())
    {
        // From here on the step length is musical time. The timers above have already used the
        // unscaled value.
        dt *= getSpeed();
        StepLayers(dt);
    }
    // Follows StepLayers because StartSong makes current and target equal, after which StepLayer
    // would no longer stop the old song's layers.
    if (m_targetSong != m_currentSong)
    {
        if (m_song_change_countdown > 0.0)
        {
            m_song_change_countdown -= dt;
        }
        if (m_song_change_countdown <= 0.0)
        {
            StartSong(m_targetSong);
        }
    }
}

void MorvuMusicEngine::AutoTrigger()
{
    // Indexed by the numeric layer value, so the order has to follow the LayerType enum. The
    // entries add up to 2.8, the most items one call adds on average.
    constexpr std::array<float, Morvu::LAYER_VALUES> PROBABILITIES = {0.3f, 0.05f, 0.7f, 0.3f, 0.7f,
                                                                      0.7f, 0.05f, 0.0f, 0.0f, 0.0f};
    if (m_parts.empty())
    {
        return;
    }
    for (int value = 0; value < Morvu::LAYER_VALUES; ++value)
    {
        // Each layer makes its own draw and, if it passes, picks its own part. A layer with
        // probability 0 still uses a draw, as the strict comparison just fails.
        if (m_random.Value() < PROBABILITIES[static_cast<std::size_t>(value)])
        {
            const std::vector<int> unlocked = getUnlockedParts();
            const int part =
                unlocked.empty()
                    ? m_current_partIndex
                    : unlocked[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(unlocked.size())))];
            if (static_cast<int>(value) < Morvu::EVENT_LAYERS)
            {
                Trigger(part, static_cast<LayerType>(value));
            }
        }
    }
}

void MorvuMusicEngine::StepLayers(double dt)
{
    const double beat = m_morvuBeatLength;
    m_playingTime += dt;
    // Taken before the step is added, so it is the beat in which this step began.
    m_currentBeat = std::floor(m_morvuMainLoopElapsed / beat);
    m_morvuMainLoopElapsed += dt;
    if (m_morvuMainLoopTime > 0.0 && m_morvuMainLoopElapsed > m_morvuMainLoopTime)
    {
        // Subtracting keeps the overshoot, so the loop does not drift. Coming round also ends the
        // first playback with its intro.
        m_morvuMainLoopElapsed -= m_morvuMainLoopTime;
        m_restricted_initial_playback = false;
        if (m_adaptation_main_horizontal == H::FROM_INTRO_TO_END)
        {
            m_adaptation_main_horizontal = H::FROM_START_TO_END;
        }
    }
    if (m_current_partIndex == static_cast<int>(m_parts.size()) - 1)
    {
        m_restricted_initial_playback = false;
        if (m_adaptation_main_horizontal == H::FROM_INTRO_TO_END)
        {
            m_adaptation_main_horizontal = H::FROM_START_TO_END;
        }
    }
    const double loopBeats = m_morvuMainLoopBeats;
    double coming = m_currentBeat + 1.0;
    if (loopBeats > 0.0)
    {
        // The current index is negative until the first coroutine has run, so part 0 stands in for
        // it.
        const Part& running = m_parts[static_cast<std::size_t>(std::max(m_current_partIndex, 0))];
        // Distance forward from the coming beat to the check beat around the loop. In a loop of
        // 200 beats, a check at 10 seen from 190 gives -180 + 200 = 20.
        double d = m_next_pre_check_beat - coming;
        while (d < 0.0)
        {
            d += loopBeats;
        }
        const double partLength =
            running.m_pre_lengthInBeats + running.m_base_lengthInBeats + running.m_post_lengthInBeats;
        // A large distance with the check behind means it was passed over and not merely wrapped.
        // In a loop of 200 at 4 beats per bar, a check at 48 seen from 50 is 198 away and moves on
        // to 64.
        if (d >= std::max(loopBeats / 2.0, partLength) && m_next_pre_check_beat < coming)
        {
            while (m_next_pre_check_beat < coming)
            {
                m_next_pre_check_beat += 4.0 * m_beats_per_bar;
            }
        }
        // Brings both values into the loop's range, since the exact comparison below would miss a
        // check stored beyond the loop's end.
        m_next_pre_check_beat = std::fmod(m_next_pre_check_beat, loopBeats);
        coming = std::fmod(std::floor(coming), loopBeats);
    }
    if (m_next_pre_check_beat == coming)
    {
        const int next = NextPartIndex();
        if (IsPartIndex(next))
        {
            // The check matches one beat early, so the delay is what remains of the current beat.
            // The call also moves m_next_pre_check_beat on, which keeps later steps in this beat
            // from scheduling again.
            PlayPartWithDelay(next, beat - getMorvuBeatOffset());
        }
        else
        {
            m_current_partIndex = 0;
            m_next_pre_check_beat = 0.0;
        }
    }
    if (m_alternate_speed_seconds > 0.0)
    {
        m_alternate_speed_seconds = std::max(m_alternate_speed_seconds - dt, 0.0);
    }
    const double speed = getSpeed();
    for (auto& [type, layer] : m_layers)
    {
        StepLayer(layer, dt, speed);
    }
    // Stored after the loop, because each layer compares the new speed with the old one to decide
    // on a pitch post.
    m_current_speed = speed;
}

// Sets how long a full change of volume takes. StepLayer reads it when a layer's target changes,
// so a fade under way with a steady target keeps its length.
double MorvuMusicEngine::FadeTimeInBeats(LayerType layer) const
{
    if (layer == LayerType::pohja)
    {
        return 1.12;
    }
    if (layer == LayerType::exotica_base && m_adaptation_main_vertical == V::INGAME_BASIC)
    {
        return 2.0;
    }
    return 4.0;
}

// Stops the layer on a song change, otherwise moves its volume towards the target. The target is
// updated before the check for activity, so an inactive layer follows the mode too.
void MorvuMusicEngine::StepLayer(Layer& layer, double dt, double speed)
{
    AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance();
    if (m_targetSong != m_currentSong && layer.isActive())
    {
        if (audio != nullptr)
        {
            audio->StopFabricEvent(layer.m_audioEvent);
        }
        // Logged before the name is cleared, as the message needs it.
        Debug::Log("Song changes. Stopped: " + layer.m_audioEvent);
        layer.m_audioEvent.clear();
        return;
    }
    const double target = getLayerActiveTargetVolume(layer.m_type);
    if (target != layer.m_target_volume)
    {
        layer.m_target_volume = target;
        layer.m_fadeTimeInBeats = FadeTimeInBeats(layer.m_type);
    }
    if (!layer.isActive() || audio == nullptr)
    {
        return;
    }
    if (speed != m_current_speed)
    {
        audio->PostEvent(layer.m_audioEvent, engine::AudioAction::SetPitch, static_cast<float>(speed), nullptr);
    }
    if (layer.m_volume != layer.m_target_volume)
    {
        // A straight ramp whose fade time covers the full range from 0 to 1. With a beat of 0.5 s
        // and 4 beats, a step of 0.1 s moves the volume by 0.05; a fade time of 0 reaches the
        // target at once.
        const double step = layer.m_fadeTimeInBeats > 0.0 ? dt / (m_morvuBeatLength * layer.m_fadeTimeInBeats) : 1.0;
        double volume = layer.m_volume;
        volume = volume < layer.m_target_volume ? std::min(volume + step, layer.m_target_volume)
                                                : std::max(volume - step, layer.m_target_volume);
        volume = std::max(volume, 0.0);
        if (volume != layer.m_volume)
        {
            layer.m_volume = volume;
            // The adjusted volume is what gets posted, while m_volume keeps the plain value so the
            // ramp and its comparisons stay in one scale.
            audio->PostEvent(layer.m_audioEvent, engine::AudioAction::SetVolume,
                             static_cast<float>(layer.getAdjustedVolume()), nullptr);
        }
    }
}

// Starts a wait for each layer that has an event in the part, including those that should be
// silent. They play at volume 0, so a later trigger can fade them in without losing the beat.
void MorvuMusicEngine::PlayPartWithDelay(int newPartIndex, double delay)
{
    if (!IsPartIndex(newPartIndex))
    {
        m_current_partIndex = 0;
        m_next_pre_check_beat = 0.0;
        return;
    }
    if (newPartIndex == static_cast<int>(m_parts.size()) - 1)
    {
        m_restricted_initial_playback = false;
    }
    if (newPartIndex != m_current_partIndex)
    {
        const int old = m_old_part;
        // Drops the triggers of the part before the current one. Going from 2 to 3 after 1 removes
        // those of 1 and remembers 2, whose items are kept because it still sounds until the
        // coroutine runs.
        std::erase_if(m_triggeredLayerItems, [old](const PartLayerItem& item) { return item.m_partIndex == old; });
        m_old_part = m_current_partIndex;
    }
    Part& part = m_parts[static_cast<std::size_t>(newPartIndex)];
    const double beat = m_morvuBeatLength;
    for (int value = 0; value < Morvu::EVENT_LAYERS; ++value)
    {
        const auto type = static_cast<LayerType>(value);
        const PartLayerItem& item = part.m_layerItems[type];
        if (item.m_audioEvent.empty())
        {
            continue;
        }
        Layer& layer = getLayer(type);
        // The item belongs to the part being scheduled, so the request takes effect when that part
        // becomes current.
        if (layer.m_consecutive_play_requests > 0)
        {
            m_triggeredLayerItems.push_back(item);
            --layer.m_consecutive_play_requests;
        }
        // A longer lead-in starts earlier, so that the bases of all layers begin together. With a
        // beat of 0.5 s at normal speed, a lead-in of 2 beats starts one second before one
        // without.
        const auto wait = static_cast<float>((PRE_CHECK_BEATS - item.m_pre_lengthInBeats) * beat * getSpeed() + delay);
        StartCoroutine(PostAudioEventWithDelay(newPartIndex, item.m_audioEvent, item.m_song, wait, type));
    }
    // The added 0.1 absorbs rounding: 11.95 beats becomes 12.05 and floors to 12, not 11.
    const double c = std::floor((m_morvuMainLoopElapsed + delay) / beat + 0.1) +
                     std::floor(PRE_CHECK_BEATS - part.m_pre_lengthInBeats);
    // When PRE_CHECK_BEATS less the lead-in is a whole number, the two cancel out and the next
    // check lies one base length on: beat 12 with a base of 32 gives 44.
    m_next_pre_check_beat = c + part.m_pre_lengthInBeats + part.m_base_lengthInBeats - PRE_CHECK_BEATS;
}

// Takes its strings by value, because the coroutine resumes after the caller's items may have been
// replaced by another song.
engine::Routine MorvuMusicEngine::PostAudioEventWithDelay(int newPartIndex, std::string eventName, std::string songName,
                                                          float delay, LayerType layerType)
{
    co_await engine::WaitForSeconds{delay};
    // The song can change during the wait. Posting anyway would mix an old layer into the new song
    // and set a part index that belongs to the old one.
    if (m_currentSong != songName)
    {
        Debug::Log("Discarded audio event for song no longer playing. event: " + eventName + " for song: " + songName +
                   " current song: " + m_currentSong);
        co_return;
    }
    m_musicKeyTag = m_currentSong == "tasket" ? "C" : "E";
    // Has to be set before the volume is computed, since ShouldPlayLayer matches triggered items
    // against the current part. The first coroutine to wake moves the index for all layers.
    m_current_partIndex = newPartIndex;
    const auto volume = static_cast<float>(getLayerActiveTargetVolume(layerType));
    Layer& layer = getLayer(layerType);
    layer.m_audioEvent = eventName;
    // Volume and target start equal, so the new event begins at its proper level and StepLayer
    // fades only when the target changes later.
    layer.m_target_volume = volume;
    layer.m_fadeTimeInBeats = 0.0;
    layer.m_volume = volume;
    // The callback may arrive after this object is gone, so it holds a Ref and checks it instead
    // of capturing this.
    engine::Ref<MorvuMusicEngine> self(this);
    Middleware().PostEvent(eventName, nullptr, volume, static_cast<float>(getSpeed()),
                           [self](engine::AudioNotification kind, const std::string& name,
                                  const engine::AudioPlayInfo* info, engine::Object*) {
                               if (MorvuMusicEngine* music = self.Get())
                               {
                                   music->Notify(kind, name, info);
                               }
                           });
}

// Refines the key tag once a part is reported as played, reading the part index from the event
// name. Names without "_pt_" and other notifications leave the tag from the coroutine in place.
void MorvuMusicEngine::Notify(engine::AudioNotification kind, const std::string& eventName,
                              const engine::AudioPlayInfo* info)
{
    if ((kind != engine::AudioNotification::Played && kind != engine::AudioNotification::PlayedButNotHandled) ||
        info == nullptr)
    {
        return;
    }
    const std::size_t pt = eventName.find("_pt_");
    if (pt == std::string::npos)
    {
        return;
    }
    const std::size_t end = eventName.find('_', pt + 4);
    int index = -1;
    try
    {
        // For "x_pt_3_y" the marker is at 1 and the next underscore at 6, so one character from
        // position 5 gives 3. Without a closing underscore the rest of the name is read; text that
        // is no number throws and ends as -1, which the index check rejects.
        index = std::stoi(eventName.substr(pt + 4, end == std::string::npos ? std::string::npos : end - pt - 4));
    }
    catch (const std::exception&)
    {
        index = -1;
    }
    if (IsPartIndex(index))
    {
        m_musicKeyTag = m_parts[static_cast<std::size_t>(index)].m_keyTag;
    }
}

} // namespace Vantu
