#include "tools/sampleload/SampleScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/TextureFile.h"
#include "platform/render/Archive.h"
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

size_t ObjectTriangles(const ZUN::Archive::Contents& c, const ZUN::Archive::ObjectRecord& o)
{
    size_t n = 0;
    for (uint32_t mesh : o.meshes)
        if (mesh < c.meshes.size()) n += MeshTriangles(c.meshes[mesh]);
    return n;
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

const ZUN::Archive::ObjectRecord* Find(const ZUN::Archive::Contents& c, const std::string& name, size_t* index = nullptr)
{
    for (size_t i = 0; i < c.objects.size(); ++i)
        if (c.objects[i].name == name) {
            if (index) *index = i;
            return &c.objects[i];
        }
    return nullptr;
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
            const size_t n = ObjectTriangles(c, c.objects[i]);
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
        for (uint32_t mesh : o.meshes) {
            if (mesh >= c.meshes.size()) continue;
            const ZUN::Archive::MeshRecord& m = c.meshes[mesh];
            // Positions come first in every vertex, three floats.
            const size_t stride = m.vertexCount ? m.vertices.size() / m.vertexCount : 0;
            for (uint32_t v = 0; stride >= 12 && v < m.vertexCount; ++v) {
                float xyz[3];
                std::memcpy(xyz, m.vertices.data() + size_t(v) * stride, sizeof xyz);
                far = std::max(far, std::sqrt(xyz[1] * xyz[1] + xyz[2] * xyz[2]));
            }
        }
        const bool round = std::fabs(far - radius) <= 0.005f;
        std::printf("  %s: tyre radius %.3f m%s\n", o.name.c_str(), double(far), round ? "" : ": not the wheel's radius");
        if (!round) Fail(o.name + ": its tyre is not the wheel's radius");
    }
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
    int parts = 0;
    for (size_t i = 0; i < c.objects.size(); ++i) {
        const ZUN::Archive::ObjectRecord& o = c.objects[i];
        if (o.meshes.empty() || IsWheelTemplate(o.name) || !o.hasBox) continue;
        const ZUN::GVector3 p = Place(c, i);
        const bool inside = p.x + o.box.min.x >= hull.min.x - 1e-4f && p.x + o.box.max.x <= hull.max.x + 1e-4f &&
                            p.y + o.box.min.y >= hull.min.y - 1e-4f && p.y + o.box.max.y <= hull.max.y + 1e-4f &&
                            p.z + o.box.min.z >= hull.min.z - 1e-4f && p.z + o.box.max.z <= hull.max.z + 1e-4f;
        ++parts;
        if (!inside) Fail(o.name + " reaches out of COLLISIONSHAPE@TestCar");
    }
    std::printf("  %d drawn body part(s) inside COLLISIONSHAPE@TestCar\n", parts);
    if (parts == 0) Fail(std::string(kCarScene) + ": no drawn body");
}
