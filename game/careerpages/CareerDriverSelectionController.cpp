/*
 * Builds the list of cars the player may pick and keeps the menu bar, the nav bar's sheet and the
 * development detail in step with the focused one. OnActivate chooses the list, from the coming
 * event or from a category, and focuses its first car. Later events arrive through HandleAction,
 * which moves the focus or takes the focused car. Focus changes also rewind two clips of the
 * edit-car page, and Update starts them again after a delay. m_aCars and m_iFocused are shared by
 * all of this: while the list has cars, the index points at one of them.
 */
#include "game/careerpages/CareerDriverSelectionController.h"

#include "fsm/DataPackage.h"
#include "fsm/LayerMessage.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/careerpages/CareerEditCarController.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

const CareerDriverSelectionController* s_pOpenCarPage = nullptr;

} // namespace

CareerDriverSelectionController::~CareerDriverSelectionController()
{
    // Only the page that is still registered clears the pointer; if a newer page has been
    // activated meanwhile, its registration survives the end of this one.
    if (s_pOpenCarPage == this) s_pOpenCarPage = nullptr;
}

const CareerDriverSelectionController* CareerDriverSelectionController::GetOpen() { return s_pOpenCarPage; }

std::vector<ZUN::CObjectId> CareerDriverSelectionController::CategoryCars(const ZUN::CObjectId& category,
                                                                          const ICareerBuyableItemsModule& shop)
{
    ZUN::CGrowableArray<ZUN::CObjectId> owned;
    CareerPageLists::CollectOwnedCareerVehiclesOfCategory(owned, category, shop);
    return std::vector<ZUN::CObjectId>(owned.begin(), owned.end());
}

std::vector<ZUN::CObjectId> CareerDriverSelectionController::EventCars(const ZUN::CObjectId& eventId,
                                                                       const ICareerBuyableItemsModule& shop)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    // An unknown event gives an empty list; there is no category to fall back on.
    return event ? AllowedCars(event->m_AllowedVehicles, event->m_oCategory, shop) : std::vector<ZUN::CObjectId>();
}

std::vector<ZUN::CObjectId> CareerDriverSelectionController::AllowedCars(const DB::AllowedVehicles& allowed,
                                                                         const ZUN::CObjectId& category,
                                                                         const ICareerBuyableItemsModule& shop)
{
    // Only an empty list of allowed cars opens the whole category. A list that names cars, none of
    // them owned, gives no cars at all.
    if (allowed.GetItemCount() == 0) return CategoryCars(category, shop);
    std::vector<ZUN::CObjectId> cars;
    for (size_t i = 0; i < allowed.GetItemCount(); ++i) {
        const DB::VehicleEntry* entry = allowed.GetItem(i);
        const DB::CareerVehicle* car =
            entry ? CareerPageLists::FindAllowedCareerVehicle(entry->GetId()) : nullptr;
        // Walking the event's list keeps its order: if it allows A, B and C and the player owns C
        // and A, the page offers A, then C. Entries without a career car are skipped.
        if (car && shop.IsBought(ICareerBuyableItemsModule::kCar, car->GetId())) cars.push_back(car->GetId());
    }
    return cars;
}

void CareerDriverSelectionController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    // Without the property the category from before is kept.
    if (!package.HasProperty("SelectedCategory")) return;
    // Only a category of the database: a package may carry another value under the name.
    if (const auto* category = static_cast<const ZUN::CObjectId*>(package.GetProperty("SelectedCategory"));
        category && DB::FindCategory(*category))
        m_oCategory = *category;
}

void CareerDriverSelectionController::OnActivate()
{
    s_pOpenCarPage = this;
    // The list and the focus are reset before the shop is asked for, so a page activated without
    // that module offers nothing instead of an earlier list.
    m_aCars.clear();
    m_iFocused = 0;
    const ICareerBuyableItemsModule* shop = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    if (!shop) return;
    ZUN::GVariant preRace;
    if (GetParameter("PreRace", preRace) && preRace.GetBool()) {
        if (const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this))
            m_aCars = EventCars(program->GetCurrentEventId(), *shop);
    } else {
        // Without a category handed in: that of the car the career drives, else of its
        // team's car.
        if (m_oCategory.IsEmpty()) {
            const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
            const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
            const DB::CareerVehicle* car = cars ? DB::FindCareerVehicle(cars->GetSelectedCar()) : nullptr;
            if (!car && state) car = DB::FindCareerVehicle(state->GetQelVehicle());
            // The category found is stored in the member, so it also goes into the output package,
            // and the next activation uses it without looking at the driven car again.
            if (car) m_oCategory = car->m_oCategory;
        }
        m_aCars = CategoryCars(m_oCategory, *shop);
    }
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        // The rows follow m_aCars one for one, so the bar's focus index can be used directly as an
        // index into the list.
        bar->Buttons.Resize(m_aCars.size());
        for (size_t i = 0; i < m_aCars.size(); ++i) {
            const DB::CareerVehicle* car = DB::FindCareerVehicle(m_aCars[i]);
            const DB::Vehicle* vehicle = DB::FindVehicle(car->m_oVehicleKey);
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
            const TextLib::TextEntry name = vehicle ? vehicle->m_Texts : TextLib::TextEntry("EMPTY_STRING", 0);
            button.Text.Set(name);
            button.Description.Set(name);
            button.Image.Set(car->m_szIcon.c_str());
            button.NewObjectVisible.Set(false);
            button.State.Set(CXR_ZOMultiStateObject::kDefault);
            button.Visible.Set(true);
        }
        bar->InitialFocus.Set(0);
        bar->CurrentFocus.Set(0);
        bar->CommitChanges();
    }
    // Setting the bar's focus above fills neither the nav bar nor the detail; this call does, and
    // an empty list has no car to show.
    if (!m_aCars.empty()) Focus(0);
}

void CareerDriverSelectionController::Focus(int32_t index)
{
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        bar->CurrentFocus.Set(index);
        bar->CommitChanges();
    }
    // An index outside the list still reaches the bar, but m_iFocused keeps the last valid car,
    // and the sheet and detail stay as they are.
    if (index < 0 || size_t(index) >= m_aCars.size()) return;
    m_iFocused = index;
    const ZUN::CObjectId& car = m_aCars[size_t(index)];
    const DB::CareerVehicle* record = DB::FindCareerVehicle(car);
    TextLib::TextEntry sheet;
    // The nav bar is changed only when a sheet could be built; a car without a vehicle record
    // passes null to Build.
    if (m_sheet.Build(sheet, record ? DB::FindVehicle(record->m_oVehicleKey) : nullptr))
        FrontEnd::ChangeNavBarDescription(sheet);
    const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    auto* detail = FrontEnd::ExistingDataView<DataView::CareerEditCarDataView>();
    if (!cars || !detail) return;
    // The edit-car page's own routine fills the detail, so both pages show the same rows. It does
    // not commit, so the caller has to.
    CareerEditCarController::FillDevelopList(*detail, car, *cars, FrontEnd::GetModule<ICareerOffice>(*this));
    detail->CommitChanges();
}

void CareerDriverSelectionController::RestartAnimation()
{
    // Each call starts the delay anew. A player stepping quickly through the bar keeps the clips
    // rewound until the focus has rested for the whole delay.
    m_fReplayTimer = 0.0f;
    m_bReplayPending = true;
    const Widgets::Action& frame =
        GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(CareerEditCarController::kPage));
    frame({ZUN::GVariant::FromText("MOV_develop_list"), ZUN::GVariant::FromInt(0)});
    frame({ZUN::GVariant::FromText("MOV_info_list"), ZUN::GVariant::FromInt(0)});
}

void CareerDriverSelectionController::Update(float dt)
{
    if (!m_bReplayPending) return;
    m_fReplayTimer += dt;
    // With frames of 0.4 s the timer reads 0.4, 0.8 and 1.2, so the clips start on the third call,
    // at the first frame that reaches the delay and not at its exact moment.
    if (m_fReplayTimer < kReplayDelay) return;
    const Widgets::Action& frame =
        GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(CareerEditCarController::kPage));
    frame({ZUN::GVariant::FromText("MOV_develop_list"), ZUN::GVariant::FromInt(1)});
    frame({ZUN::GVariant::FromText("MOV_info_list"), ZUN::GVariant::FromInt(1)});
    // Cleared so that the clips are started once per rewind; later frames leave at the first test.
    m_bReplayPending = false;
}

void CareerDriverSelectionController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        // The view is up now, so the texts and the detail are sent once more for the car already
        // focused. The clips are not rewound.
        Focus(m_iFocused);
    } else if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        Focus(value.GetInt());
        RestartAnimation();
    } else if (FrontEnd::EventIs(name, "MenuBarItemSelected")) {
        ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
        // The empty list is the one case where m_iFocused points at no car, so this test is what
        // makes the indexing below valid.
        if (!cars || m_aCars.empty()) return;
        cars->SetSelectedCar(m_aCars[size_t(m_iFocused)]);
        // Before a race the chosen car is also the one the coming event is entered with.
        ZUN::GVariant preRace;
        if (GetParameter("PreRace", preRace) && preRace.GetBool())
            if (ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this))
                program->SetEventEntry(m_aCars[size_t(m_iFocused)]);
        FrontEnd::FireLabel(*this, "CAR_SELECTED");
    } else if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}

void CareerDriverSelectionController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message.EqualsName("MENU_BAR_FOCUS_CHANGED")) RestartAnimation();
}

void CareerDriverSelectionController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    // The member is declared under the same condition that FillOutputPackage uses to set it, so
    // the two must be changed together.
    if (!m_oCategory.IsEmpty()) builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>("SelectedCategory"));
}

void CareerDriverSelectionController::FillOutputPackage(DataPackage& package)
{
    if (!m_oCategory.IsEmpty()) package.SetValue("SelectedCategory", &m_oCategory);
}
