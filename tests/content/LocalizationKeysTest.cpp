/*
 * Scans the game's sources for string literals that look like localisation keys and requires an
 * English text for each. The literals are gathered into a set, so a key used in many places is
 * looked up and reported once. Names found in the template registry are passed over, which is why
 * the game's content is registered before the lookup.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "framework/ui/localisation/Localization.h"

namespace
{
namespace fs = std::filesystem;

// Gives an empty text if the file cannot be opened.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Every "Group/Name" literal (Pascal case, any depth) in the sources under folder, but for those
/// followed by '+': the start of a name built at run time cannot be checked.
std::set<std::string> KeyLikeLiterals(const fs::path& folder)
{
    // Group 1 is the key without its quotes, group 2 a '+' after it. "Shop/Title" matches, while
    // "shop/Title" fails on its first letter and "Shop/Title.h" on the dot, which keeps include
    // paths with an extension out.
    static const std::regex LITERAL(R"re("([A-Z][A-Za-z0-9_]*(?:/[A-Za-z0-9_]+)+)"(\s*\+)?)re");
    std::set<std::string> literals;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
        {
            continue;
        }
        // Kept in a named variable because the regex iterators point into it during the loop.
        const std::string text = ReadText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), LITERAL); it != std::sregex_iterator(); ++it)
        {
            // A matched group 2 means that the literal is joined to something else, so it is not a
            // whole key.
            if (!(*it)[2].matched)
            {
                literals.insert((*it)[1].str());
            }
        }
    }
    return literals;
}

TEST(LocalizationKeysTest, EveryKeyTheGameUsesHasAnEnglishText)
{
    std::string error;
    const auto english = Vantu::UI::Localization::FromJson(
        ReadText(fs::path(GLIMMER_SOURCE_DIR) / "data" / "bundles_src" / "localization" / "en-EN.json"), &error);
    ASSERT_NE(english, nullptr) << error;
    // Template names are written the same way; the registry tells them apart.
    engine::Runtime runtime{engine::RuntimeOptions{}};
    RegisterGameContent(runtime);

    const std::set<std::string> literals = KeyLikeLiterals(fs::path(GLIMMER_SOURCE_DIR) / "game");
    ASSERT_FALSE(literals.empty());
    int keys = 0;
    for (const std::string& literal : literals)
    {
        // Without this, the template names would be reported as keys that have no text.
        if (runtime.GetTemplates().Find(literal) != nullptr)
        {
            continue;
        }
        ++keys;
        const std::string* text = english->GetString(literal);
        // A key that is present but has an empty text fails just like a missing one.
        EXPECT_TRUE(text != nullptr && !text->empty()) << literal << " has no English text";
    }
    EXPECT_GT(keys, 0) << "the scan found no key: has the way keys are written changed?";
}

} // namespace
