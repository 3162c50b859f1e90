/*
 * Shows the selected career car's upgrades and figures, and the buttons of the edit-car page.
 * OnActivate fills the data view, makes the garage the car's provider and picks the button list,
 * then commits the view last. FillDevelopList is the shared part: it needs no page, only a car and
 * the career modules, so the car selection page calls it as well, and its callers do the commit.
 * While the page exists it also offers cheats that change the upgrades of the selected car.
 */
#include "game/careerpages/CareerEditCarController.h"

#include "game/careerpages/CareerButtonListChoice.h"
#include "game/careerpages/CareerUpgradeRows.h"

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerTutorial.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using DataView::CareerEditCarDataView;

// One row ties a cheat's number to its effect. The constructor registers by that number, RunCheat
// searches by it and the destructor removes by it, so a number may appear only once in the table.
struct EditCarCheat {
    int32_t number;
    const char* name;
    // The upgrade raised; null: every upgrade back to its first level.
    const char* upgrade;
};

// The upgrade keys as the career database writes them, trailing blanks included.
constexpr EditCarCheat kEditCarCheats[] = {
    {18, "CAREER_UPGRADE_SUSPENSION", "Suspensions"},
    {19, "CAREER_UPGRADE_BRAKES", "Brakes"},
    {20, "CAREER_UPGRADE_AERODYNAMICS", "Aerodynamics "},
    {21, "CAREER_UPGRADE_GEARBOX", "Gear Box "},
    {22, "CAREER_UPGRADE_ENGINE", "Engine"},
    {23, "CAREER_RESET_UPGRADES", nullptr},
};

// Fractions are cut off, not rounded: 37.9 gives 37. Zero, negative values and NaN give 0, since
// converting a negative float to an unsigned type is undefined.
uint32_t Truncated(float value) { return value > 0.0f ? uint32_t(value) : 0u; }

} // namespace

CareerEditCarController::CareerEditCarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    // The callback captures this page, so it must not outlive it; the destructor walks the same
    // table to remove every entry.
    for (const EditCarCheat& cheat : kEditCarCheats)
        CheatManager::GetInstance().Register(
            CheatAction(cheat.number, cheat.name, [this](int32_t number) { RunCheat(number); }, nullptr, 0));
}

CareerEditCarController::~CareerEditCarController()
{
    for (const EditCarCheat& cheat : kEditCarCheats) CheatManager::GetInstance().Unregister(cheat.number);
}

void CareerEditCarController::RunCheat(int32_t number)
{
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    if (!cars) return;
    // The car is read when the cheat runs, not when it is registered, so the cheat acts on the car
    // selected at that moment.
    const ZUN::CObjectId car = cars->GetSelectedCar();
    for (const EditCarCheat& cheat : kEditCarCheats) {
        if (cheat.number != number) continue;
        if (cheat.upgrade) cars->RaiseUpgradeLevel(car, ZUN::CObjectId(cheat.upgrade));
        else cars->SetAllUpgradesToFirstLevel(car);
        return;
    }
}

void CareerEditCarController::OnActivate()
{
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    if (!cars) return;
    const ZUN::CObjectId car = cars->GetSelectedCar();
    auto* view = FrontEnd::ExistingDataView<CareerEditCarDataView>();
    // The office may be null here; FillDevelopList then shows no upgrades but still fills the
    // car's information.
    if (view) FillDevelopList(*view, car, *cars, FrontEnd::GetModule<ICareerOffice>(*this));
    // Kept for the output package. A car without a record leaves the category as it was.
    if (const DB::CareerVehicle* record = DB::FindCareerVehicle(car)) m_oSelectedCategory = record->m_oCategory;
    // ApplyProviderCar takes no argument and relies on the provider chosen just before, so these
    // two calls keep this order.
    cars->SetCarProvider(GameData::CareerIds::kGarageStep);
    cars->ApplyProviderCar();

    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarDataView>()) {
        const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        // Without the tutorial module the choice starts from kNoButtonList.
        const ZUN::CObjectId list = CareerButtonListChoice::Choose(
            *this, tutorial, tutorial ? tutorial->GetEditCarsButtonList() : CareerTypes::kNoButtonList);
        if (FrontEnd::FillButtonList(bar->Buttons, list)) {
            // The focus goes back to the first button only when a list was filled; otherwise it is
            // left alone.
            bar->InitialFocus.Set(0);
            bar->CurrentFocus.Set(0);
        }
        bar->CommitChanges();
    }
    if (view) view->CommitChanges();
}

void CareerEditCarController::FillDevelopList(CareerEditCarDataView& view, const ZUN::CObjectId& careerCar,
                                              const ICareerCars& cars, const ICareerOffice* office)
{
    const DB::CareerVehicle* record = DB::FindCareerVehicle(careerCar);
    // An unknown car returns before anything is written, so the view keeps what it showed.
    if (!record) return;
    CareerEditCarDataView::MovDevelopList& list = view.DevelopList.GetRecord();
    size_t row = 0;
    // The loop stops at the last upgrade or when the rows run out, whichever comes first; upgrades
    // beyond kRows are not shown. Without an office it does not run, and every row is hidden
    // below.
    for (size_t i = 0; office && i < DB::GetCareerUpgradeCount() && row < CareerEditCarDataView::kRows; ++i) {
        const DB::CareerUpgrade* upgrade = DB::GetCareerUpgrade(i);
        // A locked upgrade is skipped without using up a row. If only the first and third upgrades
        // are unlocked, they fill rows 0 and 1, with no gap between them.
        if (!upgrade || !office->IsItemUnlocked(GameData::CareerIds::kUpgrade, upgrade->GetId(), careerCar)) continue;
        const CareerUpgradeRows::State state = CareerUpgradeRows::Compute(*record, *upgrade, cars, *office);
        // Each upgrade has one row in three parallel lists, all at the same index. Fill gets all
        // three together with the computed state.
        CareerUpgradeRows::Fill(list.DevelopFully.Row(row), list.DevelopReq.Row(row), list.Develop.Row(row), *record,
                                *upgrade, state, *office, CareerUpgradeRows::kReadyToDevelop);
        list.DevelopFully[row].SetChanged(true);
        list.DevelopReq[row].SetChanged(true);
        list.Develop[row].SetChanged(true);
        ++row;
    }
    // Rows left over are hidden explicitly, because the view may still hold those of a car with
    // more unlocked upgrades. They are marked changed like the filled ones.
    for (; row < CareerEditCarDataView::kRows; ++row) {
        list.DevelopFully.Row(row).Visible.Set(false);
        list.DevelopReq.Row(row).Visible.Set(false);
        list.Develop.Row(row).Visible.Set(false);
        list.DevelopFully[row].SetChanged(true);
        list.DevelopReq[row].SetChanged(true);
        list.Develop[row].SetChanged(true);
    }
    view.Visible.Set(true);
    list.TitleDevelop.Set(TextLib::TextEntry("CAREER_EDIT_CARS_DEVELOPMENT_STATUS", 0));
    view.DevelopList.SetChanged(true);
    view.DevelopPart.GetRecord().Visible.Set(false);
    view.DevelopPart.SetChanged(true);
    FillEditCarInfo(view.InfoList.GetRecord(), careerCar);
    view.InfoList.SetChanged(true);
    view.NewComponent.GetRecord().Visible.Set(false);
    view.NewComponent.SetChanged(true);
}

void CareerEditCarController::FillEditCarInfo(DataView::CareerEditCarInfo& info, const ZUN::CObjectId& careerCar)
{
    const DB::CareerVehicle* record = DB::FindCareerVehicle(careerCar);
    const DB::Vehicle* vehicle = record ? DB::FindVehicle(record->m_oVehicleKey) : nullptr;
    const DB::Category* category = record ? DB::FindCategory(record->m_oCategory) : nullptr;
    const DB::Manufacturer* maker = vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr;
    // All or nothing: if the vehicle, category or manufacturer is missing, no field is touched, so
    // figures of two cars are never mixed.
    if (!vehicle || !category || !maker) return;
    // These three figures are halved before the cut, so 75 becomes 37.5 and shows as 37. The
    // overall figure below is used at full size.
    info.AccelerateDifficultyBar.Set(Truncated(vehicle->m_fAcceleration * 0.5f));
    info.HandlingDifficultyBar.Set(Truncated(vehicle->m_fHandling * 0.5f));
    info.MaxSpeedDifficultyBar.Set(Truncated(vehicle->m_fMaxSpeed * 0.5f));
    info.OverallDifficultyBar.Set(Truncated(vehicle->m_fOverall));
    info.CarName.Set(vehicle->m_Texts);
    info.Category.Set(category->m_szMainLogo.c_str());
    info.CarBrandPic.Set(maker->m_szBrandTextureNamePicLeft.c_str());
}

void CareerEditCarController::Update(float dt)
{
    // The delay counts only while a reveal is pending. Once it is reached, both clips are sent on
    // and the flag is cleared, so the reveal does not repeat on every frame.
    if (!m_bRevealPending) return;
    m_fRevealTimer += dt;
    if (m_fRevealTimer < kRevealDelay) return;
    const Widgets::Action& frame = GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kPage));
    frame({ZUN::GVariant::FromText("MOV_develop_list"), ZUN::GVariant::FromInt(1)});
    frame({ZUN::GVariant::FromText("MOV_info_list"), ZUN::GVariant::FromInt(1)});
    m_bRevealPending = false;
}

void CareerEditCarController::ShowFocusedButtonInNavBar() const
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarDataView>();
    if (!bar) return;
    const int32_t index = bar->CurrentFocus.Get();
    // A focus outside the button list leaves the nav bar's text and confirm button unchanged.
    if (index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::Button& button = bar->Buttons.Row(size_t(index));
    TextLib::TextEntry description;
    description.Assign(button.Description.Get());
    FrontEnd::ChangeNavBarDescription(description);
    // A locked button keeps its description in the nav bar but loses the confirm button; moving to
    // an unlocked one brings it back.
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", button.State.Get() != CXR_ZOMultiStateObject::kLocked);
}

void CareerEditCarController::HandleAction(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&)
{
    // The first display is handled like a focus change, as the nav bar needs the text of the
    // button focused from the start.
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED") || FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON"))
        ShowFocusedButtonInNavBar();
    // The page's back button: back to the garage.
    else if (FrontEnd::EventIs(name, "BACK"))
        FrontEnd::FireLabel(*this, "BACK");
}

void CareerEditCarController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    // Declared even when no category is known, so the receiver may be handed an empty id and has
    // to check it.
    builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>("SelectedCategory"));
}

// Hands on the category that OnActivate took from the selected car's record.
void CareerEditCarController::FillOutputPackage(DataPackage& package)
{
    package.SetValue("SelectedCategory", &m_oSelectedCategory);
}
