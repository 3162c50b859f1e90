// fonttool: bakes a bitmap font for the UI from a TrueType face.
//
//   fonttool build FONT.txt OUTDIR
//
// FONT.txt holds lines "key value":
//   name PlixDefaultFont     the font's file base (spaces become '_')
//   face DejaVuSans.ttf      a face file, by path or in the system's face folder
//   size 20                  pixels per em
//   codes 32-126 247         codes and ranges to bake (247 is the colour-marker glyph)
//   spacing 0.05             the ".spc" value: extra advance per unit of glyph height
//   width 256                the page's width in texels (its height follows the glyphs)
// OUTDIR (made when missing) receives NAME.dds (32-bit page: white, coverage in alpha), NAME.met, NAME.spc and
// NAME.bin (the texture archive whose one texture is named NAME, holding the page's pixels).
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "libs/plixplayer/Font.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/fontraster/GlyphRasterizer.h"
#include "platform/render/Archive.h"
#include "tools/ToolMain.h"

namespace {

const ToolMain::Tool kTool{"fonttool", "usage: fonttool build FONT.txt OUTDIR\n"};

struct FontSpec {
    std::string name, face = "DejaVuSans.ttf";
    uint32_t size = 20, width = 256;
    float spacing = 0;
    std::vector<uint32_t> codes;
};

bool ParseSpec(const std::string& text, FontSpec& spec, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "name") {
            std::getline(in >> std::ws, spec.name);
        } else if (key == "face") {
            std::getline(in >> std::ws, spec.face);
        } else if (key == "size") {
            in >> spec.size;
        } else if (key == "width") {
            in >> spec.width;
        } else if (key == "spacing") {
            in >> spec.spacing;
        } else if (key == "codes") {
            std::string item;
            while (in >> item) {
                unsigned a = 0, b = 0;
                if (std::sscanf(item.c_str(), "%u-%u", &a, &b) == 2 && a <= b && b <= 0xFFFF) {
                    for (unsigned c = a; c <= b; ++c) spec.codes.push_back(c);
                } else if (std::sscanf(item.c_str(), "%u", &a) == 1 && a <= 0xFFFF) {
                    spec.codes.push_back(a);
                } else {
                    error = "line " + std::to_string(number) + ": \"" + item + "\" is not a code or a range";
                    return false;
                }
            }
            continue;
        } else {
            error = "line " + std::to_string(number) + ": unknown key \"" + key + "\"";
            return false;
        }
        if (in.fail()) {
            error = "line " + std::to_string(number) + ": the value of \"" + key + "\" cannot be read";
            return false;
        }
    }
    if (spec.name.empty() || spec.codes.empty()) {
        error = "a font needs a name and codes";
        return false;
    }
    if (spec.width < 16 || spec.width > 4096) {
        error = "width " + std::to_string(spec.width) + " is not 16 to 4096";
        return false;
    }
    return true;
}

int Build(int argc, char** argv)
{
    if (argc != 4) return kTool.Usage();
    std::string text, error;
    if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("%s: cannot be read", argv[2]);
    FontSpec spec;
    if (!ParseSpec(text, spec, error)) return kTool.Fail("%s: %s", argv[2], error.c_str());
    Platform::GlyphRasterizer raster;
    if (!raster.Open(spec.face, spec.size, &error)) return kTool.Fail("%s", error.c_str());

    // Every glyph gets a cell of its advance by the line height; cells fill rows of the page.
    const int32_t lineHeight = raster.GetAscender() + raster.GetDescender();
    struct Cell {
        uint32_t code;
        Platform::GlyphImage image;
        uint32_t x, y, w;
    };
    std::vector<Cell> cells;
    uint32_t x = 0, y = 0;
    for (uint32_t code : spec.codes) {
        if (!raster.HasGlyph(code) && code != 32) continue;
        Cell c{code, {}, 0, 0, 0};
        if (!raster.Render(code, c.image)) continue;
        c.w = uint32_t(std::max<int32_t>({c.image.advance, int32_t(c.image.width) + std::max(0, c.image.left), 1}));
        if (c.w + 1 > spec.width) return kTool.Fail("glyph %u is wider than the page", code);
        if (x + c.w + 1 > spec.width) {
            x = 0;
            y += uint32_t(lineHeight) + 1;
        }
        c.x = x;
        c.y = y;
        x += c.w + 1;
        cells.push_back(std::move(c));
    }
    uint32_t height = 16;
    while (height < y + uint32_t(lineHeight) + 1) height *= 2;
    if (height > 4096) return kTool.Fail("the glyphs need a page taller than 4096");

    std::vector<uint8_t> pixels(size_t(spec.width) * height * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    std::string met;
    for (const Cell& c : cells) {
        const int32_t ox = int32_t(c.x) + std::max(0, c.image.left), oy = int32_t(c.y) + raster.GetAscender() - c.image.top;
        for (uint32_t row = 0; row < c.image.height; ++row)
            for (uint32_t col = 0; col < c.image.width; ++col) {
                const int32_t px = ox + int32_t(col), py = oy + int32_t(row);
                if (px < 0 || py < 0 || px >= int32_t(spec.width) || py >= int32_t(height)) continue;
                pixels[(size_t(py) * spec.width + size_t(px)) * 4 + 3] = c.image.coverage[size_t(row) * c.image.width + col];
            }
        char line[96];
        std::snprintf(line, sizeof line, "%u %u %u %u %u # %u\r\n", c.code, c.x, c.y, c.x + c.w,
                      c.y + uint32_t(lineHeight), c.code);
        met += line;
    }

    const std::string base = CXR_ZFont::FileBase(spec.name.c_str());
    const std::string out = std::string(argv[3]) + "/" + base;
    std::vector<uint8_t> dds = DdsHeader::Make(spec.width, height);
    dds.insert(dds.end(), pixels.begin(), pixels.end());
    char spc[64];
    std::snprintf(spc, sizeof spc, "spacing of %s\r\n%g\r\n", base.c_str(), double(spec.spacing));
    ZUN::Archive::Contents archive;
    archive.kind = ZUN::Archive::kKindTextures;
    // The archive carries the page itself, so that the font draws without its ".dds" file.
    archive.textures.push_back({base, spec.width, height, 1, 21, {pixels}});
    const std::vector<uint8_t> bin = ZUN::Archive::Write(archive);
    // The output folder is made, like the other tools' folders, once the font is baked.
    ToolMain::Output output;
    if (!output.MakeFolder(argv[3])) return kTool.Fail("%s: the folder cannot be made", argv[3]);
    if (!output.Write(out + ".dds", dds.data(), dds.size()) || !output.Write(out + ".met", met.data(), met.size()) ||
        !output.Write(out + ".spc", spc, std::strlen(spc)) || !output.Write(out + ".bin", bin.data(), bin.size()))
        return kTool.Fail("%s: the font's files cannot be written", out.c_str());
    output.Keep();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
    return kTool.Usage();
}
