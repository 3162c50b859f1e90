/*
 * Runs path texts through the splitting, joining and rewriting functions and compares the exact
 * text that comes out. Splitting and joining are driven by tables, with one row for each rule
 * about separators, dots and empty parts. Output strings start with filler text, so a part that is
 * left unwritten shows up as a failure. Further cases cover null arguments, output that shares
 * memory with the input, and parts too long for a small fixed buffer.
 */
#include "libs/genericlib/PathUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PathUtils, SplitPathFindsDriveDirectoryNameAndExtension)
{
    struct Case { const char* path; const char* drive; const char* dir; const char* name; const char* ext; };
    // The directory keeps its closing separator and the extension its dot, so the four parts
    // joined end to end give the path again. Only the last dot of the file name starts the
    // extension: "file.name.xml" splits into "file.name" and ".xml".
    const Case cases[] = {
        {"c:\\data\\file.name.xml", "c:", "\\data\\", "file.name", ".xml"},
        {"file", "", "", "file", ""},
        {"Data/Physics/Terrains.xml", "", "Data/Physics/", "Terrains", ".xml"},
        {"cache:\\Qel2\\", "cache:", "\\Qel2\\", "", ""},
        {"a.b\\c", "", "a.b\\", "c", ""}, // a dot in a folder is not an extension
        {"Menu\\.hidden", "", "Menu\\", "", ".hidden"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string drive = "?", dir = "?", name = "?", ext = "?";
        GenericLib::SplitPath(c.path, &drive, &dir, &name, &ext);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
    std::string name = "?", ext = "?";
    // Outputs passed as null are skipped, so a caller can ask for the name alone.
    GenericLib::SplitPath("x:\\y\\z.w", nullptr, nullptr, &name, nullptr);
    EXPECT_EQ(name, "z");
    // A null path counts as an empty one: "z" and "?" from before are replaced by empty texts.
    GenericLib::SplitPath(nullptr, nullptr, nullptr, &name, &ext);
    EXPECT_EQ(name, "");
    EXPECT_EQ(ext, "");
}

TEST(PathUtils, SplitPathViewsAreThePartsOfThePathItself)
{
    const std::string path = "cache:\\Qel2\\Save.dat";
    std::string_view drive, dir, name, ext;
    // The string_view overload hands out views into the path, so the path must outlive them and
    // stay unchanged while they are used.
    GenericLib::SplitPath(std::string_view(path), &drive, &dir, &name, &ext);
    EXPECT_EQ(drive, "cache:");
    EXPECT_EQ(dir, "\\Qel2\\");
    EXPECT_EQ(name, "Save");
    EXPECT_EQ(ext, ".dat");
    // The path has 20 characters, so ".dat" must start at offset 16 of the same buffer.
    EXPECT_EQ(ext.data(), path.data() + path.size() - 4) << "no copy is made";
}

TEST(PathUtils, MakePathAddsOnlyMissingSeparators)
{
    struct Case { const char* drive; const char* dir; const char* name; const char* ext; const char* path; };
    // A drive gains a missing colon, a directory a missing closing backslash and an extension a
    // missing dot. A closing "/" already counts as a separator, and no leading separator is put
    // before the directory: "c" and "data" give "c:data\\".
    const Case cases[] = {
        {"c", "data", "file", "xml", "c:data\\file.xml"},
        {"c:", "\\data\\", "file", ".xml", "c:\\data\\file.xml"},
        {"", "Data/", "DB_Tracks", "xml", "Data/DB_Tracks.xml"},
        {"", "", "name", "", "name"},
        {"", "dir", "", "", "dir\\"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string out = "junk";
        // The return value is the length of the joined path without a terminator; the earlier
        // "junk" is replaced, not appended to.
        EXPECT_EQ(MakePath(out, c.drive, c.dir, c.name, c.ext), std::strlen(c.path));
        EXPECT_EQ(out, c.path);
    }
}

TEST(PathUtils, ChangeExtension)
{
    std::string out = "kept";
    EXPECT_TRUE(ChangeExtension(out, "Data\\Menu\\Page.xml", "bml"));
    EXPECT_EQ(out, "Data\\Menu\\Page.bml");
    // The dot in the folder "a.b" is not taken for an extension, so the new one is added at the
    // end.
    EXPECT_TRUE(ChangeExtension(out, "c:\\a.b\\noext", ".txt"));
    EXPECT_EQ(out, "c:\\a.b\\noext.txt");
    out = "kept";
    // A null extension is refused, and the output keeps its earlier text.
    EXPECT_FALSE(ChangeExtension(out, "Page.xml", nullptr));
    EXPECT_EQ(out, "kept");
    // No fixed scratch size: long parts come through whole.
    const std::string longName(600, 'n');
    EXPECT_TRUE(ChangeExtension(out, ("dir\\" + longName + ".a").c_str(), "b"));
    EXPECT_EQ(out, "dir\\" + longName + ".b");
}

TEST(PathUtils, ChangeExtensionOfItsOwnOutput)
{
    std::string path = "Data\\Menu\\Page.xml";
    // The input points into the very string that receives the result, so the new path must be
    // complete before the output is written.
    EXPECT_TRUE(ChangeExtension(path, path.c_str(), "bml"));
    EXPECT_EQ(path, "Data\\Menu\\Page.bml");
}

TEST(PathUtils, BackslashSeparatorsTurnsEverySlash)
{
    EXPECT_EQ(BackslashSeparators("Data/Menu\\Page.xml/"), "Data\\Menu\\Page.xml\\");
    EXPECT_EQ(BackslashSeparators(""), "");
}

TEST(PathUtils, TrimInPlaceMovesTheTextToTheStart)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"  key = value \r\n", "key = value"},
        {"plain", "plain"},
        {" \t\r\n ", ""},
        {"", ""},
        {"\tinner  space\t", "inner  space"},
    };
    for (const auto& c : cases) {
        // The function writes into its argument, so each text is first copied to a buffer; the
        // longest one has 16 characters and fits with its terminator.
        char buf[64];
        std::strcpy(buf, c.in);
        // The new length is returned; whitespace between words stays, as the two inner spaces of
        // the last row show.
        EXPECT_EQ(TrimInPlace(buf), std::strlen(c.out));
        EXPECT_STREQ(buf, c.out);
    }
    EXPECT_EQ(TrimInPlace(nullptr), 0u);
}
