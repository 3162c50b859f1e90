#include "tools/sampleload/SampleScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/TextureFile.h"
#include "platform/render/Archive.h"
#include "platform/render/InstanceLevels.h"
#include "platform/render/Mesh.h"
#include "tools/sampleload/SampleReport.h"

using SampleReport::Fail;

namespace {

// The software renderer draws about 10,000 small triangles at 50 frames a second: a stage
// may hold four times that, as long as no 300 m of it holds more than that.
constexpr size_t kStageBudget = 40000;
constexpr size_t kStageWindowBudget = 10000;
constexpr float kStageWindow = 300.0f;
constexpr size_t kCarBudget = 2000;
constexpr size_t kSkyBudget = 300;
constexpr int kCarWheels = 4;

struct Scene {
    const char* file;
    const char* kind; // "stage", "car" or "sky"
};
const Scene kScenes[] = {
    {"Data\\Tracks\\TestStage\\TestStage.bin", "stage"},
    {"Data\\Tracks\\SampleStage\\SampleStage.bin", "stage"},
    {"Data\\Tracks\\LongStage\\LongStage.bin", "stage"},
    {"Data\\Tracks\\TrafficStage\\TrafficStage.bin", "stage"},
    {"Data\\Tracks\\LoopStage\\LoopStage.bin", "stage"},
    {"Data\\Tracks\\MeadowStage\\MeadowStage.bin", "stage"},
    {"Data\\Cars\\TestCar\\TestCar.bin", "car"},
    {"Data\\Sky\\Sky.bin", "sky"},
};
constexpr const char kCarScene[] = "Data\\Cars\\TestCar\\TestCar.bin";
constexpr const char kCarRecords[] = "Data\\Physics\\Vehicles\\TestCar\\Standard.xml";

bool Load(const char* file, ZUN::Archive::Contents& contents)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!TextureFile::ReadWhole(file, "scene", bytes, &error) ||
        !ZUN::Archive::Parse(bytes.data(), bytes.size(), contents, &error)) {
        Fail(std::string(file) + ": " + error);
        return false;
    }
    return true;
}

size_t MeshTriangles(const ZUN::Archive::MeshRecord& m)
{
    if (m.primitiveType != ZUN::CMesh::kTriangleList && m.primitiveType != ZUN::CMesh::kTriangleStrip) return 0;
    return ZUN::CMesh::CountPrimitives(m.primitiveType, m.indexSize ? m.indexCount : m.vertexCount);
}

// An instanced object draws its meshes once per copy.
size_t ObjectTriangles(const ZUN::Archive::Contents& c, const ZUN::Archive::ObjectRecord& o)
{
    size_t n = 0;
    for (uint32_t mesh : o.meshes)
        if (mesh < c.meshes.size()) n += MeshTriangles(c.meshes[mesh]);
    return n * std::max<size_t>(1, o.instances.size());
}

// The meshes an instanced object draws a copy with near the eye: its first level's (all of
// them without levels by distance).
size_t NearestLevelMeshes(const ZUN::Archive::ObjectRecord& o)
{
    const std::string* distances = nullptr;
    const std::string* meshes = nullptr;
    for (const ZUN::Archive::PropertyRecord& p : o.properties) {
        if (p.name == ZUN::InstanceLevels::kDistancesKey) distances = &p.value;
        if (p.name == ZUN::InstanceLevels::kMeshesKey) meshes = &p.value;
    }
    ZUN::InstanceLevels levels;
    std::string why;
    if (!ZUN::InstanceLevels::Read(distances, meshes, o.meshes.size(), levels, why) || levels.meshes.empty())
        return o.meshes.size();
    return std::min<size_t>(levels.meshes[0], o.meshes.size());
}

// Where an object stands: its parents' places and its own added (the sample's scenes place
// drawn parts without turning their parents).
ZUN::GVector3 Place(const ZUN::Archive::Contents& c, size_t i)
{
    ZUN::GVector3 p{0.0f, 0.0f, 0.0f};
    for (int32_t at = int32_t(i); at >= 0 && size_t(at) < c.objects.size(); at = c.objects[size_t(at)].parent) {
        const ZUN::GMatrix& m = c.objects[size_t(at)].matrix;
        p = {p.x + m.m[3][0], p.y + m.m[3][1], p.z + m.m[3][2]};
        if (c.objects[size_t(at)].parent >= at) break;
    }
    return p;
}

// A car's wheel templates ("WHEEL_..@Tyres_..") are placed at each of its four wheels, one
// surface's at a time.
bool IsWheelTemplate(const std::string& name)
{
    return name.rfind("WHEEL_", 0) == 0 && name.find("@Tyres_") != std::string::npos;
}

// A rim template's part, which the car build places at the wheels with the tyres.
bool IsRimPart(const std::string& name) { return name.rfind("RIM_", 0) == 0; }

const ZUN::Archive::ObjectRecord* Find(const ZUN::Archive::Contents& c, const std::string& name, size_t* index = nullptr)
{
    for (size_t i = 0; i < c.objects.size(); ++i)
        if (c.objects[i].name == name) {
            if (index) *index = i;
            return &c.objects[i];
        }
    return nullptr;
}

// The vertex positions of an object's meshes, in its own frame (positions come first in
// every vertex, three floats).
std::vector<ZUN::GVector3> Positions(const ZUN::Archive::Contents& c, const ZUN::Archive::ObjectRecord& o)
{
    std::vector<ZUN::GVector3> out;
    for (uint32_t mesh : o.meshes) {
        if (mesh >= c.meshes.size()) continue;
        const ZUN::Archive::MeshRecord& m = c.meshes[mesh];
        const size_t stride = m.vertexCount ? m.vertices.size() / m.vertexCount : 0;
        for (uint32_t v = 0; stride >= 12 && v < m.vertexCount; ++v) {
            float xyz[3];
            std::memcpy(xyz, m.vertices.data() + size_t(v) * stride, sizeof xyz);
            out.push_back({xyz[0], xyz[1], xyz[2]});
        }
    }
    return out;
}

// Where a point lies against a centre line: how far off it and how far along, with the
// line's direction there.
struct OnLine {
    float off = 1e30f, along = 0.0f;
    ZUN::GVector3 direction{0.0f, 0.0f, 1.0f};
};

OnLine Nearest(const CXR_SampledSpline& line, const ZUN::GVector3& p)
{
    OnLine best;
    float walked = 0.0f;
    for (int i = 0; i + 1 < line.GetSampleCount(); ++i) {
        const ZUN::GVector3& a = line.GetSample(i).m_vPosition;
        const ZUN::GVector3& b = line.GetSample(i + 1).m_vPosition;
        const float dx = b.x - a.x, dz = b.z - a.z, length = std::sqrt(dx * dx + dz * dz);
        if (length <= 0.0f) continue;
        const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (length * length), 0.0f, 1.0f);
        const float ox = a.x + dx * t - p.x, oz = a.z + dz * t - p.z, off = std::sqrt(ox * ox + oz * oz);
        if (off < best.off) best = {off, walked + length * t, {dx / length, 0.0f, dz / length}};
        walked += length;
    }
    return best;
}

// "2.5,0,40": a marker's position.
bool ReadPosition(const char16_t* text, ZUN::GVector3& out)
{
    if (!text) return false;
    std::string narrow;
    for (; *text; ++text) narrow += *text < 128 ? char(*text) : '?';
    return std::sscanf(narrow.c_str(), "%f,%f,%f", &out.x, &out.y, &out.z) == 3;
}

float Record(CXR_XmlElement* root, const char* group, const char* key, bool& ok)
{
    CXR_XmlElement* g = root ? root->FindChild(std::string_view(group)) : nullptr;
    CXR_XmlElement* k = g ? g->FindChild(std::string_view(key)) : nullptr;
    const float v = k ? k->GetFloat(NAN) : NAN;
    if (!std::isfinite(v)) ok = false;
    return v;
}

} // namespace

void ShowSceneBudgets()
{
    std::printf("scene budgets (triangles drawn):\n");
    for (const Scene& scene : kScenes) {
        ZUN::Archive::Contents c;
        if (!Load(scene.file, c)) continue;
        const std::string kind = scene.kind;
        size_t total = 0, wheel = 0;
        std::vector<std::pair<ZUN::GVector3, size_t>> placed;
        for (size_t i = 0; i < c.objects.size(); ++i) {
            const ZUN::Archive::ObjectRecord& o = c.objects[i];
            if (!o.instances.empty()) {
                // Each copy where it stands, drawn with its nearest level's meshes at worst.
                size_t each = 0;
                ZUN::GBox box{};
                bool boxed = false;
                for (size_t k = 0; k < NearestLevelMeshes(o); ++k) {
                    if (o.meshes[k] >= c.meshes.size()) continue;
                    const ZUN::Archive::MeshRecord& m = c.meshes[o.meshes[k]];
                    each += MeshTriangles(m);
                    if (m.hasBox && !boxed) box = m.box, boxed = true;
                }
                const ZUN::GVector3 at = Place(c, i);
                for (const ZUN::Archive::InstanceRecord& copy : o.instances) {
                    ZUN::GVector3 p{at.x + copy.position.x, at.y + copy.position.y, at.z + copy.position.z};
                    if (boxed) p = {p.x + (box.min.x + box.max.x) * 0.5f * copy.scale, p.y, p.z + (box.min.z + box.max.z) * 0.5f * copy.scale};
                    total += each;
                    placed.push_back({p, each});
                }
                continue;
            }
            const size_t n = ObjectTriangles(c, o);
            if (n == 0) continue;
            if (kind == "car" && IsWheelTemplate(c.objects[i].name)) {
                wheel = std::max(wheel, n);
                continue;
            }
            total += n;
            ZUN::GVector3 p = Place(c, i);
            if (c.objects[i].hasBox) {
                const ZUN::GBox& b = c.objects[i].box;
                p = {p.x + (b.min.x + b.max.x) * 0.5f, p.y, p.z + (b.min.z + b.max.z) * 0.5f};
            }
            placed.push_back({p, n});
        }
        total += wheel * kCarWheels;
        if (kind == "stage") {
            // The most triangles of the parts standing within 300 m across, round any part.
            size_t window = 0;
            const float r = kStageWindow * 0.5f;
            for (const auto& [centre, ignored] : placed) {
                size_t n = 0;
                for (const auto& [p, t] : placed)
                    if ((p.x - centre.x) * (p.x - centre.x) + (p.z - centre.z) * (p.z - centre.z) <= r * r) n += t;
                window = std::max(window, n);
            }
            std::printf("  %s: %zu triangles (at most %zu), %zu within 300 m (at most %zu)\n", scene.file, total,
                        kStageBudget, window, kStageWindowBudget);
            if (total > kStageBudget || window > kStageWindowBudget) Fail(std::string(scene.file) + ": over its budget");
        } else {
            const size_t budget = kind == "car" ? kCarBudget : kSkyBudget;
            std::printf("  %s: %zu triangles (at most %zu)%s\n", scene.file, total, budget,
                        kind == "car" ? ", its four wheels included" : "");
            if (total > budget) Fail(std::string(scene.file) + ": over its budget");
        }
        if (total == 0) Fail(std::string(scene.file) + ": draws nothing");
    }
}

void ShowCarWheels()
{
    ZUN::Archive::Contents c;
    if (!Load(kCarScene, c)) return;
    ScopedXmlDocument records(kCarRecords);
    bool ok = records.IsLoaded();
    const float wheelbase = Record(records.GetRoot(), "Vehicle", "fWheelbase", ok);
    const float track = Record(records.GetRoot(), "Wheels", "fTrack", ok);
    const float radius = Record(records.GetRoot(), "Wheels", "fRadius", ok);
    if (!ok) {
        Fail(std::string(kCarRecords) + ": no wheelbase, track or wheel radius");
        return;
    }
    // Front wheels ahead (+z), left wheels to -x, each centre a radius above the ground.
    struct Wheel {
        const char* name;
        float side, ahead;
    };
    const Wheel wheels[kCarWheels] = {
        {"WHEEL_FL@TestCar", -1, 1}, {"WHEEL_FR@TestCar", 1, 1}, {"WHEEL_RL@TestCar", -1, -1}, {"WHEEL_RR@TestCar", 1, -1}};
    std::printf("%s: wheelbase %.2f m, track %.2f m, wheel radius %.3f m\n", kCarRecords, double(wheelbase),
                double(track), double(radius));
    for (const Wheel& w : wheels) {
        size_t index = 0;
        if (!Find(c, w.name, &index)) {
            Fail(std::string(kCarScene) + ": no " + w.name);
            continue;
        }
        const ZUN::GVector3 p = Place(c, index);
        const bool there = std::fabs(p.x - w.side * track * 0.5f) < 0.005f &&
                           std::fabs(p.z - w.ahead * wheelbase * 0.5f) < 0.005f && std::fabs(p.y - radius) < 0.005f;
        std::printf("  %s at (%.2f, %.2f, %.2f)%s\n", w.name, double(p.x), double(p.y), double(p.z),
                    there ? "" : ": not where the records put it");
        if (!there) Fail(std::string(w.name) + " is not where the records put it");
    }
    // Every tyre the wheels show, as round as the physics' wheel: its farthest point from the axle (x).
    for (const ZUN::Archive::ObjectRecord& o : c.objects) {
        if (!IsWheelTemplate(o.name) || o.meshes.empty()) continue;
        float far = 0.0f;
        for (const ZUN::GVector3& k : Positions(c, o)) far = std::max(far, std::sqrt(k.y * k.y + k.z * k.z));
        const bool round = std::fabs(far - radius) <= 0.005f;
        std::printf("  %s: tyre radius %.3f m%s\n", o.name.c_str(), double(far), round ? "" : ": not the wheel's radius");
        if (!round) Fail(o.name + ": its tyre is not the wheel's radius");
    }
    // Every rim's disc inside the tyre's round: its farthest point from its own axis (the
    // mesh's Y, which its object turns onto the axle).
    int rims = 0;
    for (const ZUN::Archive::ObjectRecord& o : c.objects) {
        if (!IsRimPart(o.name) || o.meshes.empty()) continue;
        float far = 0.0f;
        for (const ZUN::GVector3& k : Positions(c, o)) far = std::max(far, std::sqrt(k.x * k.x + k.z * k.z));
        ++rims;
        if (far > radius) Fail(o.name + ": the rim reaches out of the tyre");
    }
    std::printf("  %d rim disc(s) inside the tyres\n", rims);
    if (rims == 0) Fail(std::string(kCarScene) + ": no rim");
    // The drawn body within the collision shape.
    size_t shapeIndex = 0;
    const ZUN::Archive::ObjectRecord* shape = Find(c, "COLLISIONSHAPE@TestCar", &shapeIndex);
    if (!shape || !shape->hasBox) {
        Fail(std::string(kCarScene) + ": no COLLISIONSHAPE@TestCar box");
        return;
    }
    const ZUN::GVector3 at = Place(c, shapeIndex);
    const ZUN::GBox hull{{at.x + shape->box.min.x, at.y + shape->box.min.y, at.z + shape->box.min.z},
                         {at.x + shape->box.max.x, at.y + shape->box.max.y, at.z + shape->box.max.z}};
    // Each drawn part by its meshes' vertices where the part stands (and its box, when it has one).
    int parts = 0;
    for (size_t i = 0; i < c.objects.size(); ++i) {
        const ZUN::Archive::ObjectRecord& o = c.objects[i];
        if (o.meshes.empty() || IsWheelTemplate(o.name) || IsRimPart(o.name)) continue;
        const ZUN::GVector3 p = Place(c, i);
        std::vector<ZUN::GVector3> corners = Positions(c, o);
        if (o.hasBox) corners.insert(corners.end(), {o.box.min, o.box.max});
        bool inside = !corners.empty();
        for (const ZUN::GVector3& k : corners)
            inside = inside && p.x + k.x >= hull.min.x - 1e-4f && p.x + k.x <= hull.max.x + 1e-4f &&
                     p.y + k.y >= hull.min.y - 1e-4f && p.y + k.y <= hull.max.y + 1e-4f &&
                     p.z + k.z >= hull.min.z - 1e-4f && p.z + k.z <= hull.max.z + 1e-4f;
        ++parts;
        if (!inside) Fail(o.name + " reaches out of COLLISIONSHAPE@TestCar");
    }
    std::printf("  %d drawn body part(s) inside COLLISIONSHAPE@TestCar\n", parts);
    if (parts == 0) Fail(std::string(kCarScene) + ": no drawn body");
    // The body's paint on its livery: a picture of its own (pixels, more than one colour)
    // in the paint material's diffuse map.
    const ZUN::Archive::TextureRecord* livery = nullptr;
    for (const ZUN::Archive::MaterialRecord& m : c.materials) {
        if (m.name != "CHASSIS@CarTestCar") continue;
        for (const ZUN::Archive::TextureBinding& b : m.textures)
            if (b.semantic == "DiffuseMap" && b.texture < c.textures.size()) livery = &c.textures[b.texture];
    }
    std::vector<uint32_t> colours;
    if (livery && livery->format == 21 && !livery->pixels.empty()) {
        const std::vector<uint8_t>& level = livery->pixels[0];
        for (size_t i = 0; i + 4 <= level.size(); i += 4) {
            uint32_t v = 0;
            std::memcpy(&v, &level[i], 4);
            if (std::find(colours.begin(), colours.end(), v) == colours.end()) colours.push_back(v);
        }
    }
    if (livery)
        std::printf("  CHASSIS@CarTestCar: on the livery %s, %u x %u, %zu colour(s)\n", livery->name.c_str(),
                    livery->width, livery->height, colours.size());
    if (colours.size() < 2) Fail(std::string(kCarScene) + ": the body's paint is not on a livery picture");
}

void ShowStageLayouts()
{
    // The stages built from their centre lines: their scenes' layout objects against the
    // spline package and the starting grid.
    const char* const stages[] = {"SampleStage", "LongStage", "TrafficStage", "LoopStage",
                                  "HillStage", "ForestStage", "MixedStage", "JumpStage"};
    std::printf("stage layouts (road box, start line):\n");
    for (const char* stage : stages) {
        const std::string folder = std::string("Data\\Tracks\\") + stage + "\\" + stage;
        const std::string scene = folder + ".bin";
        ZUN::Archive::Contents c;
        if (!Load(scene.c_str(), c)) continue;
        CXR_SampledSpline lines[5];
        ZUN::TString error;
        const int loaded = CXR_SampledSpline::LoadPackage((folder + ".buf").c_str(), lines, 5, nullptr, &error);
        if (loaded < 1 || lines[0].GetSampleCount() < 2) {
            Fail(folder + ".buf cannot be loaded");
            continue;
        }
        const CXR_SampledSpline& line = lines[0];
        size_t rootIndex = 0, roadIndex = 0, startIndex = 0;
        const ZUN::Archive::ObjectRecord* root = Find(c, stage, &rootIndex);
        const ZUN::Archive::ObjectRecord* road = Find(c, "Road", &roadIndex);
        const ZUN::Archive::ObjectRecord* start = Find(c, "StartLine", &startIndex);
        if (!root || !root->hasBox || !road || !road->hasBox || !start || road->parent != int32_t(rootIndex) ||
            start->parent != int32_t(rootIndex)) {
            Fail(scene + ": no " + stage + " object with a boxed Road and a StartLine in it");
            continue;
        }
        // The road's edges over the whole line, against the road's box.
        ZUN::GVector3 lo = line.GetSample(0).m_vPosition, hi = lo;
        for (int i = 0; i < line.GetSampleCount(); ++i)
            for (const ZUN::GVector3& e : {line.GetSample(i).GetLeftEdge(line), line.GetSample(i).GetRightEdge(line)}) {
                lo = {std::min(lo.x, e.x), 0.0f, std::min(lo.z, e.z)};
                hi = {std::max(hi.x, e.x), 0.0f, std::max(hi.z, e.z)};
            }
        const ZUN::GVector3 at = Place(c, roadIndex);
        const ZUN::GBox box{{at.x + road->box.min.x, 0.0f, at.z + road->box.min.z},
                            {at.x + road->box.max.x, 0.0f, at.z + road->box.max.z}};
        // The box holds the road's edges and reaches no further than one sample spacing (2 m)
        // and a little past them: the package's samples stop short of the line's end by less.
        const float slack = 2.5f;
        const bool holds = box.min.x <= lo.x + 0.05f && box.min.z <= lo.z + 0.05f && box.max.x >= hi.x - 0.05f &&
                           box.max.z >= hi.z - 0.05f && box.min.x >= lo.x - slack && box.min.z >= lo.z - slack &&
                           box.max.x <= hi.x + slack && box.max.z <= hi.z + slack;
        const ZUN::GBox& all = root->box;
        const bool inStage = all.min.x <= box.min.x && all.min.z <= box.min.z && all.max.x >= box.max.x &&
                             all.max.z >= box.max.z;
        // The start line on the centre line, facing along it, with the whole grid behind it.
        const ZUN::GVector3 s = Place(c, startIndex);
        const ZUN::GMatrix& m = start->matrix;
        const OnLine on = Nearest(line, s);
        const bool facing = m.m[2][0] * on.direction.x + m.m[2][2] * on.direction.z > 0.99f;
        int grid = 0, ahead = 0;
        ScopedXmlDocument markers((folder + "Markers.xml").c_str());
        CXR_XmlElement* section = markers.GetRoot() ? markers.GetRoot()->GetFirstChild() : nullptr;
        for (; section; section = section->GetNextSibling()) {
            const char16_t* id = section->IsElement() ? section->GetAttribute(std::string_view("ID")) : nullptr;
            if (!id || std::u16string_view(id) != u"StartingGrid") continue;
            for (CXR_XmlElement* p = section->GetFirstChild(); p; p = p->GetNextSibling()) {
                ZUN::GVector3 place;
                if (!p->IsElement() || !ReadPosition(p->GetAttribute(std::string_view("Position")), place)) continue;
                ++grid;
                // On a closed line a place less than half a lap before the line is behind it.
                float past = Nearest(line, place).along - on.along;
                if (line.IsClosed() && past > 0.5f * line.GetLength()) past -= line.GetLength();
                if (line.IsClosed() && past < -0.5f * line.GetLength()) past += line.GetLength();
                if (past > 1.0f) ++ahead;
            }
        }
        // The ribbon's chunks all on a picture of the road: one with pixels, its mips, not one colour.
        int chunks = 0, textured = 0;
        const ZUN::Archive::TextureRecord* picture = nullptr;
        for (const ZUN::Archive::ObjectRecord& o : c.objects) {
            if (o.name.rfind("TrackChunk", 0) != 0) continue;
            ++chunks;
            bool mapped = !o.meshes.empty();
            for (uint32_t mesh : o.meshes) {
                const int32_t material = mesh < c.meshes.size() ? c.meshes[mesh].material : -1;
                const ZUN::Archive::TextureRecord* t = nullptr;
                if (material >= 0 && size_t(material) < c.materials.size())
                    for (const ZUN::Archive::TextureBinding& b : c.materials[size_t(material)].textures)
                        if (b.semantic == "DiffuseMap" && b.texture < c.textures.size()) t = &c.textures[b.texture];
                const bool varied = t && t->levels > 1 && t->pixels.size() == t->levels && !t->pixels[0].empty() &&
                                    std::any_of(t->pixels[0].begin(), t->pixels[0].end(),
                                                [&](uint8_t b) { return b != t->pixels[0][0]; });
                mapped = mapped && varied;
                if (varied) picture = t;
            }
            if (mapped) ++textured;
        }
        if (picture)
            std::printf("  %s: %d of %d road chunk(s) on a %u x %u picture of %u levels\n", scene.c_str(), textured,
                        chunks, picture->width, picture->height, picture->levels);
        if (chunks == 0 || textured != chunks) Fail(scene + ": its road is not on a picture of the road");
        std::printf("  %s: road (%.1f, %.1f) to (%.1f, %.1f)%s; start line %.1f m along the line, %.2f m off it%s, "
                    "%d grid place(s), %d ahead of it, %s line\n",
                    scene.c_str(), double(box.min.x), double(box.min.z), double(box.max.x), double(box.max.z),
                    holds ? (inStage ? ", the road's edges" : ", out of the stage's box") : ", not the road's edges",
                    double(on.along), double(on.off), facing ? "" : ", not facing along it", grid, ahead,
                    line.IsClosed() ? "a closed" : "an open");
        if (!holds || !inStage) Fail(scene + ": its Road box is not the road of its centre line");
        if (on.off > 0.05f || !facing) Fail(scene + ": its StartLine is not on its centre line facing along it");
        if (grid == 0 || ahead != 0) Fail(scene + ": its starting grid is not behind its StartLine");
    }
}

// A stage on a height map draws the ground its wheels follow: its drawn ground is cut into
// terrain patches (the objects "HeightMapGround_I_J", made in the build from the height
// map's own description), each vertex of a patch's own mesh, placed by the patch's matrix,
// stands on the shipped ".hmt" within a centimetre or two (its 12-bit heights), and so does
// each texel of the patch's heights picture (the material's "TerrainHeight", decoded by its
// "TerrainHeightRange") that falls on a row of the map's samples; the drawn ground climbs
// the map's hills, not only its road. Points past the map's last sample column or row (the
// patches reach the box's far sides) are not asked.
void ShowHeightMapGrounds()
{
    struct Ground {
        const char* scene;
        const char* heights;
    };
    const Ground grounds[] = {{"Data\\Tracks\\MeadowStage\\MeadowStage.bin", "Data\\Tracks\\MeadowStage\\MeadowStage.hmt"}};
    constexpr float kWithin = 0.02f;
    constexpr float kHill = 0.5f;
    std::printf("height-map grounds drawn:\n");
    for (const Ground& g : grounds) {
        ZUN::Archive::Contents c;
        if (!Load(g.scene, c)) continue;
        CollisionLib::HeighMapTerrain map;
        if (!map.Load(g.heights)) {
            Fail(std::string(g.heights) + ": " + map.GetLoadError().c_str());
            continue;
        }
        const ZUN::GVector3& o = map.GetOrigin();
        const float lastX = o.x + float(map.GetSamplesX() - 1) * map.GetCellSizeX();
        const float lastZ = o.z + float(map.GetSamplesZ() - 1) * map.GetCellSizeZ();
        float worst = 0.0f, highest = 0.0f, worstTexel = 0.0f;
        size_t patches = 0, vertices = 0, outside = 0, onHills = 0, texels = 0, badPictures = 0;
        // The map's height at (x, z); false past its last samples or outside it.
        const auto mapHeight = [&](float x, float z, float& height) {
            if (x > lastX + 1e-3f || z > lastZ + 1e-3f) return false;
            CollisionLib::HeightmapSample at;
            if (map.Sample(std::min(x, lastX - 1e-3f), std::min(z, lastZ - 1e-3f), at) || !std::isfinite(at.height)) {
                ++outside;
                return false;
            }
            height = at.height;
            return true;
        };
        const std::string prefix = "HeightMapGround_";
        for (const ZUN::Archive::ObjectRecord& patch : c.objects) {
            if (patch.name.compare(0, prefix.size(), prefix) != 0) continue;
            ++patches;
            const float px = patch.matrix.m[3][0], py = patch.matrix.m[3][1], pz = patch.matrix.m[3][2];
            for (const ZUN::GVector3& v : Positions(c, patch)) {
                float height = 0.0f;
                if (!mapHeight(v.x + px, v.z + pz, height)) continue;
                ++vertices;
                worst = std::max(worst, std::fabs(v.y + py - height));
                // Above the base the road keeps (its middle, x 0, at the same z).
                CollisionLib::HeightmapSample road;
                map.Sample(0.0f, std::min(v.z + pz, lastZ - 1e-3f), road);
                const float over = v.y + py - road.height;
                highest = std::max(highest, over);
                if (over > kHill) ++onHills;
            }
            // The patch's heights picture, edge to edge over its box.
            const ZUN::Archive::MaterialRecord* material = nullptr;
            if (!patch.meshes.empty() && patch.meshes[0] < c.meshes.size()) {
                const int32_t m = c.meshes[patch.meshes[0]].material;
                if (m >= 0 && size_t(m) < c.materials.size()) material = &c.materials[size_t(m)];
            }
            const ZUN::Archive::TextureRecord* picture = nullptr;
            const std::vector<float>* range = nullptr;
            if (material) {
                for (const ZUN::Archive::TextureBinding& b : material->textures)
                    if (b.semantic == "TerrainHeight" && b.texture < c.textures.size()) picture = &c.textures[b.texture];
                for (const ZUN::Archive::ParamRecord& p : material->params)
                    if (p.semantic == "TerrainHeightRange" && p.values.size() == 4) range = &p.values;
            }
            if (!picture || !range || !patch.hasBox || picture->width < 2 || picture->width != picture->height ||
                picture->pixels.empty() || picture->pixels[0].size() != size_t(picture->width) * picture->height * 4) {
                ++badPictures;
                continue;
            }
            const uint32_t n = picture->width;
            const float x0 = px + patch.box.min.x, z0 = pz + patch.box.min.z;
            const float stepX = (patch.box.max.x - patch.box.min.x) / float(n - 1);
            const float stepZ = (patch.box.max.z - patch.box.min.z) / float(n - 1);
            for (uint32_t r = 0; r < n; ++r) {
                const float z = z0 + float(r) * stepZ;
                const float row = (z - o.z) / map.GetCellSizeZ();
                if (std::fabs(row - std::round(row)) > 1e-3f) continue; // between the map's rows
                for (uint32_t col = 0; col < n; ++col) {
                    const float x = x0 + float(col) * stepX;
                    const float column = (x - o.x) / map.GetCellSizeX();
                    float height = 0.0f;
                    if (std::fabs(column - std::round(column)) > 1e-3f || !mapHeight(x, z, height)) continue;
                    // Bytes blue, green, red, alpha: red the high byte, green the low.
                    const uint8_t* texel = picture->pixels[0].data() + (size_t(r) * n + col) * 4;
                    const float coded = (*range)[0] + float(texel[2] * 256 + texel[1]) / 65535.0f * (*range)[1];
                    worstTexel = std::max(worstTexel, std::fabs(coded - height));
                    ++texels;
                }
            }
        }
        std::printf("  %s: %zu patches, %zu vertices and %zu texels on %s (%zu outside), within %.3f m and %.3f m, %zu "
                    "vertices on its hills (up to %.2f m over the road)\n",
                    g.scene, patches, vertices, texels, g.heights, outside, double(worst), double(worstTexel), onHills,
                    double(highest));
        if (patches == 0 || vertices == 0 || texels == 0 || outside > 0 || badPictures > 0 || !(worst <= kWithin) ||
            !(worstTexel <= kWithin) || onHills == 0)
            Fail(std::string(g.scene) + ": the drawn ground does not stand on " + g.heights);
    }
}
