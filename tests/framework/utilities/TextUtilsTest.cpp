/*
 * Pins the text, path and gzip helpers to exact results. Line counting and two-part path joining
 * run from value tables through parameterised fixtures, while the remaining tests call the helpers
 * directly. The MD5 test creates its own file in the system's temporary directory and removes it
 * before checking the missing-file result, so its steps depend on their order.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utilities/GZipStreamUtil.h"
#include "framework/utilities/PathUtils.h"
#include "framework/utilities/StringExt.h"
#include "framework/utilities/StringUtils.h"

namespace
{

using Vantu::PathUtils;
using Vantu::StringUtils;

// A null pointer or empty optional adds no text but keeps its separator, so "a", null, "b" joined
// by ", " gives "a, , b". An empty list gives an empty string.
TEST(StringExt, NullElementsCountAsEmpty)
{
    const std::vector<const char*> texts{"a", nullptr, "b"};
    EXPECT_EQ(StringExt::Join(", ", texts), "a, , b");
    const std::vector<std::optional<std::string>> optionals{"a", std::nullopt};
    EXPECT_EQ(StringExt::Join("-", optionals), "a-");
    EXPECT_EQ(StringExt::Join(",", std::vector<std::string>{}), "");
    EXPECT_EQ(StringExt::Join("", std::vector<std::string>{"x", "y"}), "xy");
}

struct CountLinesCase
{
    const char* text;
    int32_t lines;
};

class StringUtilsCountLines : public testing::TestWithParam<CountLinesCase>
{};

// The result is the number of '\n' characters plus one. Empty text is therefore one line,
// "a\r\nb\n\n" has three line feeds and gives 4, and lone carriage returns add nothing.
TEST_P(StringUtilsCountLines, CountsLineFeedsOnly)
{
    EXPECT_EQ(StringUtils::CountLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringUtilsCountLines,
                         testing::Values(CountLinesCase{"", 1}, CountLinesCase{"a", 1}, CountLinesCase{"a\n", 2},
                                         CountLinesCase{"a\r\nb\n\n", 4}, CountLinesCase{"\r\r", 1}));

TEST(StringUtils, Md5OfTextAndFile)
{
    EXPECT_EQ(StringUtils::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringUtils::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");

    const auto path = std::filesystem::temp_directory_path() / "kernelB_md5_test.bin";
    {
        // The braces end the stream's life before the file is hashed. Its destructor flushes and
        // closes it; otherwise the bytes could still sit in the buffer.
        std::ofstream file(path, std::ios::binary);
        file << "abc";
    }
    EXPECT_EQ(StringUtils::MD5FromFile(path), "900150983cd24fb0d6963f7d28e17f72");
    std::filesystem::remove(path);
    // A missing file and a directory both yield an empty string instead of an exception, which
    // differs from the digest of empty content checked above.
    EXPECT_EQ(StringUtils::MD5FromFile(path), "");
    EXPECT_EQ(StringUtils::MD5FromFile(std::filesystem::temp_directory_path()), "");
}

struct CombineCase
{
    const char* path1;
    const char* path2;
    const char* expected;
};

class PathUtilsCombine : public testing::TestWithParam<CombineCase>
{};

TEST_P(PathUtilsCombine, JoinsTwoParts)
{
    EXPECT_EQ(PathUtils::Combine(GetParam().path1, GetParam().path2), GetParam().expected);
}

// A rooted second part replaces the first, an empty part adds no slash, and backslashes come out
// as forward slashes.
INSTANTIATE_TEST_SUITE_P(Cases, PathUtilsCombine,
                         testing::Values(CombineCase{"a", "b", "a/b"}, CombineCase{"a/", "b", "a/b"},
                                         CombineCase{"a\\", "b\\c", "a/b/c"}, CombineCase{"a", "/abs", "/abs"},
                                         CombineCase{"", "b", "b"}, CombineCase{"a", "", "a"}));

TEST(PathUtils, ArrayCombineKeepsEveryPart)
{
    const std::array<std::string, 3> parts{"a", "b\\c", "d"};
    EXPECT_EQ(PathUtils::Combine(parts), "a/b/c/d");
    // Unlike the two-part form, the array form puts a slash between all elements, even empty ones:
    // "/a/" + "/" + "" + "/" + "b" gives "/a///b".
    const std::array<std::string, 3> withEmpty{"/a/", "", "b"};
    EXPECT_EQ(PathUtils::Combine(withEmpty), "/a///b");
}

TEST(PathUtils, RelativePathStartsAtTheAssetsFolder)
{
    EXPECT_EQ(PathUtils::GetRelativePath("C:\\p\\Assets\\x.png"), "Assets/x.png");
    // The first Assets folder wins when the name occurs twice. Without one, the path is returned
    // whole with its slashes normalised.
    EXPECT_EQ(PathUtils::GetRelativePath("/p/Assets/a/Assets/y"), "Assets/a/Assets/y");
    EXPECT_EQ(PathUtils::GetRelativePath("p\\Other\\x"), "p/Other/x");
    EXPECT_EQ(PathUtils::NormalizeSlashes("a\\b/c"), "a/b/c");
}

TEST(PathUtils, FullPathIsAbsoluteAndNormal)
{
    const std::string full = PathUtils::GetFullPath("x/../y\\z");
    EXPECT_TRUE(std::filesystem::path(full).is_absolute());
    // "x/.." cancels out, leaving y/z below the working directory, so the expected value has to be
    // built at run time.
    EXPECT_EQ(full, PathUtils::NormalizeSlashes((std::filesystem::current_path() / "y" / "z").generic_string()));
}

TEST(GZipStreamUtil, RoundTripsAndRefusesDamage)
{
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<uint8_t>(i % 13);
    }
    const std::vector<uint8_t> compressed = GZipStreamUtil::Compress(bytes);
    ASSERT_GE(compressed.size(), 2u);
    // 0x1F 0x8B are the two bytes that open a gzip stream.
    EXPECT_EQ(compressed[0], 0x1F);
    EXPECT_EQ(compressed[1], 0x8B);
    EXPECT_EQ(GZipStreamUtil::Decompress(compressed), bytes);
    // The buffer size must not affect the output, and zero has to work as well.
    for (const std::size_t bufferSize : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{999}})
    {
        EXPECT_EQ(GZipStreamUtil::Decompress(compressed, bufferSize), bytes) << bufferSize;
    }

    // The last four bytes of a gzip stream hold the uncompressed length, so all compressed data is
    // still present here and the cut must throw nonetheless.
    std::vector<uint8_t> truncated(compressed.begin(), compressed.end() - 4);
    EXPECT_THROW(GZipStreamUtil::Decompress(truncated), std::runtime_error);
}

} // namespace
