/*
 * Exercises the engine's small core services through their public calls: object references,
 * instance ids, logging, text resources, assets and application settings. Tests that need an
 * engine build their own Runtime from TestOptions(), so objects and assets do not carry over
 * between them. Destruction is split in two, with Destroy() asking for it and the next Step()
 * carrying it out, and the reference and asset tests both depend on that order. The standard error
 * switch of Log is static state, so a test that turns it off turns it on again before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

namespace engine::test
{
namespace
{
TEST(RefTest, ReadsNullOnlyOnceDestructionTookEffect)
{
    Runtime runtime(TestOptions());
    GameObject& object = runtime.CreateGameObject("a");
    Ref<GameObject> ref(object);
    Ref<Object> base = ref;
    Ref<GameObject> copy = ref;
    EXPECT_TRUE(ref == copy);
    EXPECT_TRUE(base == ref);
    EXPECT_TRUE(ref == &object);
    EXPECT_FALSE(Ref<GameObject>() == ref);
    EXPECT_EQ(RefCast<GameObject>(base).Get(), &object);
    // The target is a GameObject, so a cast to the unrelated Transform type yields a null
    // reference instead of a mistyped pointer.
    EXPECT_EQ(RefCast<Transform>(base).Get(), nullptr);

    runtime.Destroy(&object);
    // Destroy() has only been requested here, so the reference still answers the object; it reads
    // null once Step() has run.
    EXPECT_EQ(ref.Get(), &object);
    runtime.Step();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(base == Ref<GameObject>()) << "a destroyed target equals null";
}

TEST(RefTest, InstanceIdsAreUnique)
{
    Runtime runtime(TestOptions());
    GameObject& a = runtime.CreateGameObject();
    GameObject& b = runtime.CreateGameObject();
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_NE(a.GetInstanceID(), a.GetTransform().GetInstanceID());
}

TEST(LogTest, CallbackSeesEveryMessageUntilRemoved)
{
    std::vector<std::pair<std::string, LogType>> seen;
    Log::SetStandardErrorEnabled(false);
    // The callback writes into a local vector by reference, so it must be removed before that
    // vector goes out of scope.
    int handle =
        Log::AddCallback([&seen](std::string_view message, LogType type) { seen.emplace_back(message, type); });
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::RemoveCallback(handle);
    // Removing the same handle a second time must do no harm.
    Log::RemoveCallback(handle);
    Log::Exception("unseen");
    Log::SetStandardErrorEnabled(true);
    EXPECT_THAT(seen, ::testing::ElementsAre(std::pair<std::string, LogType>{"one", LogType::Log},
                                             std::pair<std::string, LogType>{"two", LogType::Warning},
                                             std::pair<std::string, LogType>{"three", LogType::Error}));
    EXPECT_EQ(Log::TypeName(LogType::Warning), "Warning");
}

// One row of the table: a resource name and the text it should load, where nullopt means that
// loading must fail.
struct ResourceCase
{
    const char* name;
    std::optional<std::string> text;
};

void PrintTo(const ResourceCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class ResourcesTest : public ::testing::TestWithParam<ResourceCase>
{};

TEST_P(ResourcesTest, LoadText)
{
    Log::SetStandardErrorEnabled(false);
    Runtime runtime(TestOptions());
    EXPECT_EQ(runtime.GetResources().LoadText(GetParam().name), GetParam().text);
    Log::SetStandardErrorEnabled(true);
}

// The name works with or without its extension. An unknown name, an empty one, a path that climbs
// out with ".." and an absolute path must all answer nullopt.
INSTANTIATE_TEST_SUITE_P(Table, ResourcesTest,
                         ::testing::Values(ResourceCase{"config", "{\"answer\": 42}\n"},
                                           ResourceCase{"config.json", "{\"answer\": 42}\n"},
                                           ResourceCase{"notes", "plain\n"}, ResourceCase{"missing", std::nullopt},
                                           ResourceCase{"", std::nullopt},
                                           ResourceCase{"../resources/config.json", std::nullopt},
                                           ResourceCase{"/etc/hostname", std::nullopt}));

// Reports its life cycle to a journal it does not own, which must therefore outlive the asset.
struct Channel : Asset
{
    std::vector<std::string>* journal = nullptr;
    explicit Channel(std::vector<std::string>* j) : journal(j) {}
    void OnEnable() override { journal->push_back(GetName() + ".OnEnable"); }
    void OnDestroy() override { journal->push_back(GetName() + ".OnDestroy"); }
};

TEST(AssetRegistryTest, OwnsAssetsByNameForTheRun)
{
    // Declared outside the inner block because the Runtime's destruction at the end of that block
    // still appends "second.OnDestroy".
    std::vector<std::string> journal;
    {
        Runtime runtime(TestOptions());
        AssetRegistry& assets = runtime.GetAssets();
        Channel& first = assets.Create<Channel>("first", &journal);
        assets.Create<Channel>("second", &journal);
        EXPECT_EQ(assets.Find<Channel>("first"), &first);
        EXPECT_EQ(assets.Find<Channel>("third"), nullptr);
        EXPECT_EQ(assets.FindAll<Asset>().size(), 2u);
        EXPECT_EQ(&first.GetRuntime(), &runtime);
        Ref<Channel> ref(first);
        runtime.Destroy(&first);
        runtime.Step();
        EXPECT_FALSE(ref);
        EXPECT_EQ(assets.Count(), 1u);
    }
    EXPECT_THAT(journal,
                ::testing::ElementsAre("first.OnEnable", "second.OnEnable", "first.OnDestroy", "second.OnDestroy"));
}

TEST(ApplicationTest, PathsComeFromTheOptions)
{
    RuntimeOptions options = TestOptions();
    options.persistentDataPath = "/tmp/somewhere";
    Runtime runtime(options);
    EXPECT_EQ(runtime.GetApplication().PersistentDataPath(), "/tmp/somewhere");
    EXPECT_EQ(runtime.GetApplication().DataPath(), options.dataPath);
    runtime.GetApplication().SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(runtime.GetApplication().InternetReachability(), NetworkReachability::NotReachable);
}

} // namespace
} // namespace engine::test
