// What the stages' instanced scenery drew in the run's races, read from the current race each
// frame and printed in the run's report: for each race whose track world holds instanced
// objects (the test stage's firs and road posts), how many and their copies, the frames whose
// draws took copies from an instance stream, and the most copies drawn in one frame ("Qel2
// instances drawn: race 1: 2 instanced object(s) of 96 instance(s), 212 frames, up to 156
// instances a frame"). A copy counts once per draw of one of its meshes (a fir's trunk and its
// crown are two). Nothing for races without instanced objects.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "platform/render/Engine.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/World.h"

namespace {

struct InstancesRace {
    size_t models = 0;
    size_t instances = 0;
    int frames = 0;
    uint64_t mostDrawn = 0;
};

RaceEntries<InstancesRace> s_instancesRaces;

// The instanced objects of the world the race draws its track from, and their copies.
void CountModels(ZUN::CWorld& track, InstancesRace& now)
{
    now.models = 0;
    now.instances = 0;
    ZUN::TManager<ZUN::CObject3d>& objects = track.GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (!object || object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
        ++now.models;
        if (const ZUN::CInstanceBuffer* buffer = static_cast<ZUN::CInstancingLODModel3d*>(object)->GetDrawnInstanceBuffer())
            now.instances += buffer->GetEntries().size();
    }
}

// The copies the frame's draws took from instance streams.
uint64_t DrawnInstances(const ZUN::CRenderDevice& device)
{
    uint64_t drawn = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kDraw) continue;
        const ZUN::SBufferDraw& d = e.GetBufferDraw();
        if (d.instanceStream) drawn += d.instances;
    }
    return drawn;
}

void ReadInstances()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    InstancesRace* entry = s_instancesRaces.FollowBetweenWorks(race);
    if (!entry) return;
    InstancesRace& now = *entry;
    const auto* built = dynamic_cast<const CRace*>(race);
    ZUN::CGameWorld* world = built ? built->GetGameWorld() : nullptr;
    ZUN::CWorld* track = world ? world->GetSourceWorld() : nullptr;
    if (!track) return;
    CountModels(*track, now);
    if (now.models == 0) return;
    const ZUN::CEngine* engine = world->GetEngine();
    const ZUN::CRenderDevice* device = engine ? engine->GetRenderDevice() : nullptr;
    if (!device) return;
    const uint64_t drawn = DrawnInstances(*device);
    if (drawn > 0) ++now.frames;
    now.mostDrawn = std::max(now.mostDrawn, drawn);
}

void PrintInstances(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_instancesRaces.GetEntries().size(); ++i) {
        const InstancesRace& r = s_instancesRaces.GetEntries()[i];
        if (r.models == 0) continue;
        char text[200];
        std::snprintf(text, sizeof text, "race %zu: %zu instanced object(s) of %zu instance(s), %d frames, up to %llu instances a frame",
                      i + 1, r.models, r.instances, r.frames, (unsigned long long)r.mostDrawn);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 instances drawn: %s\n", line.c_str());
}

const bool s_instancesReportAdded = ProgramReportLines::AddFrameReader(&ReadInstances) && ProgramReportLines::Add(&PrintInstances);

} // namespace
