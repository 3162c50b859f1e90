// What the race world's terrain section drew in the run's races, read from the current race
// each frame and printed in the run's report: for each race whose world's terrain section
// holds patches (the meadow stage's height-map ground), how many, the cells of the grid it
// displaces, the frames in which it drew patches displaced on that grid, and the most
// patches a frame drew displaced (with the grid vertices they displaced) and from their own
// meshes ("Qel2 tessellation: race 1: 105 patch(es), grid 64 x 64 cells, displaced in 400
// frames, up to 4 patch(es) a frame (16900 vertices displaced), up to 30 on their own
// meshes"). Nothing for races without terrain patches.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/renderlib/sections/TessellablePVSRenderSection.h"

namespace {

struct TessellationRace {
    size_t patches = 0;
    uint32_t cellsX = 0, cellsZ = 0;
    int displacedFrames = 0;
    uint32_t mostDisplaced = 0, mostOwn = 0;
    uint64_t mostVertices = 0;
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
    }
}

void PrintTessellation(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_tessellationRaces.GetEntries().size(); ++i) {
        const TessellationRace& r = s_tessellationRaces.GetEntries()[i];
        if (r.patches == 0) continue;
        char text[240];
        std::snprintf(text, sizeof text,
                      "race %zu: %zu patch(es), grid %u x %u cells, displaced in %d frames, up to %u patch(es) a frame "
                      "(%llu vertices displaced), up to %u on their own meshes",
                      i + 1, r.patches, r.cellsX, r.cellsZ, r.displacedFrames, r.mostDisplaced,
                      (unsigned long long)r.mostVertices, r.mostOwn);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 tessellation: %s\n", line.c_str());
}

const bool s_tessellationReportAdded =
    ProgramReportLines::AddFrameReader(&ReadTessellation) && ProgramReportLines::Add(&PrintTessellation);

} // namespace
