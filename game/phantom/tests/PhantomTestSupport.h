// Shared by the ghost tests and benchmark: recordings made from sample lists through the
// stored form (as a save or another player hands them over), and the sample installation's
// test stage (a 200 m strip rising 2 % along z) as a terrain.
#pragma once
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/GhostRecord.h"
#include "game/phantom/VehicleReplay.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/MemInputStream.h"
#include "platform/engine/VectorOutputStream.h"

namespace PhantomTest {

using Recording = replay::VehicleReplay<SinglePlayerGhostState>;

inline GhostRecord::Sample At(float x, float y, float z)
{
    GhostRecord::Sample s;
    s.position[0] = x;
    s.position[1] = y;
    s.position[2] = z;
    return s;
}

inline std::vector<uint8_t> Stored(uint32_t version, uint32_t rate, const std::vector<GhostRecord::Sample>& samples,
                                   const CAbsVehicleResults& results = CAbsVehicleResults())
{
    ZUN::VectorOutputStream out;
    GhostRecord::WriteRecord(out, version, rate, results, samples.data(), uint32_t(samples.size()));
    return out.GetBytes();
}

// Reads the stored bytes into the recording; the refusal's reason, empty when taken.
inline std::string Read(Recording& recording, const std::vector<uint8_t>& bytes)
{
    ZUN::MemInputStream in(bytes.data(), bytes.size());
    std::string error;
    if (!recording.ReadFrom(in, error) && error.empty()) return "refused without a reason";
    return error;
}

// The test stage's terrain built from the sample installation's mesh source; null (with the
// reason) when it does not build.
inline std::unique_ptr<CXR_AdjMap> LoadTestStage(const std::string& sampleFiles, std::string& error)
{
    CollisionLib::MaterialsCatalog* c = CollisionLib::MaterialsCatalog::GetInstance();
    for (const char* name : {"TARMAC", "GRASS", "GRAVEL"})
        if (!c->FindMaterial(ZUN::CObjectId(name))) c->AddMaterial(ZUN::CObjectId(name));
    std::ifstream in(sampleFiles + "/Data/Tracks/TestStage/TestStage.adj.mesh", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CollisionLib::AdjMapBuilder mesh;
    ZUN::TString why;
    ZUN::CGrowableArray<uint8_t> bytes;
    if (!mesh.ParseText(text, why) || !mesh.Build(bytes, why)) {
        error = why.c_str();
        return nullptr;
    }
    auto map = std::make_unique<CXR_AdjMap>();
    if (map->LoadFromMemory(bytes.Data(), bytes.Count()) != 0) {
        error = map->GetLoadError();
        return nullptr;
    }
    return map;
}


// A track line of samples one metre apart: along +z from the origin when open; a circle of
// `samples` metres (starting at the origin, heading +z) when closed.
inline void MakeSpline(CXR_SampledSpline& spline, int samples, bool closed)
{
    std::vector<CXR_SplineInfo> v(static_cast<size_t>(samples));
    const float length = float(closed ? samples : samples - 1);
    const float r = length / 6.2831853f;
    for (int i = 0; i < samples; ++i) {
        const float d = float(i);
        v[size_t(i)].m_vPosition = closed ? ZUN::GVector3{r - r * std::cos(d / r), 0, r * std::sin(d / r)}
                                          : ZUN::GVector3{0, 0, d};
        v[size_t(i)].m_fDistanceToEnd = length - d;
        v[size_t(i)].m_iTriangle = i;
    }
    spline.Assign(v.data(), samples, length, closed);
}

} // namespace PhantomTest
