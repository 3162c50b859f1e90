// Fonts for text tests: made in memory (a page texture and ".met" lines), or written as the
// three font files under a data root of the test's own.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/Font.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Archive.h"
#include "platform/render/Texture.h"

namespace TextTest {

// Makes the test's temporary folder the data root while it lives.
struct DataRoot {
    std::string folder;
    explicit DataRoot(const char* sub = "data")
    {
        folder = QelTest::TempFolder() + sub + "/";
        // Each test starts from an empty folder: files an earlier test wrote under the same
        // name (a default font) would be found.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ZUN::SetInstallRoot(folder.c_str());
    }
    ~DataRoot() { ZUN::SetInstallRoot("/"); }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path p = folder + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
};

// A font's three files: a texture archive holding the page texture named after the file
// base, the glyph lines and the spacing.
inline void WriteFont(const DataRoot& root, const std::string& base, const std::string& met, const std::string& spc,
                      uint32_t width = 256, uint32_t height = 256, const std::string& pageName = "")
{
    ZUN::Archive::Contents c;
    c.kind = ZUN::Archive::kKindTextures;
    c.textures.push_back({pageName.empty() ? base : pageName, width, height, 1, 21});
    root.Write("Menu/Font/" + base + ".bin", ZUN::Archive::Write(c));
    root.Write("Menu/Font/" + base + ".met", met);
    root.Write("Menu/Font/" + base + ".spc", spc);
}

// A monospaced font in memory: every code of `codes` is a w x h glyph, spacing 0.
inline CXR_ZFont* MemoryFont(const std::u16string& codes, int w, int h, float spacing = 0.0f,
                             const char* name = "MemoryFont", CXR_ZFontMng* manager = nullptr)
{
    auto* font = new CXR_ZFont(name, manager);
    auto* page = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    page->Create(256, 256, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
    font->SetPage(page);
    ZUN::ObjectRef::Release(page);
    std::string met;
    int x = 0;
    for (char16_t c : codes) {
        met += std::to_string(int(c)) + " " + std::to_string(x) + " 0 " + std::to_string(x + w) + " " +
               std::to_string(h) + " #\r\n";
        x += w;
    }
    font->ReadMetrics(reinterpret_cast<const uint8_t*>(met.data()), met.size());
    font->SetSpacing(spacing);
    font->IncreaseReference();
    return font;
}

} // namespace TextTest
