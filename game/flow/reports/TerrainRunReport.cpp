// What the height-map ground did in the run's races, read from the current race each frame
// and printed in the run's report: for each race whose track surface is a height map (the
// meadow stage's, built by adjtool from its ground description), its grid and surfaces, the
// frames the player's car's wheels followed it, the frames on each surface, and the range of
// heights the first wheel's follower stood at ("Qel2 terrain: race 1: height map 96 x 200
// samples, 2 surface(s), followed in 400 frames, GRAVEL 380, GRASS 20, heights -0.80 to 3.10
// m"). Nothing for races on another ground.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/VData.h"
#include "libs/physics/Wheel.h"

namespace {

struct TerrainRace {
    bool heightMap = false;
    uint32_t columns = 0, rows = 0;
    size_t surfaces = 0;
    int followed = 0;
    std::map<std::string, int> onSurface;
    float lowest = 0.0f, highest = 0.0f;
};

RaceEntries<TerrainRace> s_terrainRaces;

void ReadTerrain()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    TerrainRace* entry = s_terrainRaces.FollowBetweenWorks(race);
    if (!entry) return;
    const auto* built = dynamic_cast<const CRace*>(race);
    const CollisionLib::GridTerrain* grid =
        CollisionLib::GridTerrain::FromTerrain(built ? built->GetTrackSurface() : nullptr);
    if (!grid) return;
    TerrainRace& now = *entry;
    now.heightMap = true;
    now.columns = grid->GetSamplesX();
    now.rows = grid->GetSamplesZ();
    now.surfaces = grid->GetSurfaces().Count();
    const VData* player = race->GetHumanVData(0);
    const CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
    const CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr;
    const Physics::Wheel* wheel = physics && physics->GetWheelCount() > 0 ? physics->GetWheel(0) : nullptr;
    const CollisionLib::TerrainFollower* follower = wheel ? wheel->GetTerrainFollower() : nullptr;
    if (!follower) return;
    const float height = follower->GetPosition().y;
    now.lowest = now.followed == 0 ? height : std::min(now.lowest, height);
    now.highest = now.followed == 0 ? height : std::max(now.highest, height);
    ++now.followed;
    for (size_t i = 0; i < grid->GetSurfaces().Count(); ++i)
        if (grid->GetSurfaces()[i].material && grid->GetSurfaces()[i].material == follower->GetSurfaceMaterial()) {
            ++now.onSurface[std::string(grid->GetSurfaces()[i].materialName.view())];
            break;
        }
}

void PrintTerrain(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_terrainRaces.GetEntries().size(); ++i) {
        const TerrainRace& r = s_terrainRaces.GetEntries()[i];
        if (!r.heightMap) continue;
        char text[200];
        std::snprintf(text, sizeof text, "race %zu: height map %u x %u samples, %zu surface(s), followed in %d frames", i + 1,
                      r.columns, r.rows, r.surfaces, r.followed);
        std::string entry = text;
        for (const auto& [name, frames] : r.onSurface) entry += ", " + name + " " + std::to_string(frames);
        std::snprintf(text, sizeof text, ", heights %.2f to %.2f m", double(r.lowest), double(r.highest));
        line += (line.empty() ? "" : "; ") + entry + text;
    }
    if (!line.empty()) std::fprintf(out, "Qel2 terrain: %s\n", line.c_str());
}

const bool s_terrainReportAdded = ProgramReportLines::AddFrameReader(&ReadTerrain) && ProgramReportLines::Add(&PrintTerrain);

} // namespace
