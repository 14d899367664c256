// Runs a libFuzzer target over the files of its corpus, for builds without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Each command-line argument is walked recursively if it is a directory and otherwise taken as a
// single file, and every file's bytes go whole to the linked target. All inputs run in one
// process, so statics in the target carry over from one input to the next, and an abort in the
// target ends the whole replay.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
void RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            {
                if (entry.is_regular_file())
                {
                    RunFile(entry.path());
                    ++count;
                }
            }
        }
        else
        {
            RunFile(root);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // Replaying nothing counts as a failure, so an empty corpus folder exits with 1.
    return count > 0 ? 0 : 1;
}
