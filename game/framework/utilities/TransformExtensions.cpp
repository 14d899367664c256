/*
 * Works on the scene tree through plain recursion and parent links, and copies skeleton bone poses
 * onto transforms. The two lookups run in opposite directions: the name search goes down from the
 * parent, while the path search climbs from the child.
 */
#include "framework/utilities/TransformExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/Skeleton.h"

namespace Vantu
{

engine::Transform* TransformExtensions::FindChildRecursively(engine::Transform* aParent, std::string_view aName)
{
    if (aParent == nullptr)
    {
        return nullptr;
    }
    if (aParent->GetGameObject().GetName() == aName)
    {
        return aParent;
    }
    // Direct children are tried before any descent, so a direct child wins over a deeper object of
    // the same name under an earlier sibling.
    if (engine::Transform* direct = aParent->Find(aName))
    {
        return direct;
    }
    for (int i = 0; i < aParent->ChildCount(); ++i)
    {
        if (engine::Transform* found = FindChildRecursively(&aParent->GetChild(i), aName))
        {
            return found;
        }
    }
    return nullptr;
}

std::optional<std::string> TransformExtensions::FindPathToChild(const engine::Transform& transform,
                                                                const engine::Transform& child)
{
    // Names are gathered from the child upwards and read in reverse. For child B under A under
    // transform, the list is B, A and the path is "A/B". The pointers refer to the objects' own
    // names, so no text is copied until the path is built.
    std::vector<const std::string*> names;
    for (const engine::Transform* walk = &child; walk != nullptr; walk = walk->GetParent())
    {
        // The test comes before the push, which keeps transform's own name out of the path and
        // gives an empty path when both arguments are the same.
        if (walk == &transform)
        {
            std::string path;
            for (auto name = names.rbegin(); name != names.rend(); ++name)
            {
                if (name != names.rbegin())
                {
                    path += '/';
                }
                path += **name;
            }
            return path;
        }
        names.push_back(&walk->GetGameObject().GetName());
    }
    return std::nullopt;
}

void TransformExtensions::DestroyChildren(engine::Transform* transform)
{
    if (transform == nullptr)
    {
        return;
    }
    engine::Runtime& runtime = transform->GetRuntime();
    // Counting upwards works because destruction waits until the end of the frame. If children
    // left the list at once, each removal would shift the rest and the loop would skip every
    // second one.
    for (int i = 0; i < transform->ChildCount(); ++i)
    {
        runtime.Destroy(&transform->GetChild(i).GetGameObject());
    }
}

void TransformExtensions::SetLocalSpineBoneTransform(engine::Transform& transform, const engine::Skeleton& skeleton,
                                                     int bone)
{
    // The negative test must come first, since a negative index cast to size_t becomes a huge
    // number.
    if (bone < 0 || static_cast<std::size_t>(bone) >= skeleton.GetData().GetBones().size())
    {
        return;
    }
    const engine::Vector2 position = skeleton.GetBoneWorldPosition(bone);
    const engine::Vector2 scale = skeleton.GetBoneWorldScale(bone);
    transform.SetLocalPosition({position.x, position.y, 0.0f});
    transform.SetLocalEulerAngles({0.0f, 0.0f, skeleton.GetBoneWorldRotation(bone)});
    transform.SetLocalScale({scale.x, scale.y, 1.0f});
}

} // namespace Vantu
