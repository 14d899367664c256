#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "level/data/LevelData.h"

namespace VurOzaCore
{

/// Turns level texts into `LevelData`: key expansion, parsing, the version check and the range
/// checks of LevelDataValidator. Everything here is stateless and answers failures, never throws.
class LevelReader
{
public:
    /// The text with every short key expanded (see LevelKeyTable::DecompressJson).
    static std::string DecompressJson(std::string_view text);

    /// Expands and parses a level text, then corrects unsafe values (each logged). False, with the
    /// reason in `error`, for a text that is not JSON of the record's shape or holds a number no
    /// float can hold; true with `levelData` empty when the text is the JSON null.
    static bool LoadLevelDataFromJson(std::string_view text, std::optional<LevelData>& levelData,
                                      std::string* error = nullptr);

    /// The game's read of a level: nullopt for an empty text (nothing logged) and, with one logged
    /// error each, for an unreadable text, a null record and a newer data version.
    static std::optional<LevelData> ReadLevel(std::string_view text);
};

} // namespace VurOzaCore
