// splinetool: the track builder's tool for sampled-spline packages.
//   splinetool build SOURCE.csv OUT.buf [--closed] [--adj MAP.adj]   one spline to ".buf"
//   splinetool dump FILE.buf                                         a listing "build" takes
//                                                                    back to the same bytes
// The CSV format is described in libs/collisionlib/SampledSplineBuilder.h; with --adj each
// sample gets the map triangle under it.
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "tools/ToolMain.h"

namespace {

constexpr ToolMain::Tool kTool{"splinetool",
                               "usage: splinetool build SOURCE.csv OUT.buf [--closed] [--adj MAP.adj]\n"
                               "       splinetool dump FILE.buf\n"};

// Reads argv[2] and argv[3] without looking at argc, so both must be present on entry. The order
// of the steps matters: the map has to be loaded before the spline is built against it, and the
// target is written last, so a failure in reading, parsing or building leaves an existing output
// file as it was.
int Build(int argc, char** argv)
{
    const char* source = argv[2];
    const char* target = argv[3];
    bool closed = false;
    const char* adjPath = nullptr;
    for (int i = 4; i < argc; ++i) {
        // An option that needs a value takes the next argument and steps over it. "--adj" as the
        // last word fails the i + 1 test and so ends in the usage text, as an unknown word does.
        if (std::strcmp(argv[i], "--closed") == 0) closed = true;
        else if (std::strcmp(argv[i], "--adj") == 0 && i + 1 < argc) adjPath = argv[++i];
        else return kTool.Usage();
    }
    std::string text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    CXR_AdjMap map;
    if (adjPath) {
        std::string bytes;
        // The short circuit keeps a file that could not be read away from the map loader. The load
        // error is then what tells the two failures apart: an empty one is reported as a failed
        // read.
        if (!ToolMain::ReadFile(adjPath, bytes) || map.LoadFromMemory(bytes.data(), bytes.size()) != 0)
            return kTool.Fail("%s: %s", adjPath,
                              map.GetLoadError().empty() ? "cannot read" : map.GetLoadError().c_str());
    }
    CollisionLib::SampledSplineBuilder builder;
    ZUN::TString error;
    CXR_SampledSpline spline;
    if (!builder.ParseCsv(text, error)) return kTool.Fail("%s: %s", source, error.c_str());
    // Either the option or the text can close the spline, and neither can open what the other
    // closed. IsClosedByText has to follow ParseCsv, since the answer comes from the parsed text.
    closed = closed || builder.IsClosedByText();
    if (!builder.Build(spline, closed, adjPath ? &map : nullptr, error))
        return kTool.Fail("%s: %s", source, error.c_str());
    const CXR_SampledSpline* splines[] = {&spline};
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_SampledSpline::WritePackage(splines, 1, nullptr, bytes);
    if (!ToolMain::WriteFile(target, bytes.Data(), bytes.Count())) return kTool.Fail("cannot write %s", target);
    int placed = 0;
    // Adds one for a sample whose triangle index is zero or above. Triangle 0 is therefore a hit,
    // and a negative index means no triangle.
    for (int i = 0; i < spline.GetSampleCount(); ++i) placed += spline.GetSample(i).m_iTriangle >= 0;
    std::printf("%s: %d samples, length %g, %d on the map\n", target, spline.GetSampleCount(), spline.GetLength(),
                placed);
    return 0;
}

// A float as the shortest text that reads back to the same bits.
std::string Exact(float value)
{
    // Nine significant digits are enough to tell any two floats apart, so 0.1f is written as
    // 0.100000001 and reads back unchanged. The longest finite result, with sign, point and
    // exponent, is about 15 characters and fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

int Dump(const char* path)
{
    std::string bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    // Room for more than the one spline a listing can describe, so that a package of several still
    // loads and can be refused with its count.
    constexpr int kSlots = 16;
    CXR_SampledSpline splines[kSlots];
    SampledSplineLinkList links;
    ZUN::TString error;
    const int count = CXR_SampledSpline::LoadPackageFromMemory(bytes.data(), bytes.size(), splines, kSlots, &links, &error);
    if (count < 0) return kTool.Fail("%s: %s", path, error.c_str());
    // "build" makes a package of one spline; a package of several, or with links between its
    // splines, has no listing it could build.
    if (count != 1 || links.begin() != links.end())
        return kTool.Fail("%s: %d splines%s; a listing is of a package of one spline without links", path, count,
                          links.begin() != links.end() ? " with links" : "");
    const CXR_SampledSpline& spline = splines[0];
    std::string out = "# " + std::to_string(spline.GetSampleCount()) + " samples\n";
    out += "x,y,z,left,right,sector,to_end,bend,triangle,flags\n";
    out += "length " + Exact(spline.GetLength()) + "\n";
    // This line is how closedness survives the round trip: the rebuild below takes it from
    // IsClosedByText, with no option to help.
    if (spline.IsClosed()) out += "closed\n";
    for (int i = 0; i < spline.GetSampleCount(); ++i) {
        const CXR_SplineInfo& p = spline.GetSample(i);
        // std::to_string turns the small integer fields into digits; appending them to the string
        // directly would add a raw character instead.
        out += Exact(p.m_vPosition.x) + "," + Exact(p.m_vPosition.y) + "," + Exact(p.m_vPosition.z) + "," +
               Exact(p.m_fLeftWidth) + "," + Exact(p.m_fRightWidth) + "," + std::to_string(p.m_ucSector) + "," +
               Exact(p.m_fDistanceToEnd) + "," + Exact(p.m_fBend) + "," + std::to_string(p.m_iTriangle) + "," +
               std::to_string(p.m_ucFlags) + "\n";
    }

    // The listing is printed only when it builds this very file.
    CollisionLib::SampledSplineBuilder again;
    // Rebuilt without a map, so the triangle numbers have to come from the listing's own column.
    // It goes into a fresh spline so that nothing of the loaded one can hide a value the listing
    // lost.
    CXR_SampledSpline rebuilt;
    if (!again.ParseCsv(out, error) || !again.Build(rebuilt, again.IsClosedByText(), nullptr, error))
        return kTool.Fail("%s: its listing cannot be built again: %s", path, error.c_str());
    const CXR_SampledSpline* package[] = {&rebuilt};
    ZUN::CGrowableArray<uint8_t> image;
    CXR_SampledSpline::WritePackage(package, 1, nullptr, image);
    // Comparing as strings with an explicit length checks the size too and does not stop at zero
    // bytes, so extra bytes at the end of the file also count as a difference.
    if (std::string(reinterpret_cast<const char*>(image.Data()), image.Count()) != bytes)
        return kTool.Fail("%s: laid out otherwise than this tool builds a package; its listing would not build the "
                          "same bytes",
                          path);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return ToolMain::Run(kTool, argc, argv, Build, Dump); }
