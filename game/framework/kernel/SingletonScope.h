#pragma once

namespace Vantu
{

class MonoBehaviour;

/// What happens to a newly created singleton instance.
class SingletonScope
{
public:
    virtual ~SingletonScope() = default;
    /// Applies the scope to a freshly created instance.
    virtual void OnAwake(MonoBehaviour& target) = 0;
    /// Whether instances live for the whole run (their destruction closes the type).
    virtual bool IsGameScope() const = 0;
};

/// Keeps the instance across scene loads.
class SingletonScopeGame final : public SingletonScope
{
public:
    /// Logs the instance and moves its object out of scene unloading.
    void OnAwake(MonoBehaviour& target) override;
    bool IsGameScope() const override { return true; }
};

/// Leaves the instance in its scene.
class SingletonScopeScene final : public SingletonScope
{
public:
    void OnAwake(MonoBehaviour& /*target*/) override {}
    bool IsGameScope() const override { return false; }
};

} // namespace Vantu
