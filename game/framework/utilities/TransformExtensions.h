#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Transform.h"

namespace engine
{
class RectTransform;
class Skeleton;
} // namespace engine

namespace Vantu
{

/// Searching, naming and clearing the scene tree below a transform.
class TransformExtensions
{
public:
    /// aParent itself when it has the name, else its direct child (or "/"-path) of that name, else
    /// the first hit of the same search in each child in order (depth first); null when none.
    static engine::Transform* FindChildRecursively(engine::Transform* aParent, std::string_view aName);
    /// The names from just below transform down to child joined by "/"; empty when child is
    /// transform; nullopt when child is not below transform.
    static std::optional<std::string> FindPathToChild(const engine::Transform& transform,
                                                      const engine::Transform& child);
    /// Destroys every direct child's object at the end of the frame; null does nothing.
    static void DestroyChildren(engine::Transform* transform);
    /// Copies the skeleton bone's world pose into the transform's local pose: position (x, y, 0),
    /// rotation about z by the bone's world angle, scale (x, y, 1). An unknown bone leaves it alone.
    static void SetLocalSpineBoneTransform(engine::Transform& transform, const engine::Skeleton& skeleton, int bone);
    /// Attaches transform under parent for layout (world placement kept, scale 1, anchored z 0);
    /// fillParent stretches it over the parent, fillAnchors zeroes its offsets. Its body arrives
    /// with the UI rect transforms.
    static void SetUIParent(engine::RectTransform& transform, engine::Transform* parent, bool fillParent,
                            bool fillAnchors);
};

} // namespace Vantu
