#pragma once

#include <string>
#include <string_view>

#include "level/data/LevelData.h"

namespace VurOzaCore
{

/// The level editor's writing side of the level file: the record written with its long keys, its
/// decimals cut and its keys shortened. The running game only reads (LevelReader).
class LevelWriter
{
public:
    /// Decimals kept of every "x", "y", "z" and "rotation" value.
    static constexpr int DECIMAL_COUNT = 3;
    /// Fraction digits consumed at most at one value.
    static constexpr int MAX_FRACTION_DIGITS = 17;

    /// The level's text as the editor saves it: every field in table order, then CompressJson.
    static std::string WriteLevel(const LevelData& levelData);

    /// Cuts the "x", "y", "z" and "rotation" values to three decimals, then shortens every long key of
    /// the key table (string values included).
    static std::string CompressJson(std::string_view text);

    /// The text with the number after each occurrence of `fieldName` cut to at most `decimalCount`
    /// fraction digits and at least one; the dropped digits never change the kept ones (7.9999 becomes
    /// 7.999). A value without a digit after its decimal point, and any other text, stay as they are.
    static std::string RoundValues(std::string_view source, std::string_view fieldName, int decimalCount);
};

} // namespace VurOzaCore
