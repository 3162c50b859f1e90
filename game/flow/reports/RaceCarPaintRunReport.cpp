#include "game/flow/reports/RaceCarPaintRunReport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/TextureWriting.h"
#include "libs/db/CareerQueries.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"
#include "platform/render/Texture.h"

namespace {

std::string s_line;
std::string s_body;

// What the car's body shows: the size of the picture its paint takes and three of its texels
// as 0xAARRGGBB, at a fifth across (the paint's side of the body) and in the middle (the
// stripe), both half way down, and in the middle at two thirds down (where the two-colour
// livery projects its badge onto the back of the body), and two in the middle past the top
// edge of the roof in the picture (below); "not painted" while the picture keeps no 8-bit colour
// pixels.
std::string DescribeBody(const CVehicleCfg& car)
{
    using namespace ResourceManagement;
    ResourceParams request;
    if (!BuildCustomCarParams(car.Vehicle, ZUN::CObjectId(), car.Customization, request)) return {};
    QEL_GraphicResourceManager& graphics = QEL_GraphicResourceManager::GetInstance();
    const ZUN::ITexture* body = nullptr;
    {
        ScopedCriticalSection guard(graphics.GetLock());
        GraphicComponentResource* found = graphics.FindGraphicComponent(ZUN::CObjectId("Car"), &request, 0);
        if (!found || !found->GetObject()) return {};
        body = dynamic_cast<const ZUN::ITexture*>(QEL_GraphicResourceManager::FindBodyTexture(
            found->GetObject(), std::string(request.GetParam(ZUN::CObjectId("CarId")).view())));
    }
    if (!body) return "no body picture";
    const uint32_t w = body->GetWidth(), h = body->GetHeight();
    const uint8_t* level = body->GetLevelData(0);
    char text[320];
    if (!level || (body->GetFormat() != ZUN::kFormatColor && body->GetFormat() != ZUN::kFormatA8R8G8B8)) {
        std::snprintf(text, sizeof text, "%u x %u, not painted", unsigned(w), unsigned(h));
        return text;
    }
    const auto texel = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = level + (size_t(y) * w + x) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    const uint32_t badgeRow = h * 2 / 3;
    // Past the roof's edge of the body's pieces in the picture (v 0.988, near its last rows),
    // where the roof badge is spread across the seam: the second texel past it (the race's
    // work targets are the picture's size, so a work texel is a texel of it), then the first
    // beyond the spread.
    const uint32_t pastRoof = uint32_t(std::ceil(0.988 * h));
    const uint32_t spreadRow = std::min(h - 1, pastRoof + 1), beyondRow = std::min(h - 1, pastRoof + 2);
    std::snprintf(text, sizeof text,
                  "%u x %u, texel (%u, %u) %08X, texel (%u, %u) %08X, texel (%u, %u) %08X, spread texel (%u, %u) %08X, "
                  "beyond it (%u, %u) %08X",
                  unsigned(w), unsigned(h), unsigned(w / 5), unsigned(h / 2), unsigned(texel(w / 5, h / 2)),
                  unsigned(w / 2), unsigned(h / 2), unsigned(texel(w / 2, h / 2)), unsigned(w / 2), unsigned(badgeRow),
                  unsigned(texel(w / 2, badgeRow)), unsigned(w / 2), unsigned(spreadRow),
                  unsigned(texel(w / 2, spreadRow)), unsigned(w / 2), unsigned(beyondRow),
                  unsigned(texel(w / 2, beyondRow)));
    return text;
}

} // namespace

void RaceCarPaintRunReport::OnFrame()
{
    const CAbsRace* race = CurrentRace;
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i) {
        const CVehicleCfg* car = settings->Partecipant[i];
        if (!car || !car->Pilot.IsEqual(ResourceManagement::kCustomDriverId)) continue;
        const ResourceManagement::CrewLiveryInfo& paint = car->Customization.m_crewLivery;
        const std::string place = DB::FindCareerLivery(paint.m_liveryId)
                                      ? std::to_string(DB::GetCareerLiveryIndex(paint.m_liveryId) + 1)
                                      : std::string("none");
        ResourceManagement::ResourceParams livery;
        const bool asked = ResourceManagement::BuildLiveryParams(car->Vehicle, car->Customization, livery);
        char text[160];
        std::snprintf(text, sizeof text, "livery %s, %d colour(s) %08X %08X %08X, livery %s", place.c_str(),
                      int(paint.m_iColorCount), unsigned(paint.m_colors[0]), unsigned(paint.m_colors[1]),
                      unsigned(paint.m_colors[2]), asked ? "asked" : "not asked");
        s_line = text;
        s_body = DescribeBody(*car);
        return;
    }
}

void RaceCarPaintRunReport::Print(std::FILE* out)
{
    if (!s_line.empty()) std::fprintf(out, "Qel2 race car paint: %s\n", s_line.c_str());
    if (!s_body.empty()) std::fprintf(out, "Qel2 race car body: %s\n", s_body.c_str());
    const TextureWriting::PaintCounts painted = TextureWriting::GetPaintCounts();
    if (painted.onGpu || painted.onProcessor)
        std::fprintf(out, "Qel2 car textures painted: %u on the GPU, %u on the processor\n", unsigned(painted.onGpu),
                     unsigned(painted.onProcessor));
}

namespace {

const bool s_raceCarPaintAdded = ProgramReportLines::Add(&RaceCarPaintRunReport::Print);

} // namespace
