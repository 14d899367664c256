/*
 * Tests ZipReader on a small archive that MakeZip writes with libzip. The parameterised fixture
 * opens it once from a file and once from memory and expects the same answers from both. The
 * damage tests alter the archive's bytes in memory: harm to its structure must fail on opening,
 * while harm to one entry's data must fail only when that entry is read.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "IoTestSupport.h"
#include "engine/io/File.h"
#include "engine/io/ZipReader.h"

namespace
{
using engine::Bytes;
using engine::ZipReader;

const std::string LEVELS = R"({"levels":[1,2,3]})";
// Stored entries appear byte for byte in the archive, so this distinctive text can be searched for
// there, as the checksum test does.
const std::string STORED = "STORED-ENTRY-CONTENT-0123456789";

// Writes a small archive with libzip's writing API: a folder, a deflated and a stored entry.
std::filesystem::path MakeZip(const engine::test::TempFolder& folder)
{
    const std::filesystem::path path = folder / "pack.zip";
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(archive, nullptr);
    zip_dir_add(archive, "levels", ZIP_FL_ENC_UTF_8);
    const auto add = [&](const char* name, const std::string& content, zip_int32_t method) {
        // The final 0 leaves ownership of the buffer with the caller. libzip reads it only in
        // zip_close, so the content must live until then, which the namespace-level strings do.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0);
    };
    add("levels.json", LEVELS, ZIP_CM_DEFLATE);
    add("levels/stored.txt", STORED, ZIP_CM_STORE);
    // Nothing is written until zip_close, so the path is of use only after this succeeds.
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

enum class Source
{
    FromFile,
    FromMemory,
};

class ZipReaderTest : public ::testing::TestWithParam<Source>
{
protected:
    std::unique_ptr<ZipReader> Open(std::string* error = nullptr)
    {
        const std::filesystem::path path = MakeZip(m_folder);
        if (GetParam() == Source::FromFile)
        {
            return ZipReader::OpenFile(path, error);
        }
        // The bytes read here are a temporary that ends with this statement, so the reader has to
        // keep its own.
        return ZipReader::OpenMemory(*engine::File::ReadAllBytes(path), error);
    }

    // Lives as long as the fixture, so the archive file stays in place while a reader opened from
    // it is in use.
    engine::test::TempFolder m_folder;
};

TEST_P(ZipReaderTest, ListsAndReadsEntries)
{
    std::string error;
    const std::unique_ptr<ZipReader> reader = Open(&error);
    ASSERT_TRUE(reader) << error;
    // Names come in the order they were added, and the folder is an entry of its own with a
    // trailing slash.
    EXPECT_EQ(reader->GetEntryNames(), (std::vector<std::string>{"levels/", "levels.json", "levels/stored.txt"}));
    EXPECT_TRUE(reader->HasEntry("levels.json"));
    EXPECT_FALSE(reader->HasEntry("Levels.json"));
    EXPECT_EQ(reader->ReadEntryText("levels.json"), LEVELS);
    EXPECT_EQ(reader->ReadEntryText("levels/stored.txt"), STORED);
    // Reading a folder entry succeeds with no bytes, unlike a missing entry, which fails.
    EXPECT_EQ(reader->ReadEntry("levels/"), Bytes{});
}

TEST_P(ZipReaderTest, MissingOrOversizedEntryFails)
{
    const std::unique_ptr<ZipReader> reader = Open();
    ASSERT_TRUE(reader);
    std::string error;
    EXPECT_FALSE(reader->ReadEntry("meta.json", &error));
    EXPECT_NE(error.find("meta.json"), std::string::npos);
    // The limit is inclusive: the entry's 18 bytes fail against 17 and pass against 18.
    EXPECT_FALSE(reader->ReadEntry("levels.json", &error, LEVELS.size() - 1));
    EXPECT_TRUE(reader->ReadEntry("levels.json", nullptr, LEVELS.size()));
}

INSTANTIATE_TEST_SUITE_P(Sources, ZipReaderTest, ::testing::Values(Source::FromFile, Source::FromMemory));

TEST(ZipReaderDamageTest, DamagedArchivesFailToOpen)
{
    engine::test::TempFolder folder;
    const Bytes good = *engine::File::ReadAllBytes(MakeZip(folder));
    // Without an archive comment the end record is 22 bytes long, so the last case removes exactly
    // that record and leaves the entries and directory whole.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not a zip", Bytes(200, 'x')},
        {"truncated", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"no end record", Bytes(good.begin(), good.end() - 22)},
    };
    for (const auto& [name, bytes] : cases)
    {
        std::string error;
        EXPECT_FALSE(ZipReader::OpenMemory(bytes, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    EXPECT_FALSE(ZipReader::OpenFile(folder / "missing.zip", &error));
    EXPECT_NE(error.find("missing.zip"), std::string::npos);
}

TEST(ZipReaderDamageTest, DamagedEntryDataFailsItsChecksum)
{
    engine::test::TempFolder folder;
    Bytes bytes = *engine::File::ReadAllBytes(MakeZip(folder));
    // Finds the stored content inside the archive. Flipping 0x20 at offset 3 turns the R of
    // "STORED" into r, so the length stays right and only the checksum can tell.
    const auto at = std::search(bytes.begin(), bytes.end(), STORED.begin(), STORED.end());
    ASSERT_NE(at, bytes.end());
    *(at + 3) ^= 0x20;
    const std::unique_ptr<ZipReader> reader = ZipReader::OpenMemory(bytes);
    ASSERT_TRUE(reader) << "the directory is intact";
    std::string error;
    // Opening does not check entry data; the mismatch appears once the entry is read, and it does
    // not affect the other entry.
    EXPECT_FALSE(reader->ReadEntry("levels/stored.txt", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(reader->ReadEntryText("levels.json"), LEVELS) << "other entries stay readable";
}

} // namespace
