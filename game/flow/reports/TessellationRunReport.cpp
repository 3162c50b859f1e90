// What the race world's terrain section drew in the run's races, read from the current race
// each frame and printed in the run's report: for each race whose world's terrain section
// holds patches (the meadow stage's height-map ground), how many, the cells of the grid it
// displaces, the frames in which it drew patches displaced on that grid, and the most
// patches a frame drew displaced (with the grid vertices they displaced) and from their own
// meshes, and which way the displaced ones were lifted: the most a frame on the world's height
// map (the compact grid; with the map's texels and the most patches its height-map section
// wrote into it at once), through the stitched list, and near the camera from their own
// heights pictures without a map ("Qel2 tessellation: race 1: 105 patch(es), grid 20 x 20
// cells, displaced in 400 frames, up to 30 patch(es) a frame (13230 vertices displaced), up
// to 40 on their own meshes; on the height map up to 30 a frame (128 x 128 texels, 45 patch(es)
// written), stitched up to 0, near without a map up to 0"). Nothing for races without terrain
// patches.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/renderlib/sections/HeightmapGenRenderSection.h"
#include "libs/renderlib/sections/TessellablePVSRenderSection.h"

namespace {

struct TessellationRace {
    size_t patches = 0;
    uint32_t cellsX = 0, cellsZ = 0;
    int displacedFrames = 0;
    uint32_t mostDisplaced = 0, mostOwn = 0;
    uint64_t mostVertices = 0;
    uint32_t mostOnMap = 0, mostStitched = 0, mostNear = 0;
    uint32_t mapWidth = 0, mapHeight = 0, mostWritten = 0;
};

RaceEntries<TessellationRace> s_tessellationRaces;

void ReadTessellation()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    TessellationRace* entry = s_tessellationRaces.FollowBetweenWorks(race);
    if (!entry) return;
    const auto* built = dynamic_cast<const CRace*>(race);
    ZUN::CGameWorld* world = built ? built->GetGameWorld() : nullptr;
    if (!world) return;
    std::vector<RenderLib::CWorldRenderSection*> sections;
    world->CollectRenderSectionsByClass(RenderLib::TessellablePVSRenderSection::kClassId, sections);
    TessellationRace& now = *entry;
    for (RenderLib::CWorldRenderSection* found : sections) {
        auto* section = static_cast<RenderLib::TessellablePVSRenderSection*>(found);
        const size_t patches = section->GetObjects().GetSize();
        if (patches == 0) continue;
        now.patches = patches;
        if (section->GetGridMesh()) {
            now.cellsX = section->GetCellsX();
            now.cellsZ = section->GetCellsZ();
        }
        const auto& tally = section->GetLastDrawTally();
        if (tally.displacedPatches > 0) ++now.displacedFrames;
        now.mostDisplaced = std::max(now.mostDisplaced, tally.displacedPatches);
        now.mostVertices = std::max(now.mostVertices, tally.displacedVertices);
        now.mostOwn = std::max(now.mostOwn, tally.ownMeshPatches);
        now.mostOnMap = std::max(now.mostOnMap, tally.heightMapPatches);
        now.mostStitched = std::max(now.mostStitched, tally.stitchedPatches);
        now.mostNear = std::max(now.mostNear, tally.displacedPatches - tally.heightMapPatches);
    }
    sections.clear();
    world->CollectRenderSectionsByClass(RenderLib::HeightmapGenRenderSection::kClassId, sections);
    for (RenderLib::CWorldRenderSection* found : sections) {
        auto& manager = static_cast<RenderLib::HeightmapGenRenderSection*>(found)->GetHeightmapManager();
        if (const ZUN::ITexture* map = manager.GetHeightMap()) {
            now.mapWidth = map->GetWidth();
            now.mapHeight = map->GetHeight();
        }
        now.mostWritten = std::max(now.mostWritten, manager.GetHeldMeshes());
    }
}

void PrintTessellation(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_tessellationRaces.GetEntries().size(); ++i) {
        const TessellationRace& r = s_tessellationRaces.GetEntries()[i];
        if (r.patches == 0) continue;
        char text[400];
        std::snprintf(text, sizeof text,
                      "race %zu: %zu patch(es), grid %u x %u cells, displaced in %d frames, up to %u patch(es) a frame "
                      "(%llu vertices displaced), up to %u on their own meshes; on the height map up to %u a frame "
                      "(%u x %u texels, %u patch(es) written), stitched up to %u, near without a map up to %u",
                      i + 1, r.patches, r.cellsX, r.cellsZ, r.displacedFrames, r.mostDisplaced,
                      (unsigned long long)r.mostVertices, r.mostOwn, r.mostOnMap, r.mapWidth, r.mapHeight,
                      r.mostWritten, r.mostStitched, r.mostNear);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 tessellation: %s\n", line.c_str());
}

const bool s_tessellationReportAdded =
    ProgramReportLines::AddFrameReader(&ReadTessellation) && ProgramReportLines::Add(&PrintTessellation);

} // namespace
