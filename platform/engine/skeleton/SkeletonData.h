#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// One bone of the setup pose, drawn as a shape of `size` (world units) centred on the bone.
struct SkeletonBoneData
{
    std::string name;
    /// Index of the parent bone (always earlier in the list), -1 for a root.
    int parent = -1;
    Vector2 position;
    /// Degrees, counter-clockwise.
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    SpriteShape shape = SpriteShape::Rectangle;
    /// Zero draws nothing (a bone used only to move others).
    Vector2 size;
    float cornerRadius = 0.0f;
    Color color = Color::White();
    /// Lower first; equal orders keep the bone order.
    int drawOrder = 0;
};

/// What a skin changes on one bone.
struct SkeletonSkinOverride
{
    std::optional<Color> color;
    std::optional<SpriteShape> shape;
    std::optional<Vector2> size;
};

struct SkeletonSkinData
{
    std::string name;
    /// Keyed by bone index.
    std::map<int, SkeletonSkinOverride> bones;
};

template <class T>
struct SkeletonKey
{
    float time = 0.0f;
    T value{};
};

/// The keys of one bone in one animation; each list is sorted by time and may be empty.
struct SkeletonBoneTimeline
{
    int bone = 0;
    std::vector<SkeletonKey<Vector2>> position;
    std::vector<SkeletonKey<float>> rotation;
    std::vector<SkeletonKey<Vector2>> scale;
    std::vector<SkeletonKey<Color>> color;
};

struct SkeletonEventData
{
    std::string name;
    float time = 0.0f;
};

struct SkeletonAnimationData
{
    std::string name;
    float duration = 0.0f;
    std::vector<SkeletonBoneTimeline> timelines;
    /// Sorted by time (stable for equal times).
    std::vector<SkeletonEventData> events;
};

/// A parsed skeleton document (see the folder README for its JSON form). Immutable once read, so
/// many skeletons share one.
class SkeletonData
{
public:
    /// The document, or null with the reason in `error` for malformed or inconsistent text.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string* error = nullptr);

    /// The import scale the positions and sizes were multiplied by.
    float GetScale() const { return m_scale; }
    const std::vector<SkeletonBoneData>& GetBones() const { return m_bones; }
    const std::vector<SkeletonSkinData>& GetSkins() const { return m_skins; }
    const std::vector<SkeletonAnimationData>& GetAnimations() const { return m_animations; }
    /// The bone's index, or -1.
    int FindBone(std::string_view name) const;
    /// The animation of exactly that name, or null.
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    const SkeletonSkinData* FindSkin(std::string_view name) const;
    /// Bone indices in drawing order.
    const std::vector<int>& GetDrawOrder() const { return m_drawOrder; }

private:
    friend class SkeletonDataReader;

    float m_scale = 1.0f;
    std::vector<SkeletonBoneData> m_bones;
    std::vector<SkeletonSkinData> m_skins;
    std::vector<SkeletonAnimationData> m_animations;
    std::vector<int> m_drawOrder;
};

} // namespace engine
