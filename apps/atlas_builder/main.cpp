#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/art/UIAtlasPainter.h"
#include "content/atlas/UIAtlas.h"

// atlas_builder <bundle source folder>: writes the UI atlas as the asset "UI_Main" of the bundle
// source folder "ui_main", which bundles.json lists.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: atlas_builder <bundle source folder>\n", stderr);
        return 2;
    }
    const std::optional<std::string> atlas = UIAtlas::Build();
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "ui_main";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(folder / (std::string(UIAtlas::TAG) + ".json"), std::ios::binary | std::ios::trunc);
    if (!atlas || !(out << *atlas))
    {
        std::fputs("atlas_builder: could not write the UI atlas\n", stderr);
        return 1;
    }
    return 0;
}
