/*
 * Gives each test its own runtime, temporary folders and log capture, and lets it open popups
 * without real assets. AddPopup registers a small template and notes its type and name; the
 * template of the popup host reads those notes when it is built and looks up each name as a
 * prefab. A popup added after that point is missing from the host's list. Derived fixtures
 * therefore call AddPopup in their constructors.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/PopupHost.h"
#include "support/GameLogCapture.h"

namespace test
{

/// A fresh headless runtime per test with a popup host that knows the popups added before its first
/// use; each popup template is a root with the popup component and a panel.
class ScreensFixture : public ::testing::Test
{
protected:
    using Build = std::function<void(engine::Runtime&, engine::GameObject&)>;

    // The process id keeps test programs running side by side apart, and the counter does the same
    // for fixtures within one process.
    ScreensFixture()
        : m_root(std::filesystem::temp_directory_path() /
                 ("glimmer_screens_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++)))
    {
        std::filesystem::create_directories(m_root / "data" / "resources");
        engine::RuntimeOptions options;
        options.dataPath = (m_root / "data").string();
        options.persistentDataPath = (m_root / "user").string();
        m_runtime = std::make_unique<engine::Runtime>(options);
        m_log = std::make_unique<support::GameLogCapture>();
        // The lambda captures this and reads m_popups when the host is built, so popups added
        // after this constructor are still found.
        m_runtime->GetTemplates().Register(
            {"PopupHost", [this](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& root = engine::RectTransform::Create(runtime, "PopupHost", parent);
                 auto& host = root.GetGameObject().AddComponent<Vantu::UI::PopupHost>();
                 host.m_popupRoot = engine::RectTransform::Create(runtime, "PopupRoot", &root);
                 host.m_bannerRoot = engine::RectTransform::Create(runtime, "BannerRoot", &root);
                 host.m_shade = engine::RectTransform::Create(runtime, "Shade", &root);
                 for (const auto& [type, name] : m_popups)
                 {
                     host.m_popupPrefabs.push_back({type, runtime.GetTemplates().Find(name)});
                 }
                 return root.GetGameObject();
             }});
    }
    ~ScreensFixture() override
    {
        // Torn down in reverse order of creation; the folder goes last, after the runtime that was
        // given its paths.
        m_log.reset();
        m_runtime.reset();
        // With an error_code, a failed removal does not throw, which would end the program from
        // inside a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    /// Registers the template of popup type T; build adds the rest of its tree.
    template <typename T>
    void AddPopup(const std::string& name, Build build = {})
    {
        m_popups.emplace_back(typeid(T), name);
        // The template holds its own copy of build, because it runs long after AddPopup has
        // returned.
        m_runtime->GetTemplates().Register(
            {name, [build](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& root = engine::RectTransform::Create(runtime, "Popup", parent);
                 // Added before build runs, so build can fetch the popup component from the root
                 // and wire it.
                 root.GetGameObject().AddComponent<T>();
                 engine::RectTransform& panel = engine::RectTransform::Create(runtime, "Panel", &root);
                 panel.GetGameObject().AddComponent<engine::Image>();
                 // The default build is an empty function, and calling it would throw.
                 if (build)
                 {
                     build(runtime, root.GetGameObject());
                 }
                 return root.GetGameObject();
             }});
    }

    engine::Runtime& Runtime() { return *m_runtime; }
    support::GameLogCapture& Log() { return *m_log; }

private:
    // Shared by all fixtures derived from this class; inline lets the header define it without a
    // source file.
    static inline int s_counter = 0;
    std::filesystem::path m_root;
    std::vector<std::pair<std::type_index, std::string>> m_popups;
    std::unique_ptr<engine::Runtime> m_runtime;
    std::unique_ptr<support::GameLogCapture> m_log;
};

} // namespace test
