// What the render device was asked to draw in each race of the run, read from its record of
// each frame while the race runs (not while the loading thread builds or takes it down): the
// most draw calls of one frame and the most triangles (a draw's primitives once per copy it
// draws), printed in the run's report ("Qel2 race frames recorded: race 1: at most 187 draw
// calls and 11384 triangles a frame, 290 frames"). Headless this is what the window would be
// given, but for the window's own passes of the post effects.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"

namespace {

struct RaceDraws {
    int frames = 0;
    uint64_t mostDraws = 0;
    uint64_t mostTriangles = 0;
};

RaceEntries<RaceDraws> s_raceDraws;

void ReadRaceDraws()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    RaceDraws* entry = s_raceDraws.FollowBetweenWorks(race);
    if (!entry) return;
    const ZUN::CRenderDevice* device = RaceEntriesBase::RenderDeviceOf(race);
    if (!device) return;
    uint64_t draws = 0, triangles = 0;
    for (const ZUN::RenderEvent& e : device->GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kDraw) continue;
        const uint32_t copies = e.GetBufferDraw().instances;
        ++draws;
        triangles += uint64_t(e.value) * (copies ? copies : 1u);
    }
    if (draws == 0) return;
    ++entry->frames;
    entry->mostDraws = std::max(entry->mostDraws, draws);
    entry->mostTriangles = std::max(entry->mostTriangles, triangles);
}

void PrintRaceDraws(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_raceDraws.GetEntries().size(); ++i) {
        const RaceDraws& r = s_raceDraws.GetEntries()[i];
        if (r.frames == 0) continue;
        char text[200];
        std::snprintf(text, sizeof text, "race %zu: at most %llu draw calls and %llu triangles a frame, %d frames", i + 1,
                      (unsigned long long)r.mostDraws, (unsigned long long)r.mostTriangles, r.frames);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 race frames recorded: %s\n", line.c_str());
}

const bool s_raceDrawsReportAdded = ProgramReportLines::AddFrameReader(&ReadRaceDraws) && ProgramReportLines::Add(&PrintRaceDraws);

} // namespace
