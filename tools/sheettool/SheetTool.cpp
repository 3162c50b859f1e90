// sheettool: packs sprites into the numbered sheets of a UI texture set.
//
//   sheettool build SHEET.txt OUT.lib
//
// SHEET.txt holds lines:
//   sheet 256 256                 the size of every sheet, in texels
//   sprite NAME W H [COLOUR] [rotated] [skinned]
//                                 a rectangle of W x H texels filled with COLOUR (0xAARRGGBB,
//                                 white by default); "rotated" stores it a quarter turn round;
//                                 "picture=FILE.tex.txt" takes its texels from a picture
//                                 description beside the sheet (see texturetool), W x H big
// Sprites are placed in rows, in the file's order, a new sheet starting when one is full.
// OUT.lib is the description; the sheets are OUT\OUT00.dds, OUT\OUT01.dds ... beside it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "libs/zunutils/DdsHeader.h"
#include "tools/ToolMain.h"
#include "tools/texturetool/TextureSource.h"
#include "ui/render/SpriteSheet.h"

namespace {

const ToolMain::Tool kTool{"sheettool", "usage: sheettool build SHEET.txt OUT.lib\n"};

struct Sprite {
    std::string name;
    uint32_t w = 0, h = 0, colour = 0xFFFFFFFFu;
    bool rotated = false, skinned = false;
    uint32_t sheet = 0, x = 0, y = 0;
    std::vector<uint8_t> picture; // red, green, blue, alpha a texel; empty: the colour
};

int Build(int argc, char** argv)
{
    if (argc != 4) return kTool.Usage();
    // The sheets go in a folder named after the description beside it: a description without
    // an extension would be that folder's own name.
    const std::filesystem::path out(argv[3]);
    if (!out.has_extension() || !out.has_stem())
        return kTool.Fail("%s: the description needs an extension (NAME.lib): its sheets go in a folder NAME beside it",
                          argv[3]);
    std::string text;
    if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("%s: cannot be read", argv[2]);
    uint32_t sheetW = 256, sheetH = 256;
    std::vector<Sprite> sprites;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        if (key == "sheet") {
            if (!(in >> sheetW >> sheetH) || sheetW < 1 || sheetH < 1 || sheetW > 4096 || sheetH > 4096)
                return kTool.Fail("%s: line %d: a sheet is 1 to 4096 texels each way", argv[2], number);
        } else if (key == "sprite") {
            Sprite s;
            if (!(in >> s.name >> s.w >> s.h) || s.w < 1 || s.h < 1 || s.name.size() > 255)
                return kTool.Fail("%s: line %d: \"sprite NAME W H\" expected", argv[2], number);
            std::string option;
            while (in >> option) {
                if (option == "rotated")
                    s.rotated = true;
                else if (option == "skinned")
                    s.skinned = true;
                else if (option.rfind("picture=", 0) == 0) {
                    const std::string file =
                        (std::filesystem::path(argv[2]).parent_path() / option.substr(8)).string();
                    std::string description, error;
                    TextureSource source;
                    if (!ToolMain::ReadFile(file.c_str(), description))
                        return kTool.Fail("%s: line %d: %s cannot be read", argv[2], number, file.c_str());
                    if (!source.Parse(description, &error))
                        return kTool.Fail("%s: line %d: %s: %s", argv[2], number, file.c_str(), error.c_str());
                    if (source.GetWidth() != s.w || source.GetHeight() != s.h)
                        return kTool.Fail("%s: line %d: %s is %u x %u, the sprite %u x %u", argv[2], number,
                                          file.c_str(), source.GetWidth(), source.GetHeight(), s.w, s.h);
                    s.picture = source.Paint().rgba;
                }
                else if (std::sscanf(option.c_str(), "0x%x", &s.colour) != 1)
                    return kTool.Fail("%s: line %d: unknown option \"%s\"", argv[2], number, option.c_str());
            }
            if (s.rotated && !s.picture.empty())
                return kTool.Fail("%s: line %d: a sprite with a picture is not rotated", argv[2], number);
            sprites.push_back(s);
        } else {
            return kTool.Fail("%s: line %d: unknown key \"%s\"", argv[2], number, key.c_str());
        }
    }
    if (sprites.empty()) return kTool.Fail("%s: no sprites", argv[2]);

    // Rows: a sprite goes right of the last one, else on a new row, else on a new sheet.
    uint32_t sheet = 0, x = 0, y = 0, rowHeight = 0;
    for (Sprite& s : sprites) {
        const uint32_t w = s.rotated ? s.h : s.w, h = s.rotated ? s.w : s.h;
        if (w > sheetW || h > sheetH) return kTool.Fail("sprite %s does not fit a sheet", s.name.c_str());
        if (x + w > sheetW) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + h > sheetH) {
            ++sheet;
            x = y = rowHeight = 0;
        }
        s.sheet = sheet;
        s.x = x;
        s.y = y;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    const uint32_t sheets = sheet + 1;
    if (sheets > uint32_t(UI::SpriteSheet::kMaxTextures)) return kTool.Fail("more than 100 sheets");

    std::string lib = "TXT1\r\nNumTex\r\n" + std::to_string(sheets) + "\r\nNumSpr\r\n" + std::to_string(sprites.size()) +
                      "\r\n";
    for (const Sprite& s : sprites) {
        const uint32_t w = s.rotated ? s.h : s.w, h = s.rotated ? s.w : s.h;
        lib += "szSprite " + s.name + "\r\niTexNr " + std::to_string(s.sheet) + "\r\naiX " + std::to_string(s.x) + " " +
               std::to_string(s.x + w) + "\r\naiY " + std::to_string(s.y) + " " + std::to_string(s.y + h) +
               "\r\nbRot " + (s.rotated ? "1" : "0") + "\r\nbSkinned " + (s.skinned ? "1" : "0") + "\r\nEndStruct\r\n";
    }
    const std::string stem = out.stem().string();
    const std::filesystem::path folder = out.parent_path() / stem;
    ToolMain::Output output;
    if (!output.MakeFolder(folder)) return kTool.Fail("%s: the folder cannot be made", folder.string().c_str());
    if (!output.Write(out, lib.data(), lib.size())) return kTool.Fail("%s: cannot be written", argv[3]);
    for (uint32_t t = 0; t < sheets; ++t) {
        std::vector<uint8_t> dds = DdsHeader::Make(sheetW, sheetH);
        const size_t head = dds.size();
        dds.resize(head + size_t(sheetW) * sheetH * 4, 0);
        for (const Sprite& s : sprites) {
            if (s.sheet != t) continue;
            const uint32_t w = s.rotated ? s.h : s.w, h = s.rotated ? s.w : s.h;
            for (uint32_t yy = s.y; yy < s.y + h; ++yy)
                for (uint32_t xx = s.x; xx < s.x + w; ++xx) {
                    uint8_t* p = &dds[head + (size_t(yy) * sheetW + xx) * 4];
                    if (!s.picture.empty()) {
                        // The page is blue first.
                        const uint8_t* q = &s.picture[(size_t(yy - s.y) * s.w + (xx - s.x)) * 4];
                        p[0] = q[2];
                        p[1] = q[1];
                        p[2] = q[0];
                        p[3] = q[3];
                        continue;
                    }
                    p[0] = uint8_t(s.colour);
                    p[1] = uint8_t(s.colour >> 8);
                    p[2] = uint8_t(s.colour >> 16);
                    p[3] = uint8_t(s.colour >> 24);
                }
        }
        char name[32];
        std::snprintf(name, sizeof name, "%02u.dds", t);
        const std::string file = (folder / (stem + name)).string();
        if (!output.Write(file, dds.data(), dds.size())) return kTool.Fail("%s: cannot be written", file.c_str());
    }
    output.Keep();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
    return kTool.Usage();
}
