// Bitmap fonts written for a test into its temporary folder: the texture archive with one
// texture named after the file, the metric file and the spacing file.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "platform/render/Archive.h"

namespace fonttest {

inline void WriteText(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Writes <temp>/<fileBase>.BIN (a texture of width x height named fileBase), .MET and,
// unless `spacing` is null, .SPC; an empty `met` writes no metric file. The folder, '/' ended.
inline std::string WriteFont(const std::string& fileBase, uint32_t width, uint32_t height, const std::string& met,
                             const char* spacing)
{
    const std::string folder = QelTest::TempFolder();
    ZUN::Archive::Contents c;
    c.kind = ZUN::Archive::kKindTextures;
    c.textures.push_back({fileBase, width, height, 1, 21});
    const std::vector<uint8_t> bin = ZUN::Archive::Write(c);
    WriteText(folder + fileBase + ".BIN", std::string(bin.begin(), bin.end()));
    if (!met.empty()) WriteText(folder + fileBase + ".MET", met);
    if (spacing) WriteText(folder + fileBase + ".SPC", spacing);
    return folder;
}

// Glyphs 'A' and 'B' of 32 x 64 texels side by side, 'C' of 16 x 32 below them.
inline const char* kThreeGlyphs = "65 0 0 32 64 # A\r\n66 32 0 64 64 # B\r\n67 0 64 16 96 # C\r\n";

} // namespace fonttest
