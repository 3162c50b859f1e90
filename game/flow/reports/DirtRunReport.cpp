// How dirty the player's car got in the run's races, read from the current race each frame and
// printed in the run's report: the highest coarse and fine dirt the body's paint took in its
// sectors (the body dirt behaviour's values, 0 to 1) in the race's first frame and its last,
// and the most the rims held of each ("Qel2 race dirt: race 1: the body's coarse dirt 0.00 at
// the start, 0.21 at the end, its fine 0.00 and 0.00; the rims' coarse up to 0.35, fine up to
// 0.00"). Nothing for a race whose player's car shows no dirt.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/BehaviourOfClass.h"
#include "game/flow/reports/RaceEntries.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/vehicle/DirtBehaviour.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"

namespace {

struct DirtRace {
    int frames = 0;
    float startCoarse = 0.0f, startFine = 0.0f;
    float endCoarse = 0.0f, endFine = 0.0f;
    float rimCoarse = 0.0f, rimFine = 0.0f;
};

RaceEntries<DirtRace> s_dirtRaces;

// The most of the type any of the car's rims holds.
float RimLevel(const DirtComponent& dirt, const DirtProperties& rules, const char* type)
{
    const DirtType* found = rules.FindDirtType(ZUN::CObjectId(type));
    float most = 0.0f;
    for (const char* rim : {"RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"}) {
        const DirtyPartSlot* slot = rules.FindPart(ZUN::CObjectId(rim));
        const DirtyPart* part = slot ? dirt.GetPart(slot->index) : nullptr;
        if (part && found) most = std::max(most, part->GetLevel(found->channel));
    }
    return most;
}

void ReadDirt()
{
    const CAbsRace* race = CurrentRace.Get();
    DirtRace* entry = s_dirtRaces.FollowBetweenWorks(race);
    const VData* player = race ? race->GetHumanVData(0) : nullptr;
    CXR_BaseVehicle* vehicle = player ? player->vehicle : nullptr;
    GCLib::GraphicComponentInterface* graphics = vehicle ? vehicle->GetGraphicComponent() : nullptr;
    GCLib::GraphicComponentInterface* body = graphics ? graphics->FindChildComponent(ZUN::CObjectId("Vehicle")) : nullptr;
    GCLib::DirtBehaviour* paint = FindBehaviourOfClass<GCLib::DirtBehaviour>(body, GCLib::DirtBehaviour::kClassId);
    if (!entry || !paint) return;
    // The body's dirt as its paint takes it: the highest of every item's sectors (a detached
    // part's, below 0, counts as none).
    float coarse = 0.0f, fine = 0.0f;
    for (size_t i = 0; i < paint->GetRecordCount(); ++i)
        for (const GCLib::SectorBasedBehaviour::SectorValue& sector : paint->GetRecord(i).sectors) {
            coarse = std::max(coarse, sector.c[0]);
            fine = std::max(fine, sector.c[1]);
        }
    DirtRace& now = *entry;
    if (now.frames++ == 0) {
        now.startCoarse = coarse;
        now.startFine = fine;
    }
    now.endCoarse = coarse;
    now.endFine = fine;
    const CXR_BaseVehicleManager* manager = race->GetVehicleManager();
    const DirtProperties* rules = manager ? manager->GetTrackDirt() : nullptr;
    if (const DirtComponent* dirt = vehicle->GetDirtComponent(); dirt && rules) {
        now.rimCoarse = std::max(now.rimCoarse, RimLevel(*dirt, *rules, "Coarse"));
        now.rimFine = std::max(now.rimFine, RimLevel(*dirt, *rules, "Fine"));
    }
}

void PrintDirt(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_dirtRaces.GetEntries().size(); ++i) {
        const DirtRace& r = s_dirtRaces.GetEntries()[i];
        if (!r.frames) continue;
        char text[240];
        std::snprintf(text, sizeof text,
                      "race %zu: the body's coarse dirt %.2f at the start, %.2f at the end, its fine %.2f and %.2f; the "
                      "rims' coarse up to %.2f, fine up to %.2f",
                      i + 1, double(r.startCoarse), double(r.endCoarse), double(r.startFine), double(r.endFine),
                      double(r.rimCoarse), double(r.rimFine));
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 race dirt: %s\n", line.c_str());
}

const bool s_dirtReportAdded = ProgramReportLines::AddFrameReader(&ReadDirt) && ProgramReportLines::Add(&PrintDirt);

} // namespace
