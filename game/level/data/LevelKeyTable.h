#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace VurOzaCore
{

/// The level file's table of long keys and the short keys the editor writes for them.
class LevelKeyTable
{
public:
    static constexpr std::size_t PAIR_COUNT = 74;

    /// The (long, short) pairs in table order. No short key equals a long key or another short key.
    static const std::array<std::pair<std::string_view, std::string_view>, PAIR_COUNT>& ReplaceDictionary();

    /// The long key of a short key; empty for text that is not a short key.
    static std::string_view ExpandKey(std::string_view shortKey);

    /// The short key of a long key; empty for text that is not a long key of the table.
    static std::string_view ShortenKey(std::string_view longKey);

    /// The text with every quoted short key replaced by its quoted long key, anywhere, string values
    /// included (a value "id" becomes "instanceId"); one pass over the text.
    static std::string DecompressJson(std::string_view text);
    /// The other way: every quoted long key replaced by its quoted short key, string values included.
    static std::string CompressKeys(std::string_view text);
};

} // namespace VurOzaCore
