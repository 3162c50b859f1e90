// What the stages' after-effect time lines did in the run's races, read from the current race
// each frame and printed in the run's report: for each race whose camera manager holds a time
// line read from its stage's node file, the file, its nodes (with the two the camera adds at the
// ends), the frames it was published in ("AfterEffects.SplineBased", while its camera is the
// current one), the last node it sampled from, and the lowest and highest exposure the frame's
// grading then took ("Qel2 after-effect time line: race 1: Data\Tracks\...AB.sba, 6 nodes,
// 812 frames, up to node 4, exposure 0.80 to 1.00"). A time line whose file was refused says
// why in place of its nodes. Nothing for races whose stage names no node file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

struct TimeLineRace {
    std::string file;
    std::string refusal;
    size_t nodes = 0;
    int frames = 0;
    uint32_t lastSegment = 0;
    float lowestExposure = 0.0f;
    float highestExposure = 0.0f;
};

std::vector<TimeLineRace> s_races;
const void* s_manager = nullptr;
const cameralib::CXR_AfxTimeLineBehav* s_timeLine = nullptr;

const cameralib::CXR_AfxTimeLineBehav* TimeLineOf(const CXR_RaceViewManger& cameras)
{
    for (size_t i = 0; i < cameras.GetBehaviourCount(); ++i)
        if (const auto* t = dynamic_cast<const cameralib::CXR_AfxTimeLineBehav*>(cameras.GetBehaviour(i))) return t;
    return nullptr;
}

void ReadRace()
{
    const CAbsRace* race = CurrentRace.Get();
    auto* cameras = race ? dynamic_cast<CXR_RaceViewManger*>(race->GetRaceViewManager()) : nullptr;
    if (cameras != s_manager) {
        s_manager = cameras;
        s_timeLine = cameras ? TimeLineOf(*cameras) : nullptr;
        const auto* params =
            s_timeLine ? static_cast<const cameralib::CXR_AfxTimeLineBehav::SXR_Params*>(s_timeLine->GetParams()) : nullptr;
        std::string file;
        if (params && params->m_szFileName[0]) cameralib::CXR_AfxTimeLineBehav::MakeFileName(*params, file);
        // Only a stage that names a node file has a time line to tell of.
        if (file.empty()) s_timeLine = nullptr;
        if (s_timeLine) {
            s_races.emplace_back();
            s_races.back().file = file;
        }
    }
    if (!s_timeLine || s_races.empty()) return;
    TimeLineRace& now = s_races.back();
    now.refusal = s_timeLine->GetLoadError();
    now.nodes = s_timeLine->GetNodes().Count();
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* binding =
        registry ? registry->Find(cameralib::CXR_AfxTimeLineBehav::kRegistryName) : nullptr;
    if (!binding || binding->pObject != s_timeLine) return;
    const float exposure = cameras->GetContext().afx.m_Bloom.m_CLUT.m_fExposure;
    now.lowestExposure = now.frames ? std::min(now.lowestExposure, exposure) : exposure;
    now.highestExposure = now.frames ? std::max(now.highestExposure, exposure) : exposure;
    now.lastSegment = std::max(now.lastSegment, s_timeLine->GetSegment());
    ++now.frames;
}

void Print(std::FILE* out)
{
    if (s_races.empty()) return;
    std::string line;
    for (size_t i = 0; i < s_races.size(); ++i) {
        const TimeLineRace& r = s_races[i];
        char text[400];
        if (!r.refusal.empty())
            std::snprintf(text, sizeof text, "race %zu: %s refused (%s), %zu nodes, %d frames", i + 1, r.file.c_str(),
                          r.refusal.c_str(), r.nodes, r.frames);
        else
            std::snprintf(text, sizeof text, "race %zu: %s, %zu nodes, %d frames, up to node %u, exposure %.2f to %.2f",
                          i + 1, r.file.c_str(), r.nodes, r.frames, r.lastSegment + 1, double(r.lowestExposure),
                          double(r.highestExposure));
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    std::fprintf(out, "Qel2 after-effect time line: %s\n", line.c_str());
}

const bool s_timeLineReportAdded = ProgramReportLines::AddFrameReader(&ReadRace) && ProgramReportLines::Add(&Print);

} // namespace
