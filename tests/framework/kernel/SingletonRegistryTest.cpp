/*
 * Exercises a per-runtime registry that stores instances under the exact type they were registered
 * with, falls back to an optional provider, and creates plain values on demand. Greeter is the
 * component behind the IGreeter key, while Counter and RunBound are values with and without a
 * runtime argument. The tests go through Registry(), which belongs to the fixture's current
 * runtime, or through the static lookups, which answer null once that run has ended.
 */
#include <string>

#include "KernelFixture.h"
#include "engine/core/InterfaceRef.h"
#include "framework/kernel/SingletonRegistry.h"

using engine::InterfaceRef;
using Vantu::SingletonRegistry;

namespace
{

class IGreeter
{
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter final : public engine::Component, public IGreeter
{
public:
    explicit Greeter(std::string word = "hello") : m_word(std::move(word)) {}
    std::string Greet() const override { return m_word; }

private:
    std::string m_word;
};

struct Counter
{
    int count = 0;
};

// A value made from the runtime it belongs to (a store loaded from the run's folders).
struct RunBound
{
    // Keeps the address rather than a copy, so a test can tell which run the value was made from.
    explicit RunBound(engine::Runtime& runtime) : runtime(&runtime) {}
    engine::Runtime* runtime;
};

class SingletonRegistryTest : public Vantu::test::KernelFixture
{
protected:
    SingletonRegistry& Registry() { return SingletonRegistry::Of(Runtime()); }
    Greeter& NewGreeter(std::string word) { return Object().AddComponent<Greeter>(std::move(word)); }
};

} // namespace

TEST_F(SingletonRegistryTest, AnInterfaceAnswersItsRegisteredImplementationUntilTheObjectIsDestroyed)
{
    EXPECT_EQ(Registry().Find<IGreeter>(), nullptr);
    Greeter& greeter = NewGreeter("hi");
    Registry().Register<IGreeter>(&greeter);
    // The static lookup reaches the same entry without being handed the runtime.
    ASSERT_NE(SingletonRegistry::ResolveCurrent<IGreeter>(), nullptr);
    EXPECT_EQ(Registry().Find<IGreeter>()->Greet(), "hi");
    EXPECT_EQ(Registry().Find<Greeter>(), nullptr) << "keyed by the interface only";
    const InterfaceRef<IGreeter> held(Registry().Find<IGreeter>());

    // Destroy takes effect at the end of the frame, so the entry survives this call and is gone
    // only after the next Frames(1).
    Runtime().Destroy(&greeter.GetGameObject());
    EXPECT_NE(Registry().Find<IGreeter>(), nullptr) << "alive until the end of the frame";
    Frames(1);
    EXPECT_EQ(Registry().Find<IGreeter>(), nullptr);
    // A reference taken earlier turns null along with the registry entry.
    EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(SingletonRegistryTest, TheProviderAnswersOnlyWhileNothingIsRegistered)
{
    Greeter& provided = NewGreeter("provided");
    int calls = 0;
    Registry().SetProvider<IGreeter>([&provided, &calls]() -> IGreeter* {
        ++calls;
        return &provided;
    });
    EXPECT_EQ(Registry().Resolve<IGreeter>()->Greet(), "provided");
    EXPECT_EQ(Registry().Find<IGreeter>(), nullptr) << "a provided instance is not registered";

    Greeter& registered = NewGreeter("registered");
    Registry().Register<IGreeter>(&registered);
    EXPECT_EQ(Registry().Resolve<IGreeter>()->Greet(), "registered");
    Registry().Forget<IGreeter>();
    EXPECT_EQ(Registry().Resolve<IGreeter>()->Greet(), "provided");
    // The first Resolve and the one after Forget each ask the provider. Find and the Resolve that
    // met a registered instance add nothing to the count.
    EXPECT_EQ(calls, 2);
}

TEST_F(SingletonRegistryTest, EveryRunStartsWithNoInstancesAndNoValues)
{
    Registry().Register<IGreeter>(&NewGreeter("first run"));
    Registry().Value<Counter>().count = 3;
    EXPECT_EQ(SingletonRegistry::CurrentValue<Counter>()->count, 3);
    EXPECT_EQ(SingletonRegistry::FindCurrentValue<Counter>(), &Registry().Value<Counter>());

    EndRun();
    EXPECT_EQ(SingletonRegistry::Current(), nullptr);
    EXPECT_EQ(SingletonRegistry::CurrentValue<Counter>(), nullptr);
    EXPECT_EQ(SingletonRegistry::ResolveCurrent<IGreeter>(), nullptr);

    m_runtime = std::make_unique<engine::Runtime>();
    // Has to come before Value<Counter>() below, which creates the counter and would make this
    // lookup succeed.
    EXPECT_EQ(SingletonRegistry::FindCurrentValue<Counter>(), nullptr) << "never made by a lookup";
    EXPECT_EQ(SingletonRegistry::ResolveCurrent<IGreeter>(), nullptr);
    EXPECT_EQ(Registry().Value<Counter>().count, 0);
}

TEST_F(SingletonRegistryTest, AValueThatTakesARuntimeIsMadeFromItsOwnRunOnce)
{
    RunBound& first = Registry().Value<RunBound>();
    EXPECT_EQ(first.runtime, &Runtime());
    // The same address comes back, so the second call did not build another value.
    EXPECT_EQ(&Registry().Value<RunBound>(), &first);

    EndRun();
    m_runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(SingletonRegistry::FindCurrentValue<RunBound>(), nullptr);
    EXPECT_EQ(Registry().Value<RunBound>().runtime, &Runtime());
}
