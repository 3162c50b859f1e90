// splinetool: the track builder's tool for sampled-spline packages.
//   splinetool build SOURCE.csv OUT.buf [--closed] [--adj MAP.adj]   one spline to ".buf"
//   splinetool dump FILE.buf                                         splines, samples, links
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

int Build(int argc, char** argv)
{
    const char* source = argv[2];
    const char* target = argv[3];
    bool closed = false;
    const char* adjPath = nullptr;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--closed") == 0) closed = true;
        else if (std::strcmp(argv[i], "--adj") == 0 && i + 1 < argc) adjPath = argv[++i];
        else return kTool.Usage();
    }
    std::string text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    CXR_AdjMap map;
    if (adjPath) {
        std::string bytes;
        if (!ToolMain::ReadFile(adjPath, bytes) || map.LoadFromMemory(bytes.data(), bytes.size()) != 0)
            return kTool.Fail("%s: %s", adjPath,
                              map.GetLoadError().empty() ? "cannot read" : map.GetLoadError().c_str());
    }
    CollisionLib::SampledSplineBuilder builder;
    ZUN::TString error;
    CXR_SampledSpline spline;
    if (!builder.ParseCsv(text, error) || !builder.Build(spline, closed, adjPath ? &map : nullptr, error))
        return kTool.Fail("%s: %s", source, error.c_str());
    const CXR_SampledSpline* splines[] = {&spline};
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_SampledSpline::WritePackage(splines, 1, nullptr, bytes);
    if (!ToolMain::WriteFile(target, bytes.Data(), bytes.Count())) return kTool.Fail("cannot write %s", target);
    int placed = 0;
    for (int i = 0; i < spline.GetSampleCount(); ++i) placed += spline.GetSample(i).m_iTriangle >= 0;
    std::printf("%s: %d samples, length %g, %d on the map\n", target, spline.GetSampleCount(), spline.GetLength(),
                placed);
    return 0;
}

int Dump(const char* path)
{
    std::string bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    constexpr int kSlots = 16;
    CXR_SampledSpline splines[kSlots];
    SampledSplineLinkList links;
    ZUN::TString error;
    const int count = CXR_SampledSpline::LoadPackageFromMemory(bytes.data(), bytes.size(), splines, kSlots, &links, &error);
    if (count < 0) return kTool.Fail("%s: %s", path, error.c_str());
    for (int s = 0; s < count; ++s) {
        const CXR_SampledSpline& spline = splines[s];
        std::printf("spline %d: %d samples, length %g, %s\n", s, spline.GetSampleCount(), spline.GetLength(),
                    spline.IsClosed() ? "closed" : "open");
        for (int i = 0; i < spline.GetSampleCount(); ++i) {
            const CXR_SplineInfo& p = spline.GetSample(i);
            std::printf("  %d: (%g, %g, %g) to end %g bend %g widths %g/%g triangle %d sector %u flags %u\n", i,
                        p.m_vPosition.x, p.m_vPosition.y, p.m_vPosition.z, p.m_fDistanceToEnd, p.m_fBend,
                        p.m_fLeftWidth, p.m_fRightWidth, p.m_iTriangle, p.m_ucSector, p.m_ucFlags);
        }
    }
    for (const SampledSplineLinkNode& n : links)
        std::printf("link: spline %td sample %d = spline %td sample %d\n", n.m_poSplineA - splines, n.m_iSampleA,
                    n.m_poSplineB - splines, n.m_iSampleB);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return ToolMain::Run(kTool, argc, argv, Build, Dump); }
