#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/iolib/FilesHolder.h"

TEST(FilesHolder, SamePathInAnyFormFindsTheFirstRecord)
{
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
    size_t freeBefore = CFilesHolder::DirectoryPool().FreeNodes();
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
