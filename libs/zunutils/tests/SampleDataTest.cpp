// The sample installation's font, text format and livery read as the game reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/GfxFont.h"
#include "libs/zunutils/Layer3D.h"
#include "libs/zunutils/TextFormat.h"
#include "libs/zunutils/TextureWriter.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Engine.h"

namespace {

// weakly_canonical folds the ".." steps into a plain path and accepts one that does not exist. The
// closing slash matters: callers append relative names such as "Data/Fonts/Sample.MET" directly.
const std::string kSample =
    std::filesystem::weakly_canonical(std::string(QEL_TEST_DATA) + "/../../../../sample/installation/files").string() + "/";

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the metric bytes exactly as stored. A file that cannot be opened reads as
    // an empty string, so a missing sample shows up as failed counts further on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pictures are the sample's files on disk.
struct DiskPictures : CLayer2D::TextureLoader {
    ZUN::ITexture* LoadTexture(const char* path, const char*, uint32_t, uint32_t) override
    {
        // A missing picture gives null. One that exists gives a 2 x 2 texture that takes nothing
        // from the file, so only its presence counts here, not its format or size.
        if (!std::ifstream(path).good()) return nullptr;
        ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        static_cast<ZUN::CTexture2D*>(t)->Create(2, 2, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
        return t;
    }
};

// Member initialisers run before the constructor body, so both fields hold the settings from
// before the mount and the switch to XML parsing. The destructor puts them back even when an
// ASSERT leaves the test early.
struct SampleXml {
    uint32_t options = GetXmlManager()->GetOptions();
    ZUN::IFileSystem* files = ZUN::IFileSystem::GetCurrentFileSystem();
    SampleXml()
    {
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~SampleXml()
    {
        GetXmlManager()->SetOptions(options);
        ZUN::IFileSystem::SetCurrentFileSystem(files);
    }
};

} // namespace

TEST(SampleData, TheSampleFontHasAGlyphForEveryLineAndItsSpacing)
{
    const std::string met = ReadAll(kSample + "Data/Fonts/Sample.MET");
    CGfxFont font(nullptr, "", "");
    font.ReadMetBytes(reinterpret_cast<const uint8_t*>(met.data()), met.size());
    // The codes from ' ' (32) to 'Z' (90) span 59 values, so 38 glyphs leave gaps: a code inside
    // the range need not have a glyph.
    EXPECT_EQ(font.GetGlyphCount(), 38u);
    EXPECT_EQ(font.GetLowestCode(), uint32_t(' '));
    EXPECT_EQ(font.GetHighestCode(), uint32_t('Z'));
    const std::string spc = ReadAll(kSample + "Data/Fonts/Sample.SPC");
    EXPECT_FLOAT_EQ(CGfxFont::ReadSpcBytes(reinterpret_cast<const uint8_t*>(spc.data()), spc.size()), 0.1f);
}

TEST(SampleData, TheLiveryHasAFlatAndTwoProjectedLayers)
{
    SampleXml xml;
    DiskPictures loader;
    CComposedTexture texture;
    // The texture lives on the stack. This extra reference keeps its count above zero through a
    // balanced AddRef and Release during loading.
    ZUN::ObjectRef::AddRef(&texture);
    // The pictures as the sample's build makes them from their descriptions.
    texture.LoadDescription((kSample + "Data/Sample/Livery/Livery.xml").c_str(),
                            (std::string(QEL_SAMPLE_STAGE) + "/Data/Sample/Livery/").c_str(), &loader);
    ASSERT_EQ(texture.GetLayerCount(), 3u);
    EXPECT_FALSE(texture.GetLayer(0)->IsLayer3D());
    EXPECT_EQ(texture.GetLayer(0)->m_color.ToARGB(), 0xFFFF0000u) << "the livery's first colour placeholder";
    EXPECT_TRUE(texture.GetLayer(1)->IsLayer3D());
    EXPECT_EQ(texture.GetLayer(2)->m_iBlendMode, CLayer2D::kBlendMultiply);
    EXPECT_TRUE(static_cast<CLayer3D*>(texture.GetLayer(2))->m_bTileU);
}

TEST(SampleData, TheIconTextFormatCentresHalfSizeText)
{
    SampleXml xml;
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 64;
    params.m_uiDisplayHeight = 64;
    ZUN::CEngine engine(params);
    TextureWriter writer;
    // Stops here on failure, as the getters below would otherwise report the writer's earlier
    // values.
    ASSERT_TRUE(writer.ApplyTextFormat(&engine, (kSample + "Data/Cars/GraphicConfig/Icons/TextureWriterConfig.xml").c_str()));
    EXPECT_EQ(writer.GetAlignment(), eCENTER);
    EXPECT_FLOAT_EQ(writer.GetFontDimension(), 0.5f);
    EXPECT_FLOAT_EQ(writer.GetStartY(), 0.25f);
}
