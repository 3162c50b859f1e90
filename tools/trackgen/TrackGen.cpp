// trackgen: the track builder's tool that makes a stage's spline source and ground mesh from
// a text centre line (format: libs/collisionlib/TrackCentreLine.h).
//   trackgen build LINE.track.txt OUT.buf.csv OUT.adj.mesh   the two sources the spline and
//                                                            adjacency tools build from
//   trackgen point LINE.track.txt ALONG [OFFSET]             "x,y,z hx,hy,hz": the point that
//                                                            far along (and aside), its heading
//   trackgen scene LINE.track.txt OUT.scene.xml [BASE.scene.xml] [--road=PICTURE]
//                                                            the stage's render scene
//                                                            (TrackScene.h), put into BASE's
//                                                            scene when given; the stage's
//                                                            layout objects take LINE's name;
//                                                            the road's picture beside OUT
//   trackgen map LINE.track.txt OUT [MARGIN] [--picture=P]   the stage's map description
//                                                            (TrackMapDescription.h), MARGIN
//                                                            metres round the line (0 to
//                                                            10000; default 100), and its
//                                                            map picture's description P
//                                                            (texturetool's) when asked
//   trackgen notes LINE.track.txt OUT.xml                    the stage's pace-note file
//                                                            (PacenoteMaker.h) from its
//                                                            start gate to its finish
//   trackgen shares LINE.track.txt                           the stage's length from its
//                                                            start gate to its finish and
//                                                            its surfaces' shares
//                                                            (SurfaceShares.h), printed
//   trackgen probes LINE.track.txt OUT.tsh                   the stage's light probes
//                                                            (ProbeBaker.h) every "dress
//                                                            probes" metres, through the
//                                                            trees of its scene
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/collisionlib/TrackCentreLine.h"
#include "tools/ToolMain.h"
#include "tools/trackgen/PacenoteMaker.h"
#include "tools/trackgen/ProbeBaker.h"
#include "tools/trackgen/SurfaceShares.h"
#include "tools/trackgen/TrackMapDescription.h"
#include "tools/trackgen/TrackScene.h"

namespace {

constexpr ToolMain::Tool kTool{"trackgen",
                               "usage: trackgen build LINE.track.txt OUT.buf.csv OUT.adj.mesh\n"
                               "       trackgen point LINE.track.txt ALONG [OFFSET]\n"
                               "       trackgen scene LINE.track.txt OUT.scene.xml [BASE.scene.xml] [--road=PICTURE]\n"
                               "       trackgen map LINE.track.txt OUT [MARGIN] [--picture=OUT.tex.txt]\n"
                               "       trackgen notes LINE.track.txt OUT.xml\n"
                               "       trackgen shares LINE.track.txt\n"
                               "       trackgen probes LINE.track.txt OUT.tsh\n"};

bool Read(const char* path, CollisionLib::TrackCentreLine& line, std::string& error)
{
    std::string text;
    if (!ToolMain::ReadFile(path, text)) {
        error = std::string("cannot read ") + path;
        return false;
    }
    if (line.Parse(text, &error)) return true;
    error = std::string(path) + ": " + error;
    return false;
}

// "SampleStage" of ".../SampleStage.track.txt".
std::string StageName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The line's start gate and finish ("dress start", "dress finish"; the line's ends when not
// given), within the line.
bool StartAndFinish(const char* path, const CollisionLib::TrackCentreLine& line, float& start, float& finish,
                    std::string& error)
{
    std::string text;
    TrackScene dressed;
    if (!ToolMain::ReadFile(path, text)) {
        error = std::string("cannot read ") + path;
        return false;
    }
    if (!dressed.ParseDress(text, &error)) {
        error = std::string(path) + ": " + error;
        return false;
    }
    const float length = line.Length();
    start = std::min(dressed.GetDress().Start, length);
    finish = dressed.GetDress().Finish < 0.0f ? length : std::min(dressed.GetDress().Finish, length);
    return true;
}

bool Number(const char* text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return kTool.Usage();
    CollisionLib::TrackCentreLine line;
    std::string error;
    if (std::strcmp(argv[1], "build") == 0 && argc == 5) {
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        const std::string csv = "# Made by trackgen from " + std::string(argv[2]) + "\n" + line.SplineCsv();
        const std::string mesh = "# Made by trackgen from " + std::string(argv[2]) + "\n" + line.GroundMesh();
        if (!ToolMain::WriteFile(argv[3], csv.data(), csv.size())) return kTool.Fail("cannot write %s", argv[3]);
        if (!ToolMain::WriteFile(argv[4], mesh.data(), mesh.size())) return kTool.Fail("cannot write %s", argv[4]);
        std::printf("%s: %.1f m, %zu samples\n", argv[2], double(line.Length()), line.Points().size());
        return 0;
    }
    if (std::strcmp(argv[1], "scene") == 0 && argc >= 4 && argc <= 6) {
        // The last word may name the road's picture.
        std::string road;
        if (std::strncmp(argv[argc - 1], "--road=", 7) == 0) {
            road = argv[argc - 1] + 7;
            if (road.empty() || road.find_first_of("\"<>&") != std::string::npos) return kTool.Usage();
            --argc;
        }
        if (argc != 4 && argc != 5) return kTool.Usage();
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        std::string text, base, scene;
        TrackScene dressed;
        if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("cannot read %s", argv[2]);
        if (!dressed.ParseDress(text, &error)) return kTool.Fail("%s: %s", argv[2], error.c_str());
        if (argc == 5 && !ToolMain::ReadFile(argv[4], base)) return kTool.Fail("cannot read %s", argv[4]);
        dressed.SetRoadTexture(road);
        dressed.Build(line);
        if (!dressed.Scene(base, scene, StageName(argv[2]))) return kTool.Fail("%s: no closing </Scene> to put the stage into", argv[4]);
        if (!ToolMain::WriteFile(argv[3], scene.data(), scene.size())) return kTool.Fail("cannot write %s", argv[3]);
        std::printf("%s: %zu chunks, %zu sections, %zu objects, %zu ground triangles\n", argv[2], dressed.Chunks().size(),
                    dressed.SectionsAlong().size(), dressed.Objects().size(), dressed.Triangles());
        return 0;
    }
    if (std::strcmp(argv[1], "map") == 0 && argc >= 4 && argc <= 6) {
        // The last word may name the map picture's description to write beside it.
        const char* picture = nullptr;
        if (std::strncmp(argv[argc - 1], "--picture=", 10) == 0) {
            picture = argv[argc - 1] + 10;
            if (!*picture) return kTool.Usage();
            --argc;
        }
        if (argc != 4 && argc != 5) return kTool.Usage();
        float margin = TrackMapDescription::kDefaultMargin;
        if (argc == 5 && (!Number(argv[4], margin) || !(margin >= 0.0f && margin <= 10000.0f))) return kTool.Usage();
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        TrackMapDescription map;
        map.Fit(line, margin);
        const std::string text = map.Text(StageName(argv[2]));
        if (!ToolMain::WriteFile(argv[3], text.data(), text.size())) return kTool.Fail("cannot write %s", argv[3]);
        if (picture) {
            const std::string drawn = map.PictureText(line, StageName(argv[2]));
            if (!ToolMain::WriteFile(picture, drawn.data(), drawn.size())) return kTool.Fail("cannot write %s", picture);
        }
        std::printf("%s: %s map units a metre\n", argv[2], CollisionLib::TrackCentreLine::NumberText(map.GetScale()).c_str());
        return 0;
    }
    if (std::strcmp(argv[1], "shares") == 0 && argc == 3) {
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        float start = 0.0f, finish = 0.0f;
        if (!StartAndFinish(argv[2], line, start, finish, error)) return kTool.Fail("%s", error.c_str());
        SurfaceShares shares;
        shares.Measure(line, start, finish);
        std::fputs(shares.Text().c_str(), stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "notes") == 0 && argc == 4) {
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        float start = 0.0f, finish = 0.0f;
        if (!StartAndFinish(argv[2], line, start, finish, error)) return kTool.Fail("%s", error.c_str());
        PacenoteMaker notes;
        notes.Make(line, start, finish);
        // The file counts from the start line: the player's car stands there, on the grid's
        // first place, when its stage distance begins.
        const std::string xml = notes.Xml(StageName(argv[2]) + ".track.txt", start);
        if (!ToolMain::WriteFile(argv[3], xml.data(), xml.size())) return kTool.Fail("cannot write %s", argv[3]);
        std::printf("%s: %zu call points, %zu curve icons\n", argv[2], notes.Calls().size(), notes.Icons().size());
        return 0;
    }
    if (std::strcmp(argv[1], "probes") == 0 && argc == 4) {
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        TrackScene dressed;
        std::string text;
        if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("cannot read %s", argv[2]);
        if (!dressed.ParseDress(text, &error)) return kTool.Fail("%s: %s", argv[2], error.c_str());
        if (!(dressed.GetDress().ProbeSpacing > 0.0f)) return kTool.Fail("%s: no \"dress probes\" line", argv[2]);
        dressed.Build(line);
        const auto keys = ProbeBaker::Bake(line, dressed, dressed.GetDress().ProbeSpacing, ProbeBaker::SunOf(dressed.GetDress()));
        const std::vector<uint8_t> bytes = ProbeBaker::Archive(keys);
        if (!ToolMain::WriteFile(argv[3], bytes.data(), bytes.size())) return kTool.Fail("cannot write %s", argv[3]);
        std::printf("%s: %zu light probes\n", argv[2], keys.size());
        return 0;
    }
    if (std::strcmp(argv[1], "point") == 0 && (argc == 4 || argc == 5)) {
        float along = 0.0f, offset = 0.0f;
        if (!Number(argv[3], along) || (argc == 5 && !Number(argv[4], offset))) return kTool.Usage();
        if (!Read(argv[2], line, error)) return kTool.Fail("%s", error.c_str());
        ZUN::GVector3 heading;
        const ZUN::GVector3 p = line.PointAt(along, offset, &heading);
        std::printf("%.2f,%.2f,%.2f %.4f,%.4f,%.4f\n", double(p.x), double(p.y), double(p.z), double(heading.x),
                    double(heading.y), double(heading.z));
        return 0;
    }
    return kTool.Usage();
}
