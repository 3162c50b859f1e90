/*
 * Keeps working copies of the team's name, plate and number and moves them between the career's
 * custom team, the data view, the keyboard, the number page and the 3D preview. m_bEdited decides
 * whose values count: while it is set, OnActivate shows the copies instead of loading the
 * module's. Asking for the number page sets m_bHandedOn, which lets the copies into the outgoing
 * packages; reading them back sets m_bEdited again, so the packages have to be read before
 * OnActivate. Submitting writes the copies to the module, and going back reloads them from it.
 */
#include "game/careerpages/CareerTeamCustomizationController.h"

#include "fsm/DataPackage.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/dataviews/CareerTeamCustomizationDataView.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace {

// Set by the page activated last and cleared by that page's destructor; the page is not owned
// through it.
const CareerTeamCustomizationController* s_pOpenTeamPage = nullptr;

TextLib::TextEntry TeamCustomizationLiteral(std::u16string_view text)
{
    TextLib::TextEntry entry;
    entry.SetText(text);
    return entry;
}

using KeptText = char16_t[CareerTeamCustomizationController::kKeptText + 1];

// Stores the text in an array of fixed size. The array starts zeroed and has one place more than
// is copied, because copy writes no terminator itself: a text of 40 characters is kept as its
// first 32 followed by a zero.
void Keep(DataPackage& package, const char* member, const std::u16string& text)
{
    KeptText kept = {};
    text.copy(kept, CareerTeamCustomizationController::kKeptText);
    package.SetValue(member, kept);
}

// The counterpart of Keep. On false the given text is left as it was.
bool Kept(DataPackage& package, const char* member, std::u16string& text)
{
    if (!package.HasProperty(member)) return false;
    const auto* kept = static_cast<const char16_t*>(package.GetProperty(member));
    if (!kept) return false;
    // The search for the end stops at kKeptText, so an array without a terminator is not read past
    // its bounds.
    size_t length = 0;
    while (length < CareerTeamCustomizationController::kKeptText && kept[length] != u'\0') ++length;
    text.assign(kept, length);
    return true;
}

} // namespace

CareerTeamCustomizationController::~CareerTeamCustomizationController()
{
    // A page destroyed after another was activated must not clear the newer page's pointer.
    if (s_pOpenTeamPage == this) s_pOpenTeamPage = nullptr;
}

const CareerTeamCustomizationController* CareerTeamCustomizationController::GetOpen() { return s_pOpenTeamPage; }

DataView::CareerTeamCustomizationDataView* CareerTeamCustomizationController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerTeamCustomizationDataView>();
}

// With a list of 7, 21, 46 the number 21 stays 21 and 5 becomes 7.
int32_t CareerTeamCustomizationController::ListedNumber(int32_t number)
{
    const size_t count = DB::GetCareerDriverNumberCount();
    for (size_t i = 0; i < count; ++i)
        if (const DB::CareerDriverNumber* entry = DB::GetCareerDriverNumber(i); entry && entry->m_iNumber == number)
            return number;
    const DB::CareerDriverNumber* first = count > 0 ? DB::GetCareerDriverNumber(0) : nullptr;
    return first ? first->m_iNumber : 0;
}

// Overwrites the working copies and drops the edit mark, so callers that must keep an edit test
// m_bEdited first. Without the module both texts are empty and the number is what ListedNumber
// gives for 0.
void CareerTeamCustomizationController::LoadFromModule()
{
    const ICareerCustomTeamModule* team = FrontEnd::GetModule<ICareerCustomTeamModule>(*this);
    m_teamName = team ? std::u16string(team->GetTeamName()) : std::u16string();
    m_numberPlate = team ? std::u16string(team->GetNumberPlate()) : std::u16string();
    m_iNumber = ListedNumber(team ? team->GetNumber() : 0);
    m_bEdited = false;
}

void CareerTeamCustomizationController::Show()
{
    DataView::CareerTeamCustomizationDataView* data = GetDataView();
    if (!data) return;
    // The player's own words are set as literal text, not as the key of a database text.
    data->Name.Set(TeamCustomizationLiteral(m_teamName));
    data->CarPlate.Set(TeamCustomizationLiteral(m_numberPlate));
    TextLib::TextEntry number;
    number.SetNumber(m_iNumber);
    data->Number.Set(number);
    data->CommitChanges();
}

void CareerTeamCustomizationController::RepaintPreview()
{
    ZUN::GVariant tutorial;
    if (GetParameter("IsInTutorial", tutorial) && tutorial.GetBool()) return;
    // The cast gives null both for a missing module and for one of another class, so the single
    // test below covers either case.
    auto* resources = dynamic_cast<Resources3dModule*>(FrontEnd::GetModule<IResources3dModule>(*this));
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    if (!resources || !cars) return;
    ResourceManagement::VehicleCustomization custom;
    // Starts from the customization now shown, so whatever is not set below is carried over.
    if (const ResourceManagement::VehicleCustomization* shown = resources->GetPlayerCustomization()) custom = *shown;
    custom.m_bCustomCrew = true;
    custom.m_crewLivery.m_szLicensePlate = ResourceManagement::CrewName(m_numberPlate.c_str());
    custom.m_crewLivery.m_szFourthName = ResourceManagement::CrewName(m_teamName.c_str());
    custom.m_crewLivery.m_iNumber = m_iNumber;
    resources->SetPlayerCustomization(custom);
    // The career's current car, asked for again with the new paint.
    ZUN::CObjectId car = cars->GetProviderCar();
    if (car.IsEmpty()) car = cars->GetSelectedCar();
    // A career vehicle's id is replaced by the key of the vehicle it stands for; an id without
    // such a record is passed on unchanged.
    if (const DB::CareerVehicle* career = DB::FindCareerVehicle(car)) car = career->m_oVehicleKey;
    // Parallel lists with one entry each; the empty extra keeps the third as long as the other
    // two.
    ZUN::CGrowableArray<ZUN::CObjectId> drivers, vehicles, extras;
    drivers.PushBack(ZUN::CObjectId("CUSTOM_DRIVER"));
    vehicles.PushBack(car);
    extras.PushBack(ZUN::CObjectId());
    resources->SetMenuCars(0, drivers, vehicles, extras);
    // Counts completed repaints, not the calls that returned early.
    ++m_uiRepaints;
}

void CareerTeamCustomizationController::OnActivate()
{
    s_pOpenTeamPage = this;
    m_bHandedOn = false;
    // An edit read back from a package, or still pending from before, survives the activation.
    if (!m_bEdited) LoadFromModule();
    Show();
    RepaintPreview();
}

void CareerTeamCustomizationController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (!package.HasProperty("SelectedNumber")) return;
    const auto* position = static_cast<const int32_t*>(package.GetProperty("SelectedNumber"));
    // The package holds a position and not the racing number: in a list of 7, 21, 46 position 2
    // gives 46. A negative position, or one without an entry, changes nothing.
    const DB::CareerDriverNumber* entry =
        position && *position >= 0 ? DB::GetCareerDriverNumber(size_t(*position)) : nullptr;
    if (!entry) return;
    // Marking the edit below stops OnActivate from loading, so the name and plate are fetched here
    // first or they would stay empty. Kept texts must already have been read by then, since
    // ReadInternalPackage would put the old number back over the chosen one.
    if (!m_bEdited) LoadFromModule();
    m_iNumber = entry->m_iNumber;
    m_bEdited = true;
}

void CareerTeamCustomizationController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    // Tests the same flag as FillOutputPackage, so a value is set only for a member that was
    // declared.
    if (m_bHandedOn) builder.AddMember(ZUN::Metadata::Declare<int32_t>("CurrentNumber"));
}

void CareerTeamCustomizationController::FillOutputPackage(DataPackage& package)
{
    if (m_bHandedOn) package.SetValue("CurrentNumber", &m_iNumber);
}

void CareerTeamCustomizationController::DeclareInternalPackage(DataPackageBuilder& builder)
{
    if (!m_bHandedOn) return;
    builder.AddMember(ZUN::Metadata::Declare<int32_t>("CurrentNumber"));
    builder.AddMember(ZUN::Metadata::Declare<KeptText>("CurrentTeamName"));
    builder.AddMember(ZUN::Metadata::Declare<KeptText>("CurrentCarPlate"));
}

void CareerTeamCustomizationController::FillInternalPackage(DataPackage& package)
{
    if (!m_bHandedOn) return;
    package.SetValue("CurrentNumber", &m_iNumber);
    Keep(package, "CurrentTeamName", m_teamName);
    Keep(package, "CurrentCarPlate", m_numberPlate);
}

// Takes the kept values as a whole or not at all: they are read into locals first, and one missing
// member leaves the page's own values alone.
void CareerTeamCustomizationController::ReadInternalPackage(DataPackage& package)
{
    std::u16string name, plate;
    const auto* number = package.HasProperty("CurrentNumber")
                             ? static_cast<const int32_t*>(package.GetProperty("CurrentNumber"))
                             : nullptr;
    if (!number || !Kept(package, "CurrentTeamName", name) || !Kept(package, "CurrentCarPlate", plate)) return;
    m_iNumber = *number;
    m_teamName = std::move(name);
    m_numberPlate = std::move(plate);
    m_bEdited = true;
}

void CareerTeamCustomizationController::Update(float)
{
    if (!m_keyboard.IsPending()) return;
    // Copied before the poll, so the name of the field is still at hand once the keyboard has
    // answered.
    const std::string field = m_keyboard.GetField();
    const std::optional<std::u16string> text = m_keyboard.Poll();
    if (!text) return;
    // HandleEvent opens the keyboard for two fields only, so whatever is not the name is the
    // plate.
    if (field == "CHANGE_NAME") m_teamName = *text;
    else m_numberPlate = *text;
    m_bEdited = true;
    Show();
    RepaintPreview();
}

void CareerTeamCustomizationController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::EventIs(name, "CHANGE_NAME")) {
        m_keyboard.Open("CHANGE_NAME", "VK_EDIT_TEXT_DESC", m_teamName, "VK_TEAM_NAME_DESC", kMaxTeamName);
    } else if (FrontEnd::EventIs(name, "CHANGE_PLATE")) {
        m_keyboard.Open("CHANGE_PLATE", "VK_EDIT_TEXT_DESC", m_numberPlate, "VK_NUMBER_PLATE_DESC", kMaxNumberPlate);
    } else if (FrontEnd::EventIs(name, "CHANGE_NUMBER")) {
        // Set before the label is fired, because the package methods hand nothing over without it.
        m_bHandedOn = true;
        FrontEnd::FireLabel(*this, "CHANGE_DRIVER_NUMBER");
    } else if (FrontEnd::EventIs(name, "FOCUS_CHANGED")) {
        static const struct {
            const char* button;
            const char* text;
        } kTexts[] = {{"BTN_team_name", "SCROLL_BAR_CAREER_TEAM_NAME"},
                      {"BTN_number", "SCROLL_BAR_CAREER_RACE_NUMBER"},
                      {"BTN_targa", "SCROLL_BAR_CAREER_NUMBER_PLATE"},
                      {"BTN_submit", "CAREER_CONFIRM_CHANGES"}};
        const ZUN::TString object = value.GetString();
        for (const auto& entry : kTexts)
            if (object == entry.button) FrontEnd::ChangeNavBarDescription(TextLib::TextEntry(entry.text, 0));
    } else if (FrontEnd::EventIs(name, "SUBMIT_FORM")) {
        // Without an edit the module is not written to, yet the page still proceeds.
        if (m_bEdited) {
            if (ICareerCustomTeamModule* team = FrontEnd::GetModule<ICareerCustomTeamModule>(*this)) {
                team->SetTeamName(m_teamName);
                team->SetNumberPlate(m_numberPlate);
                team->SetNumber(m_iNumber);
            }
            m_bEdited = false;
        }
        RepaintPreview();
        FrontEnd::FireLabel(*this, "PROCEED");
    } else if (FrontEnd::EventIs(name, "BACK")) {
        // A back drops the edits not submitted; with none to drop the page is left (the flow
        // gives the new career up), so that back is never a dead end.
        const bool edited = m_bEdited;
        // The edit mark has to be read before this call, which clears it.
        LoadFromModule();
        Show();
        RepaintPreview();
        if (!edited) FrontEnd::FireLabel(*this, "BACK");
    } else if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        CareerTutorialStepDialog::ShowStepDialogOnce(*this);
    }
}
