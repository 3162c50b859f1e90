/*
 * Checks the index that maps a file path to the entry added for it. Paths are added, then looked
 * up in other spellings; entries are compared by address, so a match proves which of several equal
 * names was kept. The indexes draw their folder nodes from one shared pool, so tests measure its
 * free count and use inner scopes to give nodes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/iolib/FilesHolder.h"

TEST(FilesHolder, SamePathInAnyFormFindsTheFirstRecord)
{
    // AddFile keeps the pointer it is given, so the entries have to outlive the lookups; no entry
    // is ever filled in here.
    CFilesHolder h;
    ASSERT_TRUE(h.IsValid());
    MixEntry first, second;
    ASSERT_TRUE(h.AddFile("DATA\\DB\\X.XML", &first));
    ASSERT_TRUE(h.AddFile("data/db/x.xml", &second));
    EXPECT_EQ(h.FindFile("DATA/DB/X.XML"), &first);
    EXPECT_EQ(h.FindFile("\\Data\\Db\\x.Xml"), &first);
    EXPECT_EQ(h.FindFile("c:DATA\\DB\\X.XML"), &first) << "the drive is not part of the key";
    EXPECT_EQ(h.FindFile("DATA\\X.XML"), nullptr);
}

TEST(FilesHolder, DirectoryPoolLimitAndRelease)
{
    // Read before the index exists, because other live indexes may already hold nodes of the pool.
    size_t freeBefore = CFilesHolder::DirectoryPool().FreeNodes();
    // One folder more than the limit makes at least one AddFile fail, even when the whole pool is
    // free.
    std::vector<MixEntry> entries(CFilesHolder::kMaxDirectories + 1);
    {
        CFilesHolder h;
        size_t added = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (h.AddFile("D" + std::to_string(i) + "\\f", &entries[i])) ++added;
        EXPECT_EQ(added, freeBefore) << "each distinct folder takes one node of the shared pool";
        EXPECT_EQ(CFilesHolder::DirectoryPool().FreeNodes(), 0u);
        EXPECT_NE(h.FindFile("D0\\f"), nullptr);
    }
    EXPECT_EQ(CFilesHolder::DirectoryPool().FreeNodes(), freeBefore) << "released with the index";
}

TEST(FilesHolder, ManyNamesEachFindTheirFirstRecord)
{
    // Enough names for buckets to be shared, some of them added again later (the first added
    // wins, in any letter case), in folders of one name in different case.
    const int kNames = 10000;
    std::vector<MixEntry> entries(kNames), again(kNames);
    auto name = [](int i) { return "Data\\Set" + std::to_string(i % 37) + "\\File" + std::to_string(i) + ".bin"; };
    {
        CFilesHolder h;
        for (int i = 0; i < kNames; ++i) ASSERT_TRUE(h.AddFile(name(i), &entries[size_t(i)])) << i;
        for (int i = 0; i < kNames; i += 7) ASSERT_TRUE(h.AddFile("data/set" + std::to_string(i % 37) + "/FILE" +
                                                                       std::to_string(i) + ".BIN",
                                                                   &again[size_t(i)]));
        // Repeats count as files too: i runs 0, 7, ... 9996, which is 1429 more, so 11429 in all.
        EXPECT_EQ(h.FileCount(), size_t(kNames + (kNames + 6) / 7));
        for (int i = 0; i < kNames; ++i) ASSERT_EQ(h.FindFile(name(i)), &entries[size_t(i)]) << name(i);
        EXPECT_EQ(h.FindFile("Data\\Set0\\File1.bin"), nullptr) << "File1 lives in Set1";
        EXPECT_EQ(h.FindFile("Data\\Set0\\File10000.bin"), nullptr);
    }
    // The next index on the same pool heads starts empty.
    CFilesHolder next;
    EXPECT_EQ(next.FindFile(name(0)), nullptr);
    EXPECT_EQ(next.FindDirectory("DATA\\SET0\\"), -1);
    MixEntry one;
    ASSERT_TRUE(next.AddFile(name(5), &one));
    EXPECT_EQ(next.FindFile(name(5)), &one);
    // Folders are numbered from 0 in the order added, and -1 means not found.
    EXPECT_EQ(next.FindDirectory("DATA\\SET5\\"), 0);
}
