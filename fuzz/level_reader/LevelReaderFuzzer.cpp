// The level reader on arbitrary text: never crashes; the one-pass key expansion matches replacing
// the pairs one after another on every JSON text; whatever it reads needs no further correction.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "level/data/LevelDataValidator.h"
#include "level/data/LevelKeyTable.h"
#include "level/data/LevelReader.h"

namespace
{

std::string ExpandPairByPair(std::string text)
{
    for (const auto& [longKey, shortKey] : VurOzaCore::LevelKeyTable::ReplaceDictionary())
    {
        const std::string from = "\"" + std::string(shortKey) + "\"";
        const std::string to = "\"" + std::string(longKey) + "\"";
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::SetStandardErrorEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string expanded = VurOzaCore::LevelKeyTable::DecompressJson(text);
    const bool json = text.find('\0') == std::string_view::npos && engine::Json::Parse(text);
    if (json && expanded != ExpandPairByPair(std::string(text)))
    {
        std::abort();
    }

    std::optional<VurOzaCore::LevelData> level = VurOzaCore::LevelReader::ReadLevel(text);
    if (level && VurOzaCore::LevelDataValidator::Sanitize(*level) != 0)
    {
        std::abort();
    }
    return 0;
}
