/*
 * Runs the check-layering script on small source trees and compares its exit status and its
 * printed lines. A tree is the GOOD files plus the extra ones of a row, written to a temporary
 * folder. GOOD alone passes, so what a row reports comes from its extra files. The allowed order
 * is read from `layering` blocks in the trees' README files, one for the whole tree and others for
 * the areas inside a folder.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TempFolder.h"

namespace
{
namespace fs = std::filesystem;

// Lowest folders come first: a folder may include those on the lines above its own, so
// game/content may use game/board but not the other way round. Folders that share a line may not
// include each other.
const std::string ORDER = "# game\n\n```layering\n"
                          "platform/engine platform/ravovid\n"
                          "game/framework/kernel\n"
                          "game/level/data\n"
                          "game/board\n"
                          "game/content\n"
                          "apps\n"
                          "```\n";

// The names are relative to the README's own folder, so `core` means platform/engine/core.
const std::string ENGINE_ORDER = "# engine\n\n```layering\n"
                                 "core\n"
                                 "input\n"
                                 "ui\n"
                                 "```\n";

/// Files every tree has: includes that keep to the order, from the engine up to the app, a suite and
/// its support folder, and to the order inside the engine.
const std::map<std::string, std::string> GOOD = {
    {"game/README.md", ORDER},
    {"platform/engine/README.md", ENGINE_ORDER},
    {"platform/engine/core/Log.h", "#pragma once\n"},
    {"platform/engine/input/Input.h", "#include \"engine/core/Log.h\"\n"},
    {"platform/engine/ui/Button.h", "#include \"engine/input/Input.h\"\n#include \"Canvas.h\"\n"},
    {"platform/engine/ui/Canvas.h", "#include \"engine/core/Log.h\"\n"},
    {"platform/ravovid/include/ravovid/Types.h", "#include <cstdint>\n"},
    {"game/framework/kernel/Debug.h", "#include <string>\n#include \"engine/core/Log.h\"\n"},
    {"game/board/Ball.h", "#include \"framework/kernel/Debug.h\"\n#include \"Colour.h\"\n"},
    {"game/board/Colour.h", "#include \"ravovid/Types.h\"\n"},
    {"game/content/Scene.h", "#include \"board/Ball.h\"\n"},
    {"apps/game/main.cpp", "#include \"content/Scene.h\"\n"},
    {"tests/support/Helper.h", "#include \"framework/kernel/Debug.h\"\n"},
    {"tests/board/BallTest.cpp", "#include \"board/Ball.h\"\n#include \"support/Helper.h\"\n"},
    {"fuzz/board_reader/BallFuzzer.cpp", "#include \"board/Ball.h\"\n"},
};

struct Tree
{
    // Becomes the test's name through the generator at the end, so it may hold only letters,
    // digits and underscores.
    const char* name;
    /// Files added to the good ones.
    std::map<std::string, std::string> extra;
    int status;
    // The script's full standard output, with the newline that ends each finding.
    std::string output;
};

// gtest finds this by the type's namespace and uses it in messages; otherwise it would print the
// struct's raw bytes.
void PrintTo(const Tree& tree, std::ostream* out)
{
    *out << tree.name;
}

struct CheckRun
{
    // Stays -1 if the script could not be started or did not exit normally, which matches no row's
    // expected status.
    int status = -1;
    std::string output;
};

// The quotes keep a path with spaces in one piece. Error output is thrown away, so only the
// findings are compared.
CheckRun RunCheck(const fs::path& root)
{
    const std::string command =
        std::string(GLIMMER_SOURCE_DIR) + "/scripts/check-layering '" + root.string() + "' 2>/dev/null";
    CheckRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        // Reads at most 511 characters at a time; a longer line arrives in pieces and is joined
        // again by the append.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        {
            run.output += buffer;
        }
        // pclose waits for the script and returns a wait status, not the exit code. WEXITSTATUS
        // has a meaning only when WIFEXITED is true.
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

class CheckLayering : public testing::TestWithParam<Tree>
{};

TEST_P(CheckLayering, ListsEveryIncludeAgainstTheOrder)
{
    support::TempFolder root;
    std::map<std::string, std::string> files = GOOD;
    // insert keeps an entry that already exists, so an extra file needs a path that GOOD does not
    // use; it cannot replace a good file.
    files.insert(GetParam().extra.begin(), GetParam().extra.end());
    for (const auto& [path, text] : files)
    {
        // Opening an output stream does not create folders, so they are made first.
        fs::create_directories((root.Path() / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the script starts.
        std::ofstream(root.Path() / path) << text;
    }
    const CheckRun run = RunCheck(root.Path());
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.output, GetParam().output);
}

// A finding names the file, the line of the include and the two folders: Pool.cpp:2 is the second
// include, the first being allowed. When game/content lists areas of its own, files directly in it
// count as above those areas. Suites differ: tests/board may include content, which lies above
// board, while tests/engine/core may not include the game. A folder missing from the order is
// reported even for an include that would otherwise be fine.
INSTANTIATE_TEST_SUITE_P(
    Trees, CheckLayering,
    testing::Values(
        Tree{"KeepsToTheOrder", {}, 0, ""},
        Tree{"LowerFolderIncludesAHigherOne",
             {{"game/framework/kernel/Pool.cpp", "#include \"engine/core/Log.h\"\n#include \"board/Ball.h\"\n"}},
             1,
             "game/framework/kernel/Pool.cpp:2: \"board/Ball.h\" is game/board, above game/framework/kernel\n"},
        Tree{"EngineIncludesTheGame",
             {{"platform/engine/core/Runtime.cpp", "#include \"framework/kernel/Debug.h\"\n"}},
             1,
             "platform/engine/core/Runtime.cpp:1: \"framework/kernel/Debug.h\" is game/framework/kernel, above "
             "platform/engine\n"},
        Tree{"EngineAreaIncludesAHigherArea",
             {{"platform/engine/input/Input.cpp",
               "#include \"engine/input/Input.h\"\n#include \"engine/ui/Button.h\"\n"}},
             1,
             "platform/engine/input/Input.cpp:2: \"engine/ui/Button.h\" is platform/engine/ui, above "
             "platform/engine/input\n"},
        Tree{"EngineAreaTheOrderDoesNotList",
             {{"platform/engine/audio/Mixer.h", "#include \"engine/core/Log.h\"\n"}},
             1,
             "platform/engine/audio/Mixer.h:1: \"engine/core/Log.h\" is in platform/engine/audio, which the order in "
             "platform/engine/README.md does not list\n"},
        Tree{"AreaIncludesTheFilesThatGatherTheAreas",
             {{"game/content/README.md", "```layering\nui\n```\n"},
              {"game/content/ui/Popup.h", "#include \"board/Ball.h\"\n#include \"content/Scene.h\"\n"}},
             1,
             "game/content/ui/Popup.h:2: \"content/Scene.h\" is game/content, above game/content/ui\n"},
        Tree{"FoldersOnOneLineIncludeEachOther",
             {{"platform/ravovid/include/ravovid/Log.h", "#include \"engine/core/Log.h\"\n"}},
             1,
             "platform/ravovid/include/ravovid/Log.h:1: \"engine/core/Log.h\" is platform/engine, beside "
             "platform/ravovid\n"},
        Tree{"EngineSuiteIncludesTheGame",
             {{"tests/engine/core/SceneTest.cpp", "#include \"engine/core/Log.h\"\n#include \"board/Ball.h\"\n"}},
             1,
             "tests/engine/core/SceneTest.cpp:2: \"board/Ball.h\" is game/board, above tests/engine/core\n"},
        Tree{"GameSuiteDrivesItsRealNeighbours",
             {{"tests/board/SceneTest.cpp", "#include \"board/Ball.h\"\n#include \"content/Scene.h\"\n"}},
             0,
             ""},
        Tree{"IncludeOfAMissingFile",
             {{"game/board/Spawner.cpp", "#include \"board/Nothing.h\"\n"}},
             1,
             "game/board/Spawner.cpp:1: \"board/Nothing.h\" cannot be found\n"}),
    [](const testing::TestParamInfo<Tree>& param) { return param.param.name; });

} // namespace
