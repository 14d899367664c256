/*
 * Turns the JSON text of a skeleton document into a shared SkeletonData and answers lookups by
 * name on the result. Parse hands the parsed document to SkeletonDataReader, which reads scale,
 * bones, skins and animations in that order, because the later sections resolve bone names against
 * the stored bones and multiply lengths by the stored scale. The small helpers replace absent
 * optional members with defaults and throw ReadError on malformed ones. Parse turns such an
 * exception into a null result, so a partly filled object never reaches the caller.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace engine
{
namespace
{

// Caps that keep a hostile document from costing more than a real character would.
constexpr std::size_t MAX_BONES = 256;
// Applies to each list on its own: one channel of one bone's timeline, or one animation's events.
constexpr std::size_t MAX_KEYS = 4096;

// Raised for text that is valid JSON but breaks the skeleton format; its message becomes the
// caller's error text.
struct ReadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Only an absent key yields the fallback; a present value of another type, null included, throws.
float Number(const nlohmann::json& object, const char* key, float fallback)
{
    const auto it = object.find(key);
    if (it == object.end())
    {
        return fallback;
    }
    if (!it->is_number())
    {
        throw ReadError(std::string("\"") + key + "\" is not a number");
    }
    const float value = it->get<float>();
    // A JSON number may exceed the range of float, as 1e39 does. Callers compare times with the
    // duration afterwards, and an infinite duration would let every non-negative time through.
    if (!std::isfinite(value))
    {
        throw ReadError(std::string("\"") + key + "\" is not finite");
    }
    return value;
}

// Returns a reference, so the empty defaults for an absent key are static: a local one would
// dangle. Works for arrays and objects only, since an absent key of another type would also yield
// the empty object.
const nlohmann::json& Member(const nlohmann::json& object, const char* key, nlohmann::json::value_t type)
{
    static const nlohmann::json EMPTY_ARRAY = nlohmann::json::array();
    static const nlohmann::json EMPTY_OBJECT = nlohmann::json::object();
    const auto it = object.find(key);
    if (it == object.end())
    {
        return type == nlohmann::json::value_t::array ? EMPTY_ARRAY : EMPTY_OBJECT;
    }
    if (it->type() != type)
    {
        throw ReadError(std::string("\"") + key + "\" has the wrong type");
    }
    return *it;
}

// Required text: unlike Number, this has no fallback for an absent key.
std::string Text(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
    {
        throw ReadError(std::string("\"") + key + "\" is missing or not text");
    }
    return it->get<std::string>();
}

Color ReadColor(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
    {
        throw ReadError("a colour is not an array of 3 or 4 numbers");
    }
    // With three numbers the last channel keeps its 1, so [0.5, 0, 0] is read as opaque {0.5, 0,
    // 0, 1}. Finite values outside 0 to 1 are kept as they are.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (!value[i].is_number() || !std::isfinite(value[i].get<float>()))
        {
            throw ReadError("a colour channel is not a number");
        }
        channels[i] = value[i].get<float>();
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

SpriteShape ReadShape(const nlohmann::json& value)
{
    // A value that is not text ends in the same error as an unknown name. Names must match
    // exactly, including case.
    const std::string name = value.is_string() ? value.get<std::string>() : std::string();
    if (name == "Rectangle")
    {
        return SpriteShape::Rectangle;
    }
    if (name == "Circle")
    {
        return SpriteShape::Circle;
    }
    if (name == "RoundedBox")
    {
        return SpriteShape::RoundedBox;
    }
    throw ReadError("unknown shape");
}

// Checks and sorts one channel's keys; `read` extracts the value from a key object, so the same
// rules hold for vectors, angles and colours.
template <class T, class Read>
std::vector<SkeletonKey<T>> ReadKeys(const nlohmann::json& keys, float duration, Read read)
{
    if (keys.size() > MAX_KEYS)
    {
        throw ReadError("too many keys");
    }
    std::vector<SkeletonKey<T>> result;
    for (const nlohmann::json& key : keys)
    {
        if (!key.is_object())
        {
            throw ReadError("a key is not an object");
        }
        const float time = Number(key, "time", 0.0f);
        // Both ends are allowed, so a key may lie exactly at the duration. In an animation of
        // duration 0, only time 0 passes.
        if (time < 0.0f || time > duration)
        {
            throw ReadError("a key lies outside its animation");
        }
        result.push_back({time, read(key)});
    }
    // The document may list keys in any order. Stable sorting leaves keys of equal time in
    // document order.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return result;
}

} // namespace

// A friend of SkeletonData, so it can fill the private members while the public interface stays
// read-only. It throws at the first fault and leaves `data` half filled, so the caller must then
// discard it.
class SkeletonDataReader
{
public:
    static void Read(const nlohmann::json& root, SkeletonData& data)
    {
        if (!root.is_object())
        {
            throw ReadError("the document is not an object");
        }
        data.m_scale = Number(root, "scale", 1.0f);
        if (data.m_scale <= 0.0f)
        {
            throw ReadError("the scale must be positive");
        }
        // An absent section reads as empty. That is accepted for skins and animations, but
        // ReadBones demands at least one bone.
        ReadBones(Member(root, "bones", nlohmann::json::value_t::array), data);
        ReadSkins(Member(root, "skins", nlohmann::json::value_t::array), data);
        ReadAnimations(Member(root, "animations", nlohmann::json::value_t::array), data);
    }

private:
    static void ReadBones(const nlohmann::json& bones, SkeletonData& data)
    {
        if (bones.empty() || bones.size() > MAX_BONES)
        {
            throw ReadError("a skeleton has 1 to 256 bones");
        }
        const float scale = data.m_scale;
        for (const nlohmann::json& bone : bones)
        {
            if (!bone.is_object())
            {
                throw ReadError("a bone is not an object");
            }
            SkeletonBoneData entry;
            entry.name = Text(bone, "name");
            // Compares with the bones stored so far, which keeps names unique and every later
            // lookup by name unambiguous.
            if (data.FindBone(entry.name) >= 0)
            {
                throw ReadError("two bones are named " + entry.name);
            }
            if (const auto parent = bone.find("parent"); parent != bone.end() && !parent->is_null())
            {
                // The current bone is not stored yet, so naming itself, a later bone or a non-text
                // parent gives -1 and is rejected. Parents therefore always precede their children
                // and no cycle can form. An absent or null parent skips this block and leaves a
                // root.
                entry.parent = parent->is_string() ? data.FindBone(parent->get<std::string>()) : -1;
                if (entry.parent < 0)
                {
                    throw ReadError("the parent of " + entry.name + " is not an earlier bone");
                }
            }
            // The import scale applies to lengths only, not to angles or scale factors: with a
            // scale of 0.01, an x of 150 is stored as 1.5.
            entry.position = Vector2{Number(bone, "x", 0.0f), Number(bone, "y", 0.0f)} * scale;
            entry.rotation = Number(bone, "rotation", 0.0f);
            entry.scale = {Number(bone, "scaleX", 1.0f), Number(bone, "scaleY", 1.0f)};
            if (const auto shape = bone.find("shape"); shape != bone.end())
            {
                entry.shape = ReadShape(*shape);
            }
            entry.size = Vector2{Number(bone, "width", 0.0f), Number(bone, "height", 0.0f)} * scale;
            entry.cornerRadius = Number(bone, "corner", 0.0f) * scale;
            if (const auto color = bone.find("color"); color != bone.end())
            {
                entry.color = ReadColor(*color);
            }
            // The cast drops the fraction, so orders 1.2 and 1.9 both become 1 and fall back to
            // bone order.
            entry.drawOrder = static_cast<int>(Number(bone, "order", 0.0f));
            data.m_bones.push_back(std::move(entry));
        }
        data.m_drawOrder.resize(data.m_bones.size());
        // Sorts indices instead of the bones themselves, because parents, skins and timelines
        // refer to bones by position. Orders 2, 0, 2 give the drawing order 1, 0, 2: the stable
        // sort keeps bone 0 before bone 2.
        std::iota(data.m_drawOrder.begin(), data.m_drawOrder.end(), 0);
        std::stable_sort(data.m_drawOrder.begin(), data.m_drawOrder.end(), [&](int a, int b) {
            return data.m_bones[static_cast<std::size_t>(a)].drawOrder <
                   data.m_bones[static_cast<std::size_t>(b)].drawOrder;
        });
    }

    // Turns FindBone's -1 into an error, so skins and timelines hold only indices that exist in
    // the bone list.
    static int BoneIndex(const SkeletonData& data, const std::string& name)
    {
        const int index = data.FindBone(name);
        if (index < 0)
        {
            throw ReadError("unknown bone " + name);
        }
        return index;
    }

    static void ReadSkins(const nlohmann::json& skins, SkeletonData& data)
    {
        for (const nlohmann::json& skin : skins)
        {
            if (!skin.is_object())
            {
                throw ReadError("a skin is not an object");
            }
            SkeletonSkinData entry;
            entry.name = Text(skin, "name");
            // Member's reference points into the document or to a static, so it outlives this
            // loop.
            for (const auto& [boneName, change] : Member(skin, "bones", nlohmann::json::value_t::object).items())
            {
                if (!change.is_object())
                {
                    throw ReadError("a skin entry is not an object");
                }
                // Creates the override even if the change object is empty. Optionals left unset
                // mean that the skin does not change that property.
                SkeletonSkinOverride& target = entry.bones[BoneIndex(data, boneName)];
                if (const auto color = change.find("color"); color != change.end())
                {
                    target.color = ReadColor(*color);
                }
                if (const auto shape = change.find("shape"); shape != change.end())
                {
                    target.shape = ReadShape(*shape);
                }
                // Width and height form one property: giving only the width sets the height to 0
                // instead of taking the bone's own.
                if (change.contains("width") || change.contains("height"))
                {
                    target.size = Vector2{Number(change, "width", 0.0f), Number(change, "height", 0.0f)} * data.m_scale;
                }
            }
            data.m_skins.push_back(std::move(entry));
        }
    }

    static SkeletonBoneTimeline ReadTimeline(const nlohmann::json& keys, int bone, float duration, float scale)
    {
        using Type = nlohmann::json::value_t;
        // Each channel is optional and keeps its own key times; an absent one becomes an empty
        // list. Values missing from a key default to 0 for position and rotation but to 1 for
        // scale, and only positions take the import scale.
        SkeletonBoneTimeline timeline;
        timeline.bone = bone;
        timeline.position = ReadKeys<Vector2>(Member(keys, "position", Type::array), duration, [&](const auto& key) {
            return Vector2{Number(key, "x", 0.0f), Number(key, "y", 0.0f)} * scale;
        });
        timeline.rotation = ReadKeys<float>(Member(keys, "rotation", Type::array), duration,
                                            [](const auto& key) { return Number(key, "angle", 0.0f); });
        timeline.scale = ReadKeys<Vector2>(Member(keys, "scale", Type::array), duration, [](const auto& key) {
            return Vector2{Number(key, "x", 1.0f), Number(key, "y", 1.0f)};
        });
        timeline.color = ReadKeys<Color>(Member(keys, "color", Type::array), duration, [](const auto& key) {
            const auto color = key.find("color");
            if (color == key.end())
            {
                throw ReadError("a colour key has no colour");
            }
            return ReadColor(*color);
        });
        return timeline;
    }

    static void ReadAnimations(const nlohmann::json& animations, SkeletonData& data)
    {
        for (const nlohmann::json& animation : animations)
        {
            if (!animation.is_object())
            {
                throw ReadError("an animation is not an object");
            }
            SkeletonAnimationData entry;
            entry.name = Text(animation, "name");
            if (data.FindAnimation(entry.name))
            {
                throw ReadError("two animations are named " + entry.name);
            }
            // Must be read before the timelines and events, whose times are checked against it. An
            // absent duration counts as 0.
            entry.duration = Number(animation, "duration", 0.0f);
            if (entry.duration < 0.0f)
            {
                throw ReadError("a duration is negative");
            }
            // nlohmann::json iterates object members sorted by name, so timelines follow the bone
            // names, not the document or bone order.
            for (const auto& [boneName, keys] : Member(animation, "bones", nlohmann::json::value_t::object).items())
            {
                if (!keys.is_object())
                {
                    throw ReadError("bone keys are not an object");
                }
                entry.timelines.push_back(ReadTimeline(keys, BoneIndex(data, boneName), entry.duration, data.m_scale));
            }
            const nlohmann::json& events = Member(animation, "events", nlohmann::json::value_t::array);
            if (events.size() > MAX_KEYS)
            {
                throw ReadError("too many events");
            }
            for (const nlohmann::json& event : events)
            {
                if (!event.is_object())
                {
                    throw ReadError("an event is not an object");
                }
                const float time = Number(event, "time", 0.0f);
                if (time < 0.0f || time > entry.duration)
                {
                    throw ReadError("an event lies outside its animation");
                }
                entry.events.push_back({Text(event, "name"), time});
            }
            // TrackEntry::nextEvent walks this list by index, so the list must be in time order
            // for events to be reported in time order.
            std::stable_sort(entry.events.begin(), entry.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            data.m_animations.push_back(std::move(entry));
        }
    }
};

// Text that is not JSON fails in Json::Parse, which receives `error` itself; faults in the content
// are reported by the catch block below.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string* error)
{
    const std::optional<nlohmann::json> document = Json::Parse(json, error);
    if (!document)
    {
        return nullptr;
    }
    // Writable only inside this function; the return type makes it const for everyone who shares
    // it.
    auto data = std::make_shared<SkeletonData>();
    // Catches std::exception, not just ReadError, so exceptions from the JSON library or a failed
    // allocation also end in null.
    try
    {
        SkeletonDataReader::Read(*document, *data);
    }
    catch (const std::exception& fault)
    {
        if (error)
        {
            *error = fault.what();
        }
        return nullptr;
    }
    return data;
}

// While a document is being read this sees only the bones stored so far, which ReadBones relies on
// for its parent check.
int SkeletonData::FindBone(std::string_view name) const
{
    for (std::size_t i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into this object's own list, so keep the SkeletonData alive for as long as the
// pointer is used.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const
{
    const auto it =
        std::find_if(m_animations.begin(), m_animations.end(), [&](const auto& a) { return a.name == name; });
    return it == m_animations.end() ? nullptr : &*it;
}

// If several skins share a name, the first in document order is returned.
const SkeletonSkinData* SkeletonData::FindSkin(std::string_view name) const
{
    const auto it = std::find_if(m_skins.begin(), m_skins.end(), [&](const auto& s) { return s.name == name; });
    return it == m_skins.end() ? nullptr : &*it;
}

} // namespace engine
