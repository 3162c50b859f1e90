// What the race's labels over vehicles drew in the run's races, read from the current race
// each frame and printed in the run's report: for each race whose 3D overprint holds pages
// (the sample's "Data\Overprint3d\OverprintList.xml"), how many, the frames
// whose recorded label frame the render side plays held the pages' glyph quads, the most
// quads in one of them, and how far above the followed car the first page stood at the
// race's last frame ("Qel2 labels drawn: race 1: 1 page(s), 640 frames, up to 3 quads,
// 1.80 m over the car"). Nothing for races without pages.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/RaceEntries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/Overprint3DContainer.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"
#include "ui/page/Page.h"
#include "ui/page/PageManger.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"

namespace {

struct LabelRace {
    size_t pages = 0;
    int frames = 0;
    uint32_t mostQuads = 0;
    float height = 0.0f;
    bool placed = false;
};

RaceEntries<LabelRace> s_labelRaces;

// The vertices of the label frame the render side plays this frame.
uint32_t PlayedVertices(const UI::PageManger& pages)
{
    const UI::MT_Renderer& ring = pages.GetRenderer();
    const UI::Renderer* played = ring.GetRenderer(ring.GetRenderIndex());
    uint32_t vertices = 0;
    if (played)
        for (const UI::Renderer::Command& c : played->GetCommands()) vertices += c.vertexCount;
    return vertices;
}

void ReadLabels()
{
    auto* race = static_cast<CAbsRace*>(CurrentRace);
    LabelRace* entry = s_labelRaces.Follow(race);
    if (!entry) return;
    LabelRace& now = *entry;
    UI::PageManger* pages = race->GetOverprint3D().GetPageManager(0);
    if (!pages || pages->GetPageCount() == 0) return;
    now.pages = pages->GetPageCount();
    const uint32_t quads = PlayedVertices(*pages) / 6;
    if (quads > 0) ++now.frames;
    now.mostQuads = std::max(now.mostQuads, quads);
    const VData* player = race->GetHumanVData(0);
    const CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
    const CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr;
    if (const UI::Page* first = pages->GetPage(0); first && physics) {
        now.height = first->GetWorldTransform()(3, 1) - physics->m_oReference.m_vPos.y;
        now.placed = true;
    }
}

void PrintLabels(std::FILE* out)
{
    std::string line;
    for (size_t i = 0; i < s_labelRaces.GetEntries().size(); ++i) {
        const LabelRace& r = s_labelRaces.GetEntries()[i];
        if (r.pages == 0) continue;
        char text[200];
        char over[48] = "no car";
        if (r.placed) std::snprintf(over, sizeof over, "%.2f m over the car", double(r.height));
        std::snprintf(text, sizeof text, "race %zu: %zu page(s), %d frames, up to %u quads, %s", i + 1, r.pages,
                      r.frames, r.mostQuads, over);
        line += (line.empty() ? "" : "; ") + std::string(text);
    }
    if (!line.empty()) std::fprintf(out, "Qel2 labels drawn: %s\n", line.c_str());
}

const bool s_labelsReportAdded = ProgramReportLines::AddFrameReader(&ReadLabels) && ProgramReportLines::Add(&PrintLabels);

} // namespace
