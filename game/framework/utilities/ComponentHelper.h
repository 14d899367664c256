#pragma once

#include "engine/core/GameObject.h"

namespace Vantu
{

/// Component lookups that add what is missing.
class ComponentHelper
{
public:
    /// The object's existing component of type T, or a newly added one.
    template <typename T>
    static T& EnsureComponent(engine::GameObject& go)
    {
        if (T* existing = go.GetComponent<T>())
        {
            return *existing;
        }
        return go.AddComponent<T>();
    }
};

} // namespace Vantu
