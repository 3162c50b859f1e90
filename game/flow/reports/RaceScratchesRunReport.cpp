// The scratches the cars' body paint was drawn with in each race of the run, read from the
// render device's record of each frame while the race runs (not while the loading thread
// builds or takes it down): for each of the paint's six sectors (the fourth value of its
// "DirtFrontLeft" ... "DirtRearRight" in the materials drawn with "ProbedDirt") the most any
// frame drew, printed in the run's report ("Qel2 race paint scratches: race 1: front left
// 0.32, front right 0.00, middle left 0.00, middle right 0.00, rear left 0.00, rear right
// 0.00, in 290 frames"). The car's damage graphics write them from the damage model's
// scratch zones, so a crash shows on the sectors that hit; a race that drew no such paint
// prints nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"

namespace {

// The paint's sector values in sector order, and the sectors' names.
constexpr uint32_t kSectorValues[6] = {0x0FD6BE00u, 0x0FD6C400u, 0x0FD6BE07u, 0x0FD6C407u, 0x0FD6BE0Cu, 0x0FD6C40Cu};
const char* const kSectorNames[6] = {"front left", "front right", "middle left", "middle right", "rear left", "rear right"};

struct RaceScratches {
    int frames = 0;
    float most[6] = {0, 0, 0, 0, 0, 0};
};

RaceEntries<RaceScratches> s_raceScratches;

bool IsDirtPaint(const ZUN::Material& material)
{
    const ZUN::CEffect* effect = material.GetEffect();
    const ZUN::CEffect::Technique* technique = effect ? effect->FindTechnique(material.GetTechnique()) : nullptr;
    return technique && std::strcmp(technique->name.c_str(), "ProbedDirt") == 0;
}

void ReadRaceScratches()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    RaceScratches* entry = s_raceScratches.FollowBetweenWorks(race);
    if (!entry) return;
    const ZUN::CRenderDevice* device = RaceEntriesBase::RenderDeviceOf(race);
    if (!device) return;
    bool drawn = false;
    for (const ZUN::RenderEvent& e : device->GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kTechniqueBegin || !e.subject) continue;
        const auto* material = static_cast<const ZUN::Material*>(e.subject);
        if (!IsDirtPaint(*material)) continue;
        drawn = true;
        for (size_t s = 0; s < 6; ++s) {
            ZUN::GVector4 value{0, 0, 0, 0};
            if (material->FindVector4Param(ZUN::Graphics::ParamSemantic::FromId(kSectorValues[s]), &value))
                entry->most[s] = std::max(entry->most[s], value.w);
        }
    }
    if (drawn) ++entry->frames;
}

void PrintRaceScratches(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_raceScratches.GetEntries().size(); ++i) {
        const RaceScratches& r = s_raceScratches.GetEntries()[i];
        if (r.frames == 0) continue;
        std::string entry = "race " + std::to_string(i + 1) + ":";
        for (size_t s = 0; s < 6; ++s) {
            char text[48];
            std::snprintf(text, sizeof text, "%s %s %.2f", s ? "," : "", kSectorNames[s], double(r.most[s]));
            entry += text;
        }
        entry += ", in " + std::to_string(r.frames) + " frames";
        line += (line.empty() ? "" : "; ") + entry;
    }
    if (!line.empty()) std::fprintf(out, "Qel2 race paint scratches: %s\n", line.c_str());
}

const bool s_raceScratchesReportAdded =
    ProgramReportLines::AddFrameReader(&ReadRaceScratches) && ProgramReportLines::Add(&PrintRaceScratches);

} // namespace
