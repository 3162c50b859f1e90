// The save folder's file calls: errno kinds, listings without links or temporaries, range
// reads that refuse short files, and atomic replacement.
#include "platform/engine/SaveStorage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "cmake/TestTempFolder.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/SaveFileReader.h"

namespace fs = std::filesystem;

// The folder is made in SetUp and removed in TearDown, so a test starts with an empty root and can
// count what its folder holds.
struct SaveStorageFolder : ::testing::Test {
    fs::path root;
    void SetUp() override
    {
        // Static, so the count outlives one fixture object: the first test run gets
        // save_storage_0, the next save_storage_1.
        static int counter = 0;
        root = QelTest::TempFolder() + "save_storage_" + std::to_string(counter++);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a failed delete here instead of throwing, so
        // cleanup cannot fail a test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

TEST(SaveStorage, ErrnoValuesMapToTheirKinds)
{
    const std::pair<int, ZUN::SaveIoError> cases[] = {
        {0, ZUN::SaveIoError::None},         {ENOENT, ZUN::SaveIoError::NotFound},
        {ENOTDIR, ZUN::SaveIoError::NotFound}, {ENODEV, ZUN::SaveIoError::NotReady},
        {ENXIO, ZUN::SaveIoError::NotReady},  {EIO, ZUN::SaveIoError::Corrupt},
        {EACCES, ZUN::SaveIoError::Other},    {ENOSPC, ZUN::SaveIoError::Other},
    };
    for (auto [error, kind] : cases) EXPECT_EQ(ZUN::SaveIoErrorFromErrno(error), kind) << error;
}

TEST_F(SaveStorageFolder, ListingLeavesOutLinksAndTemporaries)
{
    std::ofstream(root / "b").put('x');
    std::ofstream(root / ".b.tmp").put('x');
    fs::create_directory(root / "a");
    // The link points at a regular file, so a listing that followed links would report c as a
    // third entry.
    fs::create_symlink(root / "b", root / "c");
    std::vector<ZUN::SaveFolderEntry> entries;
    ASSERT_EQ(ZUN::ListSaveFolder(root.string(), entries, nullptr), ZUN::SaveIoError::None);
    // Asserted, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    // a was made after b yet comes first, so callers do not get creation order.
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "b");
    std::string reason;
    EXPECT_EQ(ZUN::ListSaveFolder((root / "none").string(), entries, &reason), ZUN::SaveIoError::NotFound);
    EXPECT_NE(reason.find("none"), std::string::npos);
    EXPECT_EQ(ZUN::CreateSaveFolder((root / "b").string(), 0700, &reason), ZUN::SaveIoError::NotFound)
        << "a file in the way is not a folder";
    EXPECT_GT(ZUN::GetSaveFreeBytes(root.string()), 0u);
}

TEST_F(SaveStorageFolder, ReaderRefusesLinksAndShortFiles)
{
    std::ofstream(root / "data") << "0123456789";
    fs::create_symlink(root / "data", root / "link");
    ZUN::SaveFileReader reader;
    std::string reason;
    EXPECT_NE(reader.Open((root / "link").string(), &reason), ZUN::SaveIoError::None);
    ASSERT_EQ(reader.Open((root / "data").string(), &reason), ZUN::SaveIoError::None);
    EXPECT_EQ(reader.GetSize(), 10u);
    char buffer[8] = {};
    // Bytes 6 to 9 are the last four of ten: a read may end exactly at the end of the file.
    EXPECT_EQ(reader.ReadAt(6, buffer, 4, &reason), ZUN::SaveIoError::None);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // From offset 8 only two of the four bytes exist. The reason names 8 + 2 = 10, where the data
    // ran out, not where the read began.
    EXPECT_EQ(reader.ReadAt(8, buffer, 4, &reason), ZUN::SaveIoError::Corrupt);
    EXPECT_NE(reason.find("offset 10"), std::string::npos) << reason;
}

TEST_F(SaveStorageFolder, AbandonedWriteLeavesTheOldFile)
{
    const std::string path = (root / "save").string();
    std::ofstream(path) << "old";
    {
        // The inner scope destroys this writer without a Commit, which is what abandons the write.
        ZUN::AtomicFileWriter writer;
        ASSERT_EQ(writer.Begin(path, 0600, nullptr), ZUN::SaveIoError::None);
        ASSERT_EQ(writer.Write("new data", 8, nullptr), ZUN::SaveIoError::None);
    }
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
    // One entry means that only the save is left and the abandoned write has no file of its own
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    ZUN::AtomicFileWriter writer;
    ASSERT_EQ(writer.Begin(path, 0600, nullptr), ZUN::SaveIoError::None);
    ASSERT_EQ(writer.Write("new", 3, nullptr), ZUN::SaveIoError::None);
    ASSERT_EQ(writer.Commit(nullptr), ZUN::SaveIoError::None);
    std::ifstream again(path);
    again >> text;
    EXPECT_EQ(text, "new");
    // The mode given to Begin must be the mode of the file that Commit leaves, whatever the old
    // file had.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}
