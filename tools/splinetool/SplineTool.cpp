// splinetool: the track builder's tool for sampled-spline packages.
//   splinetool build SOURCE.csv OUT.buf [--closed] [--adj MAP.adj]   one spline to ".buf"
//   splinetool dump FILE.buf                                         splines, samples, links
// The CSV format is described in libs/collisionlib/SampledSplineBuilder.h; with --adj each
// sample gets the map triangle under it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SampledSplineBuilder.h"

namespace {

bool ReadFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: splinetool build SOURCE.csv OUT.buf [--closed] [--adj MAP.adj]\n"
                 "       splinetool dump FILE.buf\n");
    return 2;
}

int Build(int argc, char** argv)
{
    const char* source = argv[2];
    const char* target = argv[3];
    bool closed = false;
    const char* adjPath = nullptr;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--closed") == 0) closed = true;
        else if (std::strcmp(argv[i], "--adj") == 0 && i + 1 < argc) adjPath = argv[++i];
        else return Usage();
    }
    std::string text;
    if (!ReadFile(source, text)) {
        std::fprintf(stderr, "splinetool: cannot read %s\n", source);
        return 1;
    }
    CXR_AdjMap map;
    if (adjPath) {
        std::string bytes;
        if (!ReadFile(adjPath, bytes) || map.LoadFromMemory(bytes.data(), bytes.size()) != 0) {
            std::fprintf(stderr, "splinetool: %s: %s\n", adjPath,
                         map.GetLoadError().empty() ? "cannot read" : map.GetLoadError().c_str());
            return 1;
        }
    }
    CollisionLib::SampledSplineBuilder builder;
    ZUN::TString error;
    CXR_SampledSpline spline;
    if (!builder.ParseCsv(text, error) || !builder.Build(spline, closed, adjPath ? &map : nullptr, error)) {
        std::fprintf(stderr, "splinetool: %s: %s\n", source, error.c_str());
        return 1;
    }
    const CXR_SampledSpline* splines[] = {&spline};
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_SampledSpline::WritePackage(splines, 1, nullptr, bytes);
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Count()));
    if (!out) {
        std::fprintf(stderr, "splinetool: cannot write %s\n", target);
        return 1;
    }
    int placed = 0;
    for (int i = 0; i < spline.GetSampleCount(); ++i) placed += spline.GetSample(i).m_iTriangle >= 0;
    std::printf("%s: %d samples, length %g, %d on the map\n", target, spline.GetSampleCount(), spline.GetLength(),
                placed);
    return 0;
}

int Dump(const char* path)
{
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "splinetool: cannot read %s\n", path);
        return 1;
    }
    constexpr int kSlots = 16;
    CXR_SampledSpline splines[kSlots];
    SampledSplineLinkList links;
    ZUN::TString error;
    const int count = CXR_SampledSpline::LoadPackageFromMemory(bytes.data(), bytes.size(), splines, kSlots, &links, &error);
    if (count < 0) {
        std::fprintf(stderr, "splinetool: %s: %s\n", path, error.c_str());
        return 1;
    }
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

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    return Usage();
}
