// The graphic resource manager's three text writers set up from the "TextureWriter" type's
// fonts and layouts: with all three fonts the crew's texts are written from then on; a
// font that cannot be read leaves nothing registered and no text written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/VehicleCustomization.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

ZUN::SEngineParams Display()
{
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    return params;
}

class TextWritersSetUp : public ::testing::Test {
protected:
    // Types.xml must be on disk and the install root set before Initialize reads the table by its
    // relative name. Fonts are not written here: each test writes the ones it wants present, and
    // leaving one out is how it makes the set-up fail.
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        const std::string n = std::to_string(++s_count);
        m_root = QelTest::TempFolder() + "text-writers-" + n + "/";
        std::filesystem::create_directories(m_root + "Fonts");
        // The font registry is the process's: every test reads fonts of its own names.
        m_names[0] = "CrewFont" + n;
        m_names[1] = "NumberFont" + n;
        m_names[2] = "PlateFont" + n;
        // Three fonts but two layouts: the plate writer has no layout entry, and the number
        // writer's Missing.xml is not written by the fixture. No path contains [Set], so the
        // parameter gives different ids over the same files.
        Write("Types.xml", "<Resources><Resource Type=\"TextureWriter\" Params=\"Set\">"
                           "<File Label=\"NameFontFile\" Path=\"Fonts\\" + m_names[0] + ".fnt\"/>"
                           "<File Label=\"NameWriterConfig\" Path=\"Fonts\\NameLayout.xml\"/>"
                           "<File Label=\"NumberFontFile\" Path=\"Fonts\\" + m_names[1] + ".fnt\"/>"
                           "<File Label=\"NumberWriterConfig\" Path=\"Fonts\\Missing.xml\"/>"
                           "<File Label=\"LicensePlateFontFile\" Path=\"Fonts\\" + m_names[2] + ".fnt\"/>"
                           "</Resource></Resources>");
        Write("Fonts/NameLayout.xml", "<TextFormat m_bMirrorHorizontally=\"true\" m_fFontDimension=\"0.5\" "
                                      "m_oStartPoint_horiz=\"0.25\" m_oStartPoint_vert=\"0.125\" "
                                      "m_iTextAlignment=\"eLEFT\"/>");
        ZUN::SetInstallRoot(m_root.c_str());
        graphics.GetResourcesManager().Initialize(nullptr, 16);
        graphics.Initialize("Types.xml", &engine);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        // Fonts outlive this test's engine in the registry: they are built without a device.
        GfxFontRegistry::GetInstance().SetRenderDevice(nullptr);
    }
    // Destroys the textures while the engine member is still alive, then puts back the
    // process-wide options and install root.
    void TearDown() override
    {
        graphics.DestroyTextureSequence();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }
    // A font of the three-glyph picture under Fonts/ of the installation.
    void WriteFont(int which)
    {
        // The font is built elsewhere first, then its three files are copied into the
        // installation. Overwriting is needed because a test may write the same font again, as the
        // loop over missing fonts does.
        const std::string from = fonttest::WriteFont(m_names[which], 256, 256, fonttest::kThreeGlyphs, "s\n0\n");
        for (const char* ext : {".BIN", ".MET", ".SPC"})
            std::filesystem::copy_file(from + m_names[which] + ext, m_root + "Fonts/" + m_names[which] + ext,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    static ResourceParams Request(const char* set)
    {
        ResourceParams r;
        r.AddParam(CObjectId("Set"), set);
        return r;
    }
    // The same set name gives the same id and so the same resource; another name gives a fresh
    // attempt.
    Resource* SetUpWriters(const char* set)
    {
        const ResourceParams request = Request(set);
        return graphics.InitTextureWriter(graphics.MakeResourceId(CObjectId("TextureWriter"), &request, 0), request);
    }
    // Text is observed through this counter, compared before and after a call, and not through the
    // pixels.
    uint32_t Writes(int which) const { return graphics.GetNameTexture(which)->GetWriteCount(); }

    ZUN::CEngine engine{Display()}; // outlives the manager's sequence
    QEL_GraphicResourceManager graphics;
    // Crew name, number and plate font, in the order in which the set-up reads them.
    std::string m_names[3];
    std::string m_root;

private:
    static inline int s_count = 0;
    uint32_t m_options = 0;
};

} // namespace

TEST_F(TextWritersSetUp, WithTheirFontsTheWritersTakeTheirLayoutsAndTheCrewsTextsAreWritten)
{
    for (int i = 0; i < 3; ++i) WriteFont(i);
    CrewLiveryInfo info;
    info.m_szDriverName.Assign(std::u16string_view(u"AB"));
    info.m_szLicensePlate.Assign(std::u16string_view(u"CA"));
    info.m_iNumber = 7;
    const uint32_t before = Writes(QEL_GraphicResourceManager::kDriverNameTexture);
    graphics.WriteCrewNames(info);
    EXPECT_EQ(Writes(QEL_GraphicResourceManager::kDriverNameTexture), before) << "no writer before the set-up";

    Resource* writers = SetUpWriters("Race");
    ASSERT_NE(writers, nullptr) << graphics.GetLastBuildError();
    EXPECT_TRUE(graphics.AreTextWritersReady());
    EXPECT_EQ(SetUpWriters("Race"), writers) << "set up once per id";
    GfxFontRegistry& fonts = GfxFontRegistry::GetInstance();
    // Pairs each index of m_names with the writer that takes that font: entry 0 is CrewFont and
    // the crew name writer.
    const int order[3] = {QEL_GraphicResourceManager::kCrewNameWriter, QEL_GraphicResourceManager::kNumberWriter,
                          QEL_GraphicResourceManager::kPlateWriter};
    for (int i = 0; i < 3; ++i) {
        TextureWriter& writer = graphics.GetOwnTextWriter(order[i]);
        // Without this check two null pointers would compare equal on the next line.
        ASSERT_NE(fonts.Find(m_names[i].c_str()), nullptr) << m_names[i];
        EXPECT_EQ(writer.GetFont(), fonts.Find(m_names[i].c_str())) << i;
        EXPECT_EQ(writer.GetColor().ToARGB(), 0xFFFFFFFFu) << i;
    }
    const TextureWriter& names = graphics.GetOwnTextWriter(QEL_GraphicResourceManager::kCrewNameWriter);
    EXPECT_TRUE(names.IsMirroredHorizontally());
    EXPECT_FLOAT_EQ(names.GetStartX(), 0.25f);
    EXPECT_FLOAT_EQ(names.GetStartY(), 0.125f);
    // The value that eLEFT in the layout file stands for.
    EXPECT_EQ(names.GetAlignment(), 0);
    EXPECT_FLOAT_EQ(names.GetFontDimension(), 0.5f);
    const TextureWriter& number = graphics.GetOwnTextWriter(QEL_GraphicResourceManager::kNumberWriter);
    // A missing layout does not stop the set-up, unlike a missing font: the writers are ready
    // although Missing.xml does not exist, and this one has alignment 2 and dimension 1.
    EXPECT_FALSE(number.IsMirroredHorizontally()) << "an unreadable layout keeps the defaults";
    EXPECT_EQ(number.GetAlignment(), 2);
    EXPECT_FLOAT_EQ(number.GetFontDimension(), 1.0f);

    // Read afresh after the set-up; the checks below ask for more writes, not for an exact number.
    const uint32_t driver = Writes(QEL_GraphicResourceManager::kDriverNameTexture);
    const uint32_t plate = Writes(QEL_GraphicResourceManager::kLicensePlateTexture);
    const uint32_t carNumber = Writes(QEL_GraphicResourceManager::kCarNumberTexture);
    graphics.WriteCrewNames(info);
    graphics.WriteCarNumberAndPlate(info);
    EXPECT_GT(Writes(QEL_GraphicResourceManager::kDriverNameTexture), driver);
    EXPECT_GT(Writes(QEL_GraphicResourceManager::kLicensePlateTexture), plate);
    EXPECT_GT(Writes(QEL_GraphicResourceManager::kCarNumberTexture), carNumber);
}

// The order of the cases matters: case 0 stops before a font is read, case 1 after font 0, case 2
// after fonts 0 and 1. The missing font is thus one that the process-wide registry has not read
// yet and cannot supply.
TEST_F(TextWritersSetUp, AFontThatCannotBeReadLeavesNothingRegisteredAndNoTextWritten)
{
    const struct {
        int missing;
        const char* label;
    } cases[] = {{0, "NameFontFile"}, {1, "NumberFontFile"}, {2, "LicensePlateFontFile"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The fonts before the missing one are read; the set-up stops at the missing one.
        for (int i = 0; i < 3; ++i)
            if (i != c.missing) WriteFont(i);
        // Case 0 puts fonts 1 and 2 on disk, and cases 1 and 2 must take them away again. Removing
        // a file that is not there, as in case 0, is no error.
        for (const char* ext : {".BIN", ".MET", ".SPC"})
            std::filesystem::remove(m_root + "Fonts/" + m_names[c.missing] + ext);
        // The label doubles as the Set value, which gives each case an id of its own.
        const ResourceParams request = Request(c.label);
        const CObjectId id = graphics.MakeResourceId(CObjectId("TextureWriter"), &request, 0);
        EXPECT_EQ(graphics.InitTextureWriter(id, request), nullptr);
        EXPECT_FALSE(graphics.IsPending(id)) << "the id is free for a later set-up";
        EXPECT_EQ(graphics.FindResource({id, -1}), nullptr);
        EXPECT_NE(graphics.GetLastBuildError().find(c.label), std::string::npos) << graphics.GetLastBuildError();
        EXPECT_FALSE(graphics.AreTextWritersReady());
    }
    // In cases 1 and 2 the name writer did get its font, yet the crew's names must stay unwritten:
    // one missing font holds back all three writers.
    CrewLiveryInfo info;
    info.m_szDriverName.Assign(std::u16string_view(u"AB"));
    const uint32_t driver = Writes(QEL_GraphicResourceManager::kDriverNameTexture);
    graphics.WriteCrewNames(info);
    EXPECT_EQ(Writes(QEL_GraphicResourceManager::kDriverNameTexture), driver);
}

// Shows how far a failed set-up gets. The order is name, number, plate, and the writer finished
// before the failure keeps its font and colour; nothing is rolled back.
TEST_F(TextWritersSetUp, AMissingNumberFontStopsAfterTheNameWriterAndLeavesThePlateWriterAlone)
{
    WriteFont(0);
    WriteFont(2);
    EXPECT_EQ(SetUpWriters("NoNumber"), nullptr);
    GfxFontRegistry& fonts = GfxFontRegistry::GetInstance();
    const TextureWriter& names = graphics.GetOwnTextWriter(QEL_GraphicResourceManager::kCrewNameWriter);
    ASSERT_NE(fonts.Find(m_names[0].c_str()), nullptr);
    EXPECT_EQ(names.GetFont(), fonts.Find(m_names[0].c_str())) << "the name writer was set up before";
    EXPECT_EQ(names.GetColor().ToARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(graphics.GetOwnTextWriter(QEL_GraphicResourceManager::kNumberWriter).GetFont(), nullptr);
    EXPECT_EQ(graphics.GetOwnTextWriter(QEL_GraphicResourceManager::kPlateWriter).GetFont(), nullptr)
        << "the plate writer is not reached";
    // The plate font's files were written above, so null here means that the set-up did not read
    // them.
    EXPECT_EQ(fonts.Find(m_names[2].c_str()), nullptr) << "nor its font read";
    EXPECT_FALSE(graphics.AreTextWritersReady());
}
