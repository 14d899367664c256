#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "BundleBuilder.h"
#include "engine/core/Runtime.h"
#include "support/GameLogCapture.h"

namespace Vantu::test
{

/// A fresh headless runtime per test whose app and user folders live in a new temporary folder.
class UIFixture : public ::testing::Test
{
protected:
    UIFixture()
        : m_root(std::filesystem::temp_directory_path() /
                 ("glimmer_ui_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++)))
    {
        std::filesystem::create_directories(DataPath() / "resources");
        std::filesystem::create_directories(UserPath());
    }
    ~UIFixture() override
    {
        m_runtime.reset();
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    std::filesystem::path DataPath() const { return m_root / "data"; }
    std::filesystem::path UserPath() const { return m_root / "user"; }
    std::filesystem::path BundlesPath() const { return DataPath() / "Bundles"; }

    /// The runtime with its logging on, made on first use so tests can lay out files first.
    engine::Runtime& Runtime()
    {
        if (m_runtime == nullptr)
        {
            engine::RuntimeOptions options;
            options.dataPath = DataPath().string();
            options.persistentDataPath = UserPath().string();
            m_runtime = std::make_unique<engine::Runtime>(options);
            Vantu::Debug::SetEnableLogging(true);
        }
        return *m_runtime;
    }

    /// Ends the run; the next Runtime() makes a new one over the same folders.
    void ResetRuntime() { m_runtime.reset(); }

    /// Writes a source folder per bundle (asset name -> text) and builds them all.
    void BuildBundles(const std::vector<glimmer::tools::BundleSource>& bundles,
                      const std::map<std::string, std::map<std::string, std::string>>& assets)
    {
        glimmer::tools::BundleSourceList list{"Linux", bundles};
        for (glimmer::tools::BundleSource& source : list.bundles)
        {
            source.folder = m_root / "src" / source.name;
            std::filesystem::create_directories(source.folder);
            if (auto found = assets.find(source.name); found != assets.end())
            {
                for (const auto& [name, text] : found->second)
                {
                    WriteText(source.folder / (name + ".json"), text);
                }
            }
        }
        std::string error;
        ASSERT_TRUE(glimmer::tools::BundleBuilder::Build(list, DataPath(), &error)) << error;
    }

    static void WriteText(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    support::GameLogCapture m_log;

private:
    static inline int s_counter = 0;
    std::filesystem::path m_root;
    std::unique_ptr<engine::Runtime> m_runtime;
};

} // namespace Vantu::test
