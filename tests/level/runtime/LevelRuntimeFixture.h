/*
 * Shared ground for the level runtime tests. RuntimeFixture builds a new engine runtime for a
 * test, captures its log and hands out frames and error lines. LevelRootFixture adds a level root
 * wired to its spawner, boosters, camera and goals, plus an empty template list that tests fill
 * through AddTemplate before loading a level text. Placement writes the JSON record that names
 * such a template by guid, so a loaded level can be looked up again through Instance and Layer.
 * The raw pointers in both fixtures point at objects held by the runtime and are valid only while
 * it lives.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioObject.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "level/runtime/LevelCamera.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"
#include "support/GameLogCapture.h"

namespace VurOzaCore::test
{

/// A fresh headless runtime per test with the engine log captured and the audio wrapper present.
class RuntimeFixture : public ::testing::Test
{
protected:
    RuntimeFixture() : m_runtime(std::make_unique<engine::Runtime>(Options()))
    {
        m_runtime->GetServer<engine::AudioMiddleware>().KeepRecord();
        AudioWrappers::CreateAudioObject(*m_runtime, {.music = false, .analytics = false});
        m_audio = &m_runtime->GetServer<engine::AudioMiddleware>();
    }

    // Static because it runs in the constructor's initializer list, before the members exist.
    static engine::RuntimeOptions Options()
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        return options;
    }

    engine::Runtime& Runtime() { return *m_runtime; }
    /// Runs frames of 0.02 s: one fixed step each.
    void Frames(int count) { m_runtime->RunFrames(count, 0.02f); }
    /// Error lines logged so far.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const auto& [message, type] : m_log.Lines())
        {
            if (type == engine::LogType::Error || type == engine::LogType::Exception)
            {
                errors.push_back(message);
            }
        }
        // Errors and exceptions are returned in the order they were logged; warnings are left out,
        // so tests look for those in m_log directly.
        return errors;
    }

    // Declared before m_log, so the runtime is built first and the capture ends before the runtime
    // is destroyed. Lines logged by the runtime's own constructor come too early for m_log.
    std::unique_ptr<engine::Runtime> m_runtime;
    support::GameLogCapture m_log;
    engine::AudioMiddleware* m_audio = nullptr;
};

/// A level root with its services, a camera and a goals component, and a template registry the
/// test fills.
class LevelRootFixture : public RuntimeFixture
{
public:
    LevelRootFixture()
    {
        prefabs = &Runtime().GetAssets().Create<VurOzaCore::PrefabManager>("PrefabManager");
        engine::GameObject& rootObject = Runtime().CreateGameObject("VurOzaLevel");
        spawner = &rootObject.AddComponent<VurOzaCore::SpawnableSpawner>();
        boosters = &rootObject.AddComponent<VurOzaCore::BoosterManager>();
        rootObject.AddComponent<VurOzaCore::PowerUpManager>();
        rootObject.AddComponent<VurOzaCore::SpawnDefinitions>().prefabManager = prefabs;
        root = &rootObject.AddComponent<VurOzaCore::VurOzaLevel>();
        root->prefabManager = prefabs;
        root->spawner = spawner;
        root->boosters = boosters;
        engine::GameObject& cameraObject = Runtime().CreateGameObject("LevelCamera");
        camera = &cameraObject.AddComponent<VurOzaCore::LevelCamera>();
        // The offset is read from the component, so the component has to be added before the
        // object can be placed.
        cameraObject.GetTransform().SetPosition(camera->BaseOffset);
        camera->vurOzaLevel = root;
        goals = &Runtime().CreateGameObject("LevelGoals").AddComponent<VurOzaCore::LevelGoals>();
        goals->vurOzaLevel = root;
    }

    /// Registers a template under guid in the level-object list.
    const engine::Template& AddTemplate(const std::string& guid, std::function<void(engine::GameObject&)> fill = {})
    {
        // The builder runs later, at each instantiation, so it keeps its own copy of fill; a
        // reference would dangle once this method returns. LevelObject is added before fill runs,
        // so fill can already rely on it.
        const engine::Template& prefab = Runtime().GetTemplates().Register(
            {"test/" + guid, [fill](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject(fill ? "Object" : "Plain", parent);
                 object.AddComponent<VurOzaCore::LevelObject>();
                 if (fill)
                 {
                     fill(object);
                 }
                 return object;
             }});
        // Only the guid given here matches a placement's prefabGuid; the "test/" name belongs to
        // the template registry.
        prefabs->prefabs.emplace_back(guid, "Test", &prefab);
        return prefab;
    }

    /// The layer root object of a layer.
    engine::GameObject& Layer(int layer) const { return root->Layers().at(layer)->GetGameObject(); }
    /// The registered object of an instance id, or null.
    engine::GameObject* Instance(int id) const
    {
        auto it = root->LevelObjectInstances().find(id);
        // An id whose entry holds no object counts as missing, so callers need to test only for
        // null.
        return it == root->LevelObjectInstances().end() || !it->second ? nullptr : &it->second->GetGameObject();
    }

    VurOzaCore::PrefabManager* prefabs = nullptr;
    VurOzaCore::VurOzaLevel* root = nullptr;
    VurOzaCore::SpawnableSpawner* spawner = nullptr;
    VurOzaCore::BoosterManager* boosters = nullptr;
    VurOzaCore::LevelCamera* camera = nullptr;
    VurOzaCore::LevelGoals* goals = nullptr;
};

/// A placement record in long keys.
inline std::string Placement(const std::string& guid, int id, int layer, float y = 0.0f)
{
    // The guid is pasted in unescaped, so it must not contain quotes or backslashes.
    // Placement("rock", 3, 2) gives prefabGuid "rock", instanceId 3, layer 2 and a y of 0.000000,
    // since std::to_string prints six decimals.
    return R"({"prefabGuid":")" + guid + R"(","instanceId":)" + std::to_string(id) + R"(,"layer":)" +
           std::to_string(layer) + R"(,"position":{"x":0,"y":)" + std::to_string(y) +
           R"(,"z":0},"scale":{"x":1,"y":1}})";
}

} // namespace VurOzaCore::test
