#pragma once

#include "engine/core/Ref.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/Variable.h"

namespace Vantu
{

/// A configured value that is either a constant or a shared variable, so a tuning value can
/// become shared without changing the code that reads it.
template <typename T, typename V>
struct Reference
{
    bool useConstant = true;
    T constantValue{};
    engine::Ref<V> variable;

    /// The constant, or the variable's current value. A reference set to use a variable that is
    /// missing logs an error and answers the constant.
    const T& Value() const
    {
        if (useConstant)
        {
            return constantValue;
        }
        if (const V* shared = variable.Get())
        {
            return shared->CurrentValue();
        }
        Debug::LogError("[Reference] No variable set; using the constant value");
        return constantValue;
    }
};

using IntReference = Reference<int, IntVariable>;
using FloatReference = Reference<float, FloatVariable>;
using StringReference = Reference<std::string, StringVariable>;

} // namespace Vantu
