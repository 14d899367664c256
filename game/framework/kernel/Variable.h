#pragma once

#include <string>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

namespace Vantu
{

/// A configured shared value: one asset holds a current value that several components read and
/// write without knowing each other. The current value is reset to the default whenever the
/// asset is enabled; nothing is persisted.
template <typename T>
class Variable : public engine::Asset
{
public:
    explicit Variable(T defaultValue = T{}) : DefaultValue(std::move(defaultValue)) {}

    T DefaultValue;

    const T& CurrentValue() const { return m_currentValue; }
    void SetCurrentValue(T value) { m_currentValue = std::move(value); }

    void OnEnable() override { m_currentValue = DefaultValue; }

private:
    T m_currentValue{};
};

class IntVariable final : public Variable<int>
{
public:
    using Variable::Variable;
};

class FloatVariable final : public Variable<float>
{
public:
    using Variable::Variable;
};

class StringVariable final : public Variable<std::string>
{
public:
    using Variable::Variable;
};

/// Publishes a scene object (for instance a service other components look up).
class GameObjectVariable final : public Variable<engine::Ref<engine::GameObject>>
{
public:
    using Variable::Variable;
};

/// A shared easing curve.
class AnimationCurveVariable final : public Variable<engine::AnimationCurve>
{
public:
    using Variable::Variable;
};

} // namespace Vantu
