/*
 * Prints the career car's livery and colours, and the paint held by the menus' scene, to a stdio
 * stream. Pages register themselves through the setters in two file-level pointers, and Print
 * reads whichever is set at that moment. It reaches the career cars and the 3D scene through that
 * page's modules, so with no page registered it prints nothing. Nobody calls Print directly here:
 * a static initialiser at the end of the file hands it to the report's list.
 */
#include "game/careerpages/CareerPaintRunReport.h"

#include <string>

#include "game/career/ICareerCars.h"
#include "game/careerpages/CareerColourSwatch.h"
#include "game/careerpages/CareerPaintCarController.h"
#include "game/careerpages/CareerPaintChoiceController.h"
#include "game/careerpages/CareerPaintColorController.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/DynamicTransformedMenuBarNewDataView.h"

namespace {

// Borrowed pointers: a page has to clear its own before it is destroyed, or Print would read a
// dead object.
const CareerPaintChoiceController* s_pOpen = nullptr;
const CareerPaintCarController* s_pHub = nullptr;

// The lookup comes first so that an unknown id never reaches the index query. The index counts
// from 0 and the report from 1, so index 4 prints as "5".
std::string ColourPlace(const ZUN::CObjectId& id)
{
    return DB::FindCareerColor(id) ? std::to_string(DB::GetCareerColorIndex(id) + 1) : std::string("none");
}

} // namespace

void CareerPaintRunReport::SetOpen(const CareerPaintChoiceController* page) { s_pOpen = page; }

void CareerPaintRunReport::Close(const CareerPaintChoiceController* page)
{
    // Only the registered page can clear the pointer. If page B registers before page A closes,
    // A's late call leaves B in place.
    if (s_pOpen == page) s_pOpen = nullptr;
}

void CareerPaintRunReport::SetHubOpen(const CareerPaintCarController* hub) { s_pHub = hub; }

void CareerPaintRunReport::CloseHub(const CareerPaintCarController* hub)
{
    if (s_pHub == hub) s_pHub = nullptr;
}

void CareerPaintRunReport::Print(std::FILE* out)
{
    // A choice page wins over the hub when both are registered. The cast gives both branches of
    // the conditional one common type.
    const ViewController* page = s_pOpen ? static_cast<const ViewController*>(s_pOpen) : s_pHub;
    const ICareerCars* cars = page ? FrontEnd::GetModule<ICareerCars>(*page) : nullptr;
    // A null page leaves cars null too, so past this return page can be dereferenced.
    if (!cars) return;
    const ZUN::CObjectId livery = cars->GetLivery();
    const std::string pattern =
        DB::FindCareerLivery(livery) ? std::to_string(DB::GetCareerLiveryIndex(livery) + 1) : std::string("none");
    const std::string worn = "livery " + pattern + ", colours " + ColourPlace(cars->GetPrimaryColor()) + " " +
                             ColourPlace(cars->GetSecondaryColor()) + " " + ColourPlace(cars->GetThirdColor());
    if (s_pOpen) {
        std::fprintf(out, "Qel2 career paint page: items %zu, %s\n", s_pOpen->GetItems().size(), worn.c_str());
        // A colour page's swatches as its bar shows them, and the previews told to the other pages.
        if (dynamic_cast<const CareerPaintColorController*>(s_pOpen)) {
            const auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicTransformedMenuBarNewDataView>();
            std::string swatches;
            // Without the bar's data view the loop never starts and the line below says "none".
            for (size_t i = 0; bar && i < bar->Images.GetCount(); ++i) {
                const char* swatch = CareerColourSwatch::Of(bar->Images[i].GetRecord());
                swatches += std::string(" ") + (swatch ? swatch : "none");
            }
            // Each swatch brings its own leading space, which is why the format has none after the
            // colon.
            std::fprintf(out, "Qel2 career paint swatches:%s, focus changes told %u\n",
                         swatches.empty() ? " none" : swatches.c_str(), unsigned(s_pOpen->GetFocusNotices()));
        }
    } else
        std::fprintf(out, "Qel2 career paint hub: %s\n", worn.c_str());
    // The paint the menus' scene asks the player's car for.
    const auto* scene = dynamic_cast<const Resources3dModule*>(FrontEnd::GetModule<IResources3dModule>(*page));
    // GetPlayerCustomization is called on the concrete module, hence the cast from the interface;
    // a module of another class ends the report here.
    const ResourceManagement::VehicleCustomization* custom = scene ? scene->GetPlayerCustomization() : nullptr;
    if (!custom) return;
    const ResourceManagement::CrewLiveryInfo& paint = custom->m_crewLivery;
    const std::string shown = DB::FindCareerLivery(paint.m_liveryId)
                                  ? std::to_string(DB::GetCareerLiveryIndex(paint.m_liveryId) + 1)
                                  : std::string("none");
    // All three colour slots are printed whatever the count says.
    std::fprintf(out, "Qel2 shown car paint: livery %s, %d colour(s) %08X %08X %08X\n", shown.c_str(),
                 int(paint.m_iColorCount), unsigned(paint.m_colors[0]), unsigned(paint.m_colors[1]),
                 unsigned(paint.m_colors[2]));
}

namespace {

// The constant exists for its initialiser, which registers Print during static initialisation.
const bool s_paintReportAdded =
    ProgramReportLines::Add(&CareerPaintRunReport::Print, ProgramReportLines::Place::kModes);

} // namespace
