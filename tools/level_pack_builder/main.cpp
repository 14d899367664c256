/*
 * Runs the pack build from the command line and turns its result into an exit status: 0 when all
 * went well, 1 with a line per problem, 2 for a wrong argument count.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "LevelPackBuilder.h"

/// level_pack_builder <source folder> <output folder>: builds the built-in level packs.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: level_pack_builder <source folder> <output folder>\n");
        return 2;
    }
    std::vector<std::string> errors;
    if (glimmer::tools::LevelPackBuilder::Build(argv[1], argv[2], errors))
    {
        return 0;
    }
    for (const std::string& error : errors)
    {
        std::fprintf(stderr, "level_pack_builder: %s\n", error.c_str());
    }
    return 1;
}
