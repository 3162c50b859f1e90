#include "tools/trackgen/ProbeBaker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Archive.h"

namespace {

constexpr float kProbePi = 3.14159265358979323846f;
// Trees further off than this from a key's point are under its horizon's haze: not cast at.
constexpr float kTreesWithin = 40.0f;
// The light of what a ray meets, against the open sky overhead's 1: the ground (lit by the
// sky, in the shade as far as the trees close the sky over the point), a tree's shaded green.
constexpr float kGroundShare = 0.35f;
constexpr ZUN::GVector3 kTreeLight{0.10f, 0.14f, 0.08f};
// The sky a little darker at the horizon than overhead, warmer and brighter towards the sun.
constexpr float kHorizon = 0.85f;
constexpr float kSunGlow = 0.6f;
constexpr float kSunGlowPower = 4.0f;
constexpr ZUN::GVector3 kSunGlowColour{1.0f, 0.95f, 0.85f};

struct Tree {
    float x, z, bottom, top, radius;
};

// The fixed spiral of ray directions, evenly over the sphere.
const std::vector<ZUN::GVector3>& Rays()
{
    static const std::vector<ZUN::GVector3> s_rays = [] {
        std::vector<ZUN::GVector3> rays;
        const float golden = kProbePi * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < ProbeBaker::kRays; ++i) {
            const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(ProbeBaker::kRays);
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            const float a = golden * float(i);
            rays.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
        return rays;
    }();
    return s_rays;
}

// The trees near a point, as upright cylinders.
std::vector<Tree> TreesNear(const TrackScene& scene, const ZUN::GVector3& point)
{
    std::vector<Tree> near;
    for (const TrackScene::Placed& p : scene.Objects()) {
        if (p.mesh != "TrackTree") continue;
        const float dx = p.position.x - point.x, dz = p.position.z - point.z;
        if (dx * dx + dz * dz > kTreesWithin * kTreesWithin) continue;
        const float half = 0.5f * TrackScene::kTreeHeight * p.scale;
        near.push_back({p.position.x, p.position.z, p.position.y - half, p.position.y + half, TrackScene::kTreeRadius * p.scale});
    }
    return near;
}

// Whether the ray from `o` along `d` meets one of the trees.
bool Blocked(const std::vector<Tree>& trees, const ZUN::GVector3& o, const ZUN::GVector3& d)
{
    const float a = d.x * d.x + d.z * d.z;
    for (const Tree& t : trees) {
        const float r2 = t.radius * t.radius;
        const float ox = o.x - t.x, oz = o.z - t.z;
        float from = 0.0f, to = 0.0f;
        if (a < 1e-8f) {
            // Straight up or down: inside the trunk's circle or not.
            if (ox * ox + oz * oz > r2) continue;
            from = 0.0f;
            to = 1e9f;
        } else {
            const float b = ox * d.x + oz * d.z, c = ox * ox + oz * oz - r2;
            const float disc = b * b - a * c;
            if (disc < 0.0f) continue;
            const float root = std::sqrt(disc);
            from = std::max(0.0f, (-b - root) / a);
            to = (-b + root) / a;
            if (to <= from) continue;
        }
        // The heights the ray passes at inside the circle overlap the tree's.
        const float y0 = o.y + from * d.y, y1 = o.y + std::min(to, 1e4f) * d.y;
        if (std::max(y0, y1) >= t.bottom && std::min(y0, y1) <= t.top) return true;
    }
    return false;
}

// The light from a direction over the horizon, unblocked.
ZUN::GVector3 Sky(const ZUN::GVector3& d, const ZUN::GVector3& sun)
{
    const float base = kHorizon + (1.0f - kHorizon) * d.y;
    const float glow = kSunGlow * std::pow(std::max(0.0f, d.x * sun.x + d.y * sun.y + d.z * sun.z), kSunGlowPower);
    return {base + glow * kSunGlowColour.x, base + glow * kSunGlowColour.y, base + glow * kSunGlowColour.z};
}

// The basis of the three bands at a unit direction, in the engine's order (SHFunction.h).
void Basis(const ZUN::GVector3& d, float out[9])
{
    out[0] = ZUN::SHFunction::kBand0;
    out[1] = ZUN::SHFunction::kBand1 * d.y;
    out[2] = ZUN::SHFunction::kBand1 * d.z;
    out[3] = ZUN::SHFunction::kBand1 * d.x;
    out[4] = ZUN::SHFunction::kBand2Cross * d.x * d.y;
    out[5] = ZUN::SHFunction::kBand2Cross * d.y * d.z;
    out[6] = ZUN::SHFunction::kBand2Zonal * (3.0f * d.z * d.z - 1.0f);
    out[7] = ZUN::SHFunction::kBand2Cross * d.x * d.z;
    out[8] = ZUN::SHFunction::kBand2Square * (d.x * d.x - d.y * d.y);
}

// The probe of the light round a point: the radiance's projection turned into irradiance
// over pi (band 0 kept, band 1 two thirds, band 2 a quarter).
ZUN::SHLightProbe ProbeAt(const std::vector<Tree>& trees, const ZUN::GVector3& point, const ZUN::GVector3& sun)
{
    const std::vector<ZUN::GVector3>& rays = Rays();
    std::vector<bool> blocked(rays.size(), false);
    int open = 0, up = 0;
    for (size_t i = 0; i < rays.size(); ++i)
        if (rays[i].y > 0.0f) {
            ++up;
            blocked[i] = Blocked(trees, point, rays[i]);
            if (!blocked[i]) ++open;
        }
    const float openShare = up ? float(open) / float(up) : 1.0f;
    double sums[9][3] = {};
    for (size_t r = 0; r < rays.size(); ++r) {
        const ZUN::GVector3& d = rays[r];
        ZUN::GVector3 light;
        if (d.y <= 0.0f) light = {kGroundShare * openShare, kGroundShare * openShare, kGroundShare * openShare};
        else if (blocked[r]) light = kTreeLight;
        else light = Sky(d, sun);
        float basis[9];
        Basis(d, basis);
        for (int i = 0; i < 9; ++i) {
            sums[i][0] += double(light.x) * basis[i];
            sums[i][1] += double(light.y) * basis[i];
            sums[i][2] += double(light.z) * basis[i];
        }
    }
    ZUN::SHLightProbe probe;
    probe.order = 3;
    const double weight = 4.0 * double(kProbePi) / double(rays.size());
    for (int i = 0; i < 9; ++i) {
        const double band = i == 0 ? 1.0 : (i < 4 ? 2.0 / 3.0 : 0.25);
        probe.coefficients[i] = {float(sums[i][0] * weight * band), float(sums[i][1] * weight * band),
                                 float(sums[i][2] * weight * band)};
    }
    return probe;
}

ZUN::GVector3 Irradiance(const ZUN::SHLightProbe& probe, const ZUN::GVector3& n)
{
    float basis[9];
    Basis(n, basis);
    ZUN::GVector3 e{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 9; ++i) {
        e.x += probe.coefficients[i].x * basis[i];
        e.y += probe.coefficients[i].y * basis[i];
        e.z += probe.coefficients[i].z * basis[i];
    }
    return e;
}

} // namespace

ZUN::GVector3 ProbeBaker::SunOf(const TrackScene::Dress& dress)
{
    const float bearing = dress.SunAzimuth * kProbePi / 180.0f, height = dress.SunHeight * kProbePi / 180.0f;
    return {std::cos(height) * std::sin(bearing), std::sin(height), std::cos(height) * std::cos(bearing)};
}

float ProbeBaker::OpenSky(const TrackScene& scene, const ZUN::GVector3& point)
{
    const std::vector<Tree> trees = TreesNear(scene, point);
    int open = 0, up = 0;
    for (const ZUN::GVector3& d : Rays())
        if (d.y > 0.0f) {
            ++up;
            if (!Blocked(trees, point, d)) ++open;
        }
    return up ? float(open) / float(up) : 1.0f;
}

std::vector<SHAlongTrack::Key> ProbeBaker::Bake(const CollisionLib::TrackCentreLine& line, const TrackScene& scene,
                                                float spacing, const ZUN::GVector3& sun)
{
    std::vector<SHAlongTrack::Key> keys;
    if (!(spacing > 0.0f)) return keys;
    // The open sky's light on an upright face, averaged round the compass, is the unit the
    // keys are in: a car's side in the open gets the environment's ambient colour.
    const ZUN::SHLightProbe open = ProbeAt({}, {0.0f, kHeight, 0.0f}, sun);
    float unit = 0.0f;
    for (const ZUN::GVector3& n : {ZUN::GVector3{1, 0, 0}, ZUN::GVector3{-1, 0, 0}, ZUN::GVector3{0, 0, 1}, ZUN::GVector3{0, 0, -1}}) {
        const ZUN::GVector3 e = Irradiance(open, n);
        unit += (e.x + e.y + e.z) / 12.0f;
    }
    const float length = line.Length();
    std::vector<float> places;
    for (int k = 0; float(k) * spacing < length; ++k) places.push_back(float(k) * spacing);
    places.push_back(length);
    for (const float along : places) {
        ZUN::GVector3 point = line.PointAt(along, 0.0f);
        point.y += kHeight;
        SHAlongTrack::Key key;
        key.position = along;
        key.probe = ProbeAt(TreesNear(scene, point), point, sun);
        for (ZUN::GVector3& c : key.probe.coefficients) c = {c.x / unit, c.y / unit, c.z / unit};
        // The ambient probe's slots: +x, -x, +y, -y, +z, -z.
        const ZUN::GVector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int i = 0; i < 6; ++i) {
            const ZUN::GVector3 e = Irradiance(key.probe, axes[i]);
            key.ambient[i] = {std::max(0.0f, e.x), std::max(0.0f, e.y), std::max(0.0f, e.z)};
        }
        keys.push_back(key);
    }
    return keys;
}

std::vector<uint8_t> ProbeBaker::Archive(const std::vector<SHAlongTrack::Key>& keys)
{
    return ZUN::Archive::WriteObject(SHAlongTrack::kClassId, kVersion, SHAlongTrack::WriteRecord(keys, kVersion));
}
