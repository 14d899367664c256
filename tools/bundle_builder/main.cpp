/*
 * Builds the bundles listed in the source folder's bundles.json into the app folder, exiting with
 * 2 on a wrong argument count, 1 on a failed read or build, and 0 on success.
 */
#include <cstdio>
#include <string>

#include "BundleBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: bundle_builder <source folder> <app folder>\n");
        return 2;
    }
    const std::filesystem::path source = argv[1];
    std::string error;
    std::optional<glimmer::tools::BundleSourceList> list =
        glimmer::tools::BundleBuilder::ReadSourceList(source / "bundles.json", &error);
    if (!list || !glimmer::tools::BundleBuilder::Build(*list, argv[2], &error))
    {
        std::fprintf(stderr, "bundle_builder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
