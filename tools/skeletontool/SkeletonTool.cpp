// skeletontool: a car's deformable skeleton from a text list, and back.
//
//   skeletontool build SOURCE.csv OUT.bin
//   skeletontool dump FILE.bin
//
// The list has one record per line, values separated by commas; blank lines and lines
// starting with '#' are skipped:
//   point, x, y, z, mass, maxDisplacement   a point in point order (its index counts from 0)
//   link, a, b                              a link between two points, by index
// Positions are in the car model's frame, in metres. The dump prints a file as such a list.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/race/animators/DeformableSkeletonFile.h"
#include "tools/ToolMain.h"

namespace {

using PhysicsAnimators::DeformableSkeletonFile;

const ToolMain::Tool kTool{"skeletontool",
                           "usage: skeletontool build SOURCE.csv OUT.bin\n"
                           "       skeletontool dump FILE.bin\n"};

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        out.push_back(Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

bool ToFloat(const std::string& text, float& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

bool ToIndex(const std::string& text, uint32_t& out)
{
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v > 0xFFFFFFFFul) return false;
    out = uint32_t(v);
    return true;
}

// The text list as a skeleton; false, with the line and the fault, for a list that does not
// describe one.
bool ParseList(const std::string& text, const char* source, DeformableSkeletonFile& file)
{
    size_t lineNo = 0, start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "point") {
            DeformableSkeletonFile::Point p;
            if (f.size() != 6 || !ToFloat(f[1], p.x) || !ToFloat(f[2], p.y) || !ToFloat(f[3], p.z) ||
                !ToFloat(f[4], p.mass) || !ToFloat(f[5], p.maxDisplacement))
                return kTool.Fail("%s:%zu: a point is \"point, x, y, z, mass, maxDisplacement\" with finite numbers",
                                  source, lineNo) == 0;
            if (p.mass < 0.0f || p.maxDisplacement < 0.0f)
                return kTool.Fail("%s:%zu: a point's mass and maximum displacement are not below 0", source, lineNo) == 0;
            if (file.points.size() >= DeformableSkeletonFile::kMaxPoints)
                return kTool.Fail("%s:%zu: a skeleton has at most 64 points", source, lineNo) == 0;
            file.points.push_back(p);
        } else if (f[0] == "link") {
            DeformableSkeletonFile::Link l;
            if (f.size() != 3 || !ToIndex(f[1], l.a) || !ToIndex(f[2], l.b))
                return kTool.Fail("%s:%zu: a link is \"link, a, b\" with two point indices", source, lineNo) == 0;
            file.links.push_back(l);
        } else {
            return kTool.Fail("%s:%zu: \"%s\" is neither \"point\" nor \"link\"", source, lineNo, f[0].c_str()) == 0;
        }
    }
    for (size_t i = 0; i < file.links.size(); ++i)
        if (file.links[i].a >= file.points.size() || file.links[i].b >= file.points.size())
            return kTool.Fail("%s: link %zu names a point the list does not have (%zu points)", source, i,
                              file.points.size()) == 0;
    return true;
}

int Build(int argc, char** argv)
{
    if (argc != 4) return kTool.Usage();
    std::string text;
    if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("%s: cannot be read", argv[2]);
    DeformableSkeletonFile file;
    if (!ParseList(text, argv[2], file)) return 1;
    const std::vector<uint8_t> bytes = file.Serialize();
    // What the game will take: the same checks as its loader.
    DeformableSkeletonFile check;
    std::string error;
    if (!check.Parse(bytes.data(), bytes.size(), error)) return kTool.Fail("%s: %s", argv[2], error.c_str());
    if (!ToolMain::WriteFile(argv[3], bytes.data(), bytes.size())) return kTool.Fail("%s: cannot be written", argv[3]);
    return 0;
}

int Dump(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("%s: cannot be read", path);
    DeformableSkeletonFile file;
    std::string error;
    if (!file.Parse(bytes.data(), bytes.size(), error)) return kTool.Fail("%s: %s", path, error.c_str());
    std::printf("# %zu points, %zu links\n", file.points.size(), file.links.size());
    for (const auto& p : file.points)
        std::printf("point, %.9g, %.9g, %.9g, %.9g, %.9g\n", double(p.x), double(p.y), double(p.z), double(p.mass),
                    double(p.maxDisplacement));
    for (const auto& l : file.links) std::printf("link, %u, %u\n", l.a, l.b);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return ToolMain::Run(kTool, argc, argv, Build, Dump); }
