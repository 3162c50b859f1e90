/*
 * Checks how the values of a scene file turn into file paths. The first test feeds strings
 * straight to the static ResolvePath, where an empty result means refused. The other two go
 * through a SceneFile object: AddKey declares the wanted keys, Load then reads and resolves them,
 * and GetValue hands them out. A failed Load must leave the values of the last good one in place.
 */
#include "libs/zunutils/SceneFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/FilePaths.h"

namespace {

const std::string kData = QEL_TEST_DATA;

} // namespace

TEST(SceneFile, ValuesResolveAgainstTheSceneFolder)
{
    struct Case {
        const char* scene;
        const char* text;
        const char* resolved; // "" : refused
    };
    // Resolving starts from the scene's folder. In the first row that is "Tracks\Rally01\"; "..\"
    // drops Rally01 and the rest is appended, giving "Tracks\Common\Env.env". The part after the
    // leading steps keeps its own separators, hence "A\B\C\x/y". "[GamePath]", in either case,
    // replaces the scene's folder with the second argument, which is empty in this table, and a
    // separator right after it is skipped.
    const Case cases[] = {
        {"Tracks\\Rally01\\Stage1.scn", "..\\Common\\Env.env", "Tracks\\Common\\Env.env"},
        {"Tracks\\Rally01\\Stage1.scn", ".\\Stage1.rpl", "Tracks\\Rally01\\Stage1.rpl"},
        {"A\\B\\C\\S.scn", "..\\..\\x", "A\\x"},
        {"A\\B\\C\\S.scn", "x\\..\\", "A\\B\\C\\"},
        {"A\\B\\C\\S.scn", "", "A\\B\\C\\"},
        {"A\\S.scn", "..\\..\\x", ""},
        {"S.scn", "..\\x", ""},
        {"A\\S.scn", "[GAMEPATH]foo.bin", "foo.bin"},
        {"A\\S.scn", "[GamePath]\\Data\\x.xml", "Data\\x.xml"},
        {"A\\S.scn", "[GamePath]\\..\\x.xml", ""},
        {"A\\S.scn", "C:\\Data\\Sky.env", ""},
        {"A\\S.scn", "\\etc\\passwd", ""},
        // Forward separators climb and skip as backslashes do.
        {"A\\B\\C\\S.scn", "../../x", "A\\x"},
        {"A\\B\\C\\S.scn", "./x/y", "A\\B\\C\\x/y"},
        {"A\\B\\C\\S.scn", "..\\../x", "A\\x"},
        {"A\\S.scn", "../../etc/passwd", ""},
        {"A\\S.scn", "/etc/passwd", ""},
        // A ".." that ends the value leaves the folder above; past the top it is refused.
        {"A\\B\\S.scn", "..", "A\\"},
        {"A\\B\\S.scn", "x\\..", "A\\B\\"},
        {"A\\S.scn", "..\\..", ""},
        {"S.scn", "..", ""},
        {"A\\B\\S.scn", "x..", "A\\B\\x.."},
        // What is copied as written still may not lead out of the data.
        {"A\\S.scn", "x\\..\\..\\..\\", ""},
        {"A\\S.scn", "x/../../../", ""},
        // A "..\\" or "../" that ends the value climbs as one inside it does.
        {"A\\B\\S.scn", "..\\", "A\\"},
        {"A\\B\\S.scn", "../", "A\\"},
        {"Data\\Tracks\\T\\T.scn", "..\\", "Data\\Tracks\\"},
        {"Data\\Tracks\\T\\T.scn", "x/../", "Data\\Tracks\\T\\"},
        {"S.scn", "..\\", ""},
        {"S.scn", "../", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneFile::ResolvePath(c.scene, "", c.text), c.resolved) << c.scene << " + " << c.text;
    // A base folder that is not empty gets a separator between it and the value.
    EXPECT_EQ(SceneFile::ResolvePath("A\\S.scn", "Base", "[GamePath]x.bin"), "Base\\x.bin");
    // With the folder "A\" in front the path would have 302 characters. A shortened path could
    // name another file, so the result is empty instead.
    EXPECT_EQ(SceneFile::ResolvePath("A\\S.scn", "", std::string(300, 'x')), "") << "refused, not cut";
    // The scene's own folder may be absolute; the values under it are held to it as well.
    EXPECT_EQ(SceneFile::ResolvePath("/data/Tracks/S.scn", "", "../Common/Env.env"), "/data/Common/Env.env");
    // The first ".." cancels x, the next two leave Tracks and data, and the fourth would climb
    // past the root.
    EXPECT_EQ(SceneFile::ResolvePath("/data/Tracks/S.scn", "", "x/../../../../"), "");
}

TEST(SceneFile, LoadReadsTheDeclaredKeysOfTheirSections)
{
    SceneFile scene;
    for (const char* key : {"ScnFile0", "EnvFile", "RenderPipeFile", "AdjFile", "BufFile", "SplFile"})
        scene.AddKey(key, "bin", 0);
    scene.AddKey("CamFile", "cam", 1);
    // EnvFile is declared a second time with another extension, and a repeated declaration must
    // still leave one usable value.
    scene.AddKey("EnvFile", "env", 0);
    const std::string folder = kData + "/Tracks/Rally01/";
    ASSERT_TRUE(scene.Load((folder + "Stage1.scn").c_str())) << scene.GetLastError();
    EXPECT_EQ(std::string(scene.GetValue("ScnFile0")), folder + "Stage1.bin");
    EXPECT_EQ(std::string(scene.GetValue("RenderPipeFile")), folder + "Stage1.rpl");
    // The mixed separators are expected: the folder keeps the slashes it was given to Load with,
    // and the value's remainder keeps its backslash.
    EXPECT_EQ(std::string(scene.GetValue("EnvFile")), kData + "/Tracks/Common\\Env.env");
    EXPECT_STREQ(scene.GetValue("AdjFile"), "") << "absolute paths lead out of the data";
    EXPECT_STREQ(scene.GetValue("BufFile"), "foo.buf");
    EXPECT_STREQ(scene.GetValue("SplFile"), "");
    EXPECT_EQ(std::string(scene.GetValue("CamFile")), folder + "Custom.cam");
    // A key that was never declared gives an empty string, not null.
    EXPECT_STREQ(scene.GetValue("Never"), "");

    // The extension is matched whatever its case.
    ASSERT_TRUE(scene.Load((folder + "Second.SCN").c_str()));
    EXPECT_EQ(std::string(scene.GetValue("EnvFile")), folder + "Other.env");
    EXPECT_STREQ(scene.GetValue("ScnFile0"), "") << "a second load replaces every value";

    EXPECT_FALSE(scene.Load((folder + "Stage1.txt").c_str()));
    EXPECT_EQ(scene.GetLastError(), "Unable to detect the type of the file from the extension \"txt\"");
    EXPECT_FALSE(scene.Load((folder + "Missing.scn").c_str()));
    EXPECT_EQ(std::string(scene.GetValue("EnvFile")), folder + "Other.env") << "a failed load keeps the values";
    EXPECT_FALSE(scene.Load(""));
    EXPECT_FALSE(scene.Load(nullptr));
}

TEST(SceneFile, TheSampleTestStageNamesItsFiles)
{
    // Cutting at the last "/libs/" gives the root that holds the sample folder. The result must
    // end in "TestStage/", as the EnvFile check drops exactly those 10 characters to reach the
    // parent folder.
    const std::string folder = kData.substr(0, kData.rfind("/libs/")) + "/sample/installation/files/Data/Tracks/TestStage/";
    SceneFile scene;
    for (const char* key : {"AdjFile", "BufFile", "ScnFile0", "EnvFile"}) scene.AddKey(key, "", 0);
    ASSERT_TRUE(scene.Load((folder + "TestStage.scn").c_str())) << scene.GetLastError();
    EXPECT_EQ(std::string(scene.GetValue("AdjFile")), folder + "TestStage.adj");
    EXPECT_EQ(std::string(scene.GetValue("BufFile")), folder + "TestStage.buf");
    EXPECT_EQ(std::string(scene.GetValue("ScnFile0")), folder + "TestStage.bin");
    // The race's world file, shared by the stages, one folder up.
    EXPECT_EQ(std::string(scene.GetValue("EnvFile")), folder.substr(0, folder.size() - 10) + "RaceEnv.xml");
}
