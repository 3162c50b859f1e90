// What the stages' cloth did in the run's races, read from the current race each frame and
// printed in the run's report: for each race whose physics hung a cloth between two of the
// stage's poles, the cloths made, the frames any was simulated in and the moving points
// stepped over them (the grid's points but the two pinned columns, once a frame), the cloths
// torn, and the most strips the cloth graphics drew in one frame ("Qel2 cloth: race 1: 1
// cloth(s) made, 212 frames simulated, 2968 particles stepped, 1 torn, up to 1 strip(s)
// drawn"). Nothing for races without a cloth.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "game/race/animators/ClothInstance.h"
#include "game/race/animators/ClothManager.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "game/components/PhysicsSimulation.h"
#include "libs/gamelib/graphics/GfxClothGroup.h"
#include "libs/gamelib/graphics/GraphicsManager.h"

namespace {

struct ClothRace {
    std::set<std::pair<size_t, int32_t>> made; // instance and generation
    std::set<std::pair<size_t, int32_t>> torn;
    int frames = 0;
    long long particles = 0;
    size_t mostDrawn = 0;
};

RaceEntries<ClothRace> s_clothRaces;

void ReadCloth()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    CXR_BaseVehicleManager* vehicles = race ? race->GetVehicleManager() : nullptr;
    PhysicsSimulation* physics = vehicles ? vehicles->GetPhysicsSimulation() : nullptr;
    const auto* cloth = physics ? dynamic_cast<const PhysicsAnimators::ClothManager*>(physics->GetClothAnimator()) : nullptr;
    ClothRace* entry = s_clothRaces.Follow(race);
    if (!cloth || !entry) return;
    ClothRace& now = *entry;
    bool simulated = false;
    for (size_t i = 0; i < cloth->GetInstanceCount(); ++i) {
        const PhysicsAnimators::ClothInstance& c = cloth->GetInstance(i);
        if (!c.active) continue;
        now.made.insert({i, c.generation});
        if (c.IsTorn()) now.torn.insert({i, c.generation});
        if (!c.simulating) continue;
        simulated = true;
        now.particles += (long long)(std::max(0, c.columns - 2)) * c.rows;
    }
    if (simulated) ++now.frames;
    const auto* graphics = dynamic_cast<const CXR_GraphicsManager*>(vehicles->GetRaceGraphics());
    for (size_t g = 0; graphics && g < graphics->GetClothGroupCount(); ++g)
        if (const GfxClothGroup* group = graphics->GetClothGroup(g))
            now.mostDrawn = std::max(now.mostDrawn, group->GetDrawn().size());
}

void PrintCloth(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_clothRaces.GetEntries().size(); ++i) {
        const ClothRace& r = s_clothRaces.GetEntries()[i];
        if (r.made.empty()) continue;
        char text[220];
        std::snprintf(text, sizeof text,
                      "race %zu: %zu cloth(s) made, %d frames simulated, %lld particles stepped, %zu torn, up to %zu "
                      "strip(s) drawn",
                      i + 1, r.made.size(), r.frames, r.particles, r.torn.size(), r.mostDrawn);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 cloth: %s\n", line.c_str());
}

const bool s_clothReportAdded = ProgramReportLines::AddFrameReader(&ReadCloth) && ProgramReportLines::Add(&PrintCloth);

} // namespace
