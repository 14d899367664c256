/*
 * Checks the file and folder helpers against a real file system, inside a temporary folder held by
 * the fixture. Most cases build a small tree, call one helper and then look at the disk again,
 * since a failed call must also leave the right things behind. Failures come back as false or an
 * empty optional, with a reason written to an optional error string. Deleting a path that does not
 * exist counts as success.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "IoTestSupport.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "support/FileSizeLimit.h"

namespace
{
using engine::AsBytes;
using engine::Directory;
using engine::File;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so every test has its own m_folder.
class FileTest : public ::testing::Test
{
protected:
    engine::test::TempFolder m_folder;
};

TEST_F(FileTest, WritesReadsAndAppends)
{
    const fs::path path = m_folder / "a.bin";
    // Zero bytes in the middle and at the end show that the content is not treated as text that
    // stops at a terminator.
    const engine::Bytes bytes = {0, 1, 2, 0xff, 0};
    ASSERT_TRUE(File::WriteAllBytes(path, bytes));
    EXPECT_EQ(File::ReadAllBytes(path), bytes);
    EXPECT_EQ(File::Size(path), 5u);

    ASSERT_TRUE(File::WriteAllText(path, "first"));
    ASSERT_TRUE(File::AppendAllText(path, " second"));
    EXPECT_EQ(File::ReadAllText(path), "first second");
    ASSERT_TRUE(File::WriteAllText(path, ""));
    // An empty file reads as an empty string, not as the empty optional that reports a failure; it
    // also shows that writing discards the former content.
    EXPECT_EQ(File::ReadAllText(path), "");
}

TEST_F(FileTest, FailuresAnswerAReasonNamingThePath)
{
    // The folder in between is never created, so reading, writing and syncing below it all have to
    // fail.
    const fs::path missing = m_folder / "missing" / "a.txt";
    std::string error;
    EXPECT_FALSE(File::ReadAllBytes(missing, &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos);
    EXPECT_FALSE(File::ReadAllText(m_folder.Path(), &error)) << "a folder is not a file";
    EXPECT_FALSE(File::WriteAllText(missing, "x", &error));
    EXPECT_FALSE(File::WriteAtomic(missing, AsBytes("x"), &error));
    EXPECT_FALSE(File::Sync(missing, &error));
    EXPECT_FALSE(Directory::Sync(m_folder / "missing", &error));
    EXPECT_FALSE(File::Exists(missing));
    EXPECT_FALSE(File::Size(missing));
    EXPECT_FALSE(File::Mode(missing));
    EXPECT_TRUE(File::Delete(missing)) << "deleting what is not there succeeds";
}

TEST_F(FileTest, AFifoOrAFolderIsNeverOpenedAsAFile)
{
    const fs::path fifo = m_folder / "pipe";
    // Opening a pipe normally blocks until something opens the other end, so a helper that did not
    // refuse it could hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    for (const fs::path& path : {fifo, m_folder.Path()})
    {
        error.clear();
        EXPECT_FALSE(File::ReadAllBytes(path, &error)) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos);
        EXPECT_FALSE(File::WriteAllText(path, "x")) << path;
        EXPECT_FALSE(File::AppendAllText(path, "x")) << path;
    }
    // The refused writes must not have replaced the pipe with an ordinary file.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST_F(FileTest, ACopyCutShortLeavesNothingAtItsName)
{
    const fs::path from = m_folder / "big.bin";
    ASSERT_TRUE(File::WriteAllBytes(from, engine::Bytes(64 * 1024, 7)));
    std::string error;
    {
        // The source is written before the limit applies. Its 64 KiB are well over 4096 bytes, so
        // the copy fails after it has begun, and the block ends the limit before the checks.
        support::FileSizeLimit limit(4096);
        EXPECT_FALSE(File::Copy(from, m_folder / "copy.bin", false, &error));
    }
    EXPECT_NE(error.find("copy.bin"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder / "copy.bin"));
    EXPECT_EQ(File::Size(from), 64u * 1024u);
}

TEST_F(FileTest, WriteAtomicReplacesWithModeAndLeavesNoTempFile)
{
    const fs::path path = m_folder / "prefs.json";
    ASSERT_TRUE(File::WriteAllText(path, "old"));
    ASSERT_TRUE(File::WriteAtomic(path, AsBytes("new content"), nullptr, File::PRIVATE_MODE));
    EXPECT_EQ(File::ReadAllText(path), "new content");
    EXPECT_EQ(File::Mode(path), File::PRIVATE_MODE);
    // The folder lists the target alone, so a temporary file left behind by the write would show
    // up here.
    EXPECT_EQ(Directory::GetFiles(m_folder.Path()), std::vector<fs::path>{path});
    EXPECT_TRUE(File::Sync(path));
    EXPECT_TRUE(Directory::Sync(m_folder.Path()));
}

TEST_F(FileTest, MoveRefusesAnExistingTargetAndReplaceDoesNot)
{
    const fs::path a = m_folder / "a";
    const fs::path b = m_folder / "b";
    ASSERT_TRUE(File::WriteAllText(a, "A"));
    ASSERT_TRUE(File::WriteAllText(b, "B"));
    std::string error;
    EXPECT_FALSE(File::Move(a, b, &error));
    EXPECT_EQ(File::ReadAllText(b), "B");
    // Replace() takes over an existing target: the content "A" now stands at b and the name a is
    // free, which lets the Move() back succeed.
    EXPECT_TRUE(File::Replace(a, b));
    EXPECT_FALSE(File::Exists(a));
    EXPECT_EQ(File::ReadAllText(b), "A");
    EXPECT_TRUE(File::Move(b, a));
    EXPECT_EQ(File::ReadAllText(a), "A");
    EXPECT_FALSE(File::Replace(b, a, &error)) << "the source is gone";

    // With false a copy needs a free target name, as here; the same call fails once b exists, and
    // true lets it overwrite.
    EXPECT_TRUE(File::Copy(a, b, false));
    EXPECT_FALSE(File::Copy(a, b, false, &error));
    ASSERT_TRUE(File::WriteAllText(a, "A2"));
    EXPECT_TRUE(File::Copy(a, b, true));
    EXPECT_EQ(File::ReadAllText(b), "A2");
    EXPECT_TRUE(File::Delete(b));
    EXPECT_FALSE(File::Exists(b));
}

TEST_F(FileTest, DirectoriesCreateListCopyMoveAndDelete)
{
    const fs::path root = m_folder / "user";
    ASSERT_TRUE(Directory::Create(root / "sub" / "deeper"));
    EXPECT_TRUE(Directory::Create(root)) << "an existing folder is fine";
    ASSERT_TRUE(File::WriteAllText(root / "b.txt", "b"));
    ASSERT_TRUE(File::WriteAllText(root / "a.txt", "a"));
    ASSERT_TRUE(File::WriteAllText(root / "sub" / "deeper" / "c.txt", "c"));

    // The files were written in the order b, a but are listed sorted by path. Without the second
    // argument the listing stays in this one folder and leaves out "sub" itself.
    EXPECT_EQ(Directory::GetFiles(root), (std::vector<fs::path>{root / "a.txt", root / "b.txt"}));
    EXPECT_EQ(Directory::GetFiles(root, true),
              (std::vector<fs::path>{root / "a.txt", root / "b.txt", root / "sub" / "deeper" / "c.txt"}));
    EXPECT_EQ(Directory::GetDirectories(root), std::vector<fs::path>{root / "sub"});
    std::string error;
    // A missing folder and an empty one both list no files, so the error text is what tells them
    // apart.
    EXPECT_TRUE(Directory::GetFiles(m_folder / "missing", false, &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Directory::Create(root / "a.txt", &error)) << "a file stands there";

    const fs::path copy = m_folder / "copy";
    ASSERT_TRUE(Directory::Copy(root, copy));
    EXPECT_EQ(File::ReadAllText(copy / "sub" / "deeper" / "c.txt"), "c");
    EXPECT_FALSE(Directory::Copy(m_folder / "missing", copy, &error));

    const fs::path moved = m_folder / "moved";
    EXPECT_FALSE(Directory::Move(root, copy, &error)) << "the target exists";
    ASSERT_TRUE(Directory::Move(root, moved));
    EXPECT_FALSE(Directory::Exists(root));
    EXPECT_EQ(File::ReadAllText(moved / "a.txt"), "a");

    // The folder still holds files and nested folders, so deletion has to take the whole tree.
    EXPECT_TRUE(Directory::Delete(moved));
    EXPECT_FALSE(Directory::Exists(moved));
    EXPECT_TRUE(Directory::Delete(moved)) << "deleting what is not there succeeds";
}

} // namespace
