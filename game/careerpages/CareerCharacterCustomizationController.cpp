/*
 * Edits the name, surname, nationality and gender of one career character, chosen by the
 * "Character" parameter. Each change goes straight into the custom characters module, and Show
 * then copies that character back into the data view, so the page holds no draft to discard. Typed
 * text takes two steps: HandleEvent opens the keyboard and Update polls it for the result. A
 * nationality is picked on another page; ReadInputPackage keeps the choice and the next OnActivate
 * applies it. Submitting either leaves by a label or starts the next career event.
 */
#include "game/careerpages/CareerCharacterCustomizationController.h"

#include <iterator>
#include <optional>
#include <string>

#include "fsm/DataPackage.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/dataviews/CareerCharacterCustomizationDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/DataPackageClass.h"

namespace {

// Each person's texts: the page's title and the nav bar's text of each field.
struct PersonTexts {
    // Compared with the "Character" parameter; the remaining members are text keys.
    const char* id;
    const char* title;
    const char* name;
    const char* surname;
    const char* nationality;
    const char* gender;
};

// The row index is used as the Person value, both in OnActivate's cast and wherever m_ePerson
// indexes the table, so the rows must stay in that enum's order.
const PersonTexts kPeople[] = {
    {"Driver", "CAREER_CHARACTER_CUSTOMIZE_DRIVER_TITLE", "SCROLL_BAR_CAREER_DRIVER_NAME",
     "SCROLL_BAR_CAREER_DRIVER_SURNAME", "SCROLL_BAR_CAREER_DRIVER_NATIONALITY", "SCROLL_BAR_CAREER_DRIVER_GENDER"},
    {"Codriver", "CAREER_CHARACTER_CUSTOMIZE_CODRIVER_TITLE", "SCROLL_BAR_CAREER_CODRIVER_NAME",
     "SCROLL_BAR_CAREER_CODRIVER_SURNAME", "SCROLL_BAR_CAREER_CODRIVER_NATIONALITY",
     "SCROLL_BAR_CAREER_CODRIVER_GENDER"},
    {"TeamManager", "CAREER_CHARACTER_CUSTOMIZE_TEAMMNG_TITLE", "SCROLL_BAR_CAREER_TEAM_MANAGER_NAME",
     "SCROLL_BAR_CAREER_TEAM_MANAGER_SURNAME", "SCROLL_BAR_CAREER_TEAM_MANAGER_NATIONALITY",
     "SCROLL_BAR_CAREER_TEAM_MANAGER_GENDER"},
    {"ChiefEngineer", "CAREER_CHARACTER_CUSTOMIZE_CHIEFENG_TITLE", "SCROLL_BAR_CAREER_CHIEF_ENGINEER_NAME",
     "SCROLL_BAR_CAREER_CHIEF_ENGINEER_SURNAME", "SCROLL_BAR_CAREER_CHIEF_ENGINEER_NATIONALITY",
     "SCROLL_BAR_CAREER_CHIEF_ENGINEER_GENDER"},
};

// The page activated last. It stays set until that page is destroyed, and is null before the first
// activation.
const CareerCharacterCustomizationController* s_pOpenCharacterPage = nullptr;

// Wraps text to be shown as it stands, such as a person's name, where the other entries here are
// built from a text key.
TextLib::TextEntry Literal(std::u16string_view text)
{
    TextLib::TextEntry entry;
    entry.SetText(text);
    return entry;
}

} // namespace

CareerCharacterCustomizationController::~CareerCharacterCustomizationController()
{
    // Another page may have been activated since; destroying this one must not clear that page's
    // pointer.
    if (s_pOpenCharacterPage == this) s_pOpenCharacterPage = nullptr;
}

const CareerCharacterCustomizationController* CareerCharacterCustomizationController::GetOpen()
{
    return s_pOpenCharacterPage;
}

const ICareerCustomCharactersModule* CareerCharacterCustomizationController::GetPeople() const
{
    return FrontEnd::GetModule<ICareerCustomCharactersModule>(*this);
}

DataView::CareerCharacterCustomizationDataView* CareerCharacterCustomizationController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerCharacterCustomizationDataView>();
}

void CareerCharacterCustomizationController::OnActivate()
{
    s_pOpenCharacterPage = this;
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("EMPTY_STRING", 0));
    // The driver stays chosen when the parameter is missing or matches no row.
    m_ePerson = ICareerCustomCharactersModule::kDriver;
    ZUN::GVariant character;
    if (GetParameter("Character", character)) {
        const ZUN::TString id = character.GetString();
        for (size_t i = 0; i < std::size(kPeople); ++i)
            if (id == kPeople[i].id) m_ePerson = Person(i);
    }
    // Cleared on each activation, so "CurrentSelection" is handed on only after the nationality
    // button has been used during this one.
    m_bAskedNation = false;
    // Back from the nationality page with its choice.
    if (!m_oChosenNation.IsEmpty() && DB::FindNation(m_oChosenNation))
        if (ICareerCustomCharactersModule* people = FrontEnd::GetModule<ICareerCustomCharactersModule>(*this))
            people->SetNationality(m_ePerson, m_oChosenNation);
    // Dropped even when it was not applied, so a later activation cannot give an old choice to
    // another person.
    m_oChosenNation = ZUN::CObjectId();
    Show();
}

void CareerCharacterCustomizationController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (!package.HasProperty("SelectedNation")) return;
    // The property comes untyped, so the cast relies on the sender having stored an object id. A
    // null one leaves m_oChosenNation as it was.
    if (const auto* nation = static_cast<const ZUN::CObjectId*>(package.GetProperty("SelectedNation")))
        m_oChosenNation = *nation;
}

void CareerCharacterCustomizationController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    if (m_bAskedNation) builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>("CurrentSelection"));
}

void CareerCharacterCustomizationController::FillOutputPackage(DataPackage& package)
{
    const ICareerCustomCharactersModule* people = FrontEnd::GetModule<ICareerCustomCharactersModule>(*this);
    // Tests the same flag as DeclareOutputPackage, so the value is set only for a member that was
    // declared.
    if (!m_bAskedNation || !people) return;
    const ZUN::CObjectId nation = people->GetNationality(m_ePerson);
    package.SetValue("CurrentSelection", &nation);
}

void CareerCharacterCustomizationController::Show()
{
    DataView::CareerCharacterCustomizationDataView* data = GetDataView();
    const ICareerCustomCharactersModule* people = FrontEnd::GetModule<ICareerCustomCharactersModule>(*this);
    if (!data) return;
    data->PageTitle.Set(TextLib::TextEntry(kPeople[m_ePerson].title, 0));
    data->Name.Set(Literal(people ? people->GetName(m_ePerson) : std::u16string_view()));
    data->Surname.Set(Literal(people ? people->GetSurname(m_ePerson) : std::u16string_view()));
    // Without the module, or for a nationality the database lacks, the name shows the empty text
    // and the flag gets no texture.
    const DB::Nation* nation = people ? DB::FindNation(people->GetNationality(m_ePerson)) : nullptr;
    data->NationalityName.Set(nation ? nation->m_Texts : TextLib::TextEntry("EMPTY_STRING", 0));
    data->NationalityFlag.Set(nation ? nation->m_szFlagTexture.c_str() : nullptr);
    const bool male = !people || people->IsMale(m_ePerson);
    // 0 is male and 1 female, the same coding HandleEvent reads back from "CHANGE_GENDER".
    data->Gender.Set(male ? 0 : 1);
    data->IconGender.Set(male ? "icon_male" : "icon_female");
    data->CommitChanges();
}

void CareerCharacterCustomizationController::Update(float)
{
    if (!m_keyboard.IsPending()) return;
    // Copied before Poll, so the text goes to the field it was typed for whatever polling does to
    // the keyboard's state.
    const std::string field = m_keyboard.GetField();
    const std::optional<std::u16string> text = m_keyboard.Poll();
    ICareerCustomCharactersModule* people = FrontEnd::GetModule<ICareerCustomCharactersModule>(*this);
    // Without a text the stored name stays as it is and the page is not refilled.
    if (!text || !people) return;
    // HandleEvent opens the keyboard for two fields only, so anything but the name is the surname.
    // A third field would need its own branch here.
    if (field == "CHANGE_NAME") people->SetName(m_ePerson, *text);
    else people->SetSurname(m_ePerson, *text);
    Show();
}

void CareerCharacterCustomizationController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    const PersonTexts& texts = kPeople[m_ePerson];
    ICareerCustomCharactersModule* people = FrontEnd::GetModule<ICareerCustomCharactersModule>(*this);
    if (FrontEnd::EventIs(name, "CHANGE_NAME")) {
        if (people)
            m_keyboard.Open("CHANGE_NAME", "VK_EDIT_TEXT_DESC", people->GetName(m_ePerson), texts.name, kMaxName);
    } else if (FrontEnd::EventIs(name, "CHANGE_SURNAME")) {
        if (people)
            m_keyboard.Open("CHANGE_SURNAME", "VK_EDIT_TEXT_DESC", people->GetSurname(m_ePerson), texts.surname,
                            kMaxName);
    } else if (FrontEnd::EventIs(name, "CHANGE_NATIONALITY")) {
        // Set before the label fires, so the output package finds it even if the transition runs
        // at once.
        m_bAskedNation = true;
        FrontEnd::FireLabel(*this, "CHANGE_NATION");
    } else if (FrontEnd::EventIs(name, "CHANGE_GENDER")) {
        if (!people) return;
        // Stored first, since Show reads the gender back from the module to pick the icon.
        people->SetMale(m_ePerson, value.GetInt() == 0);
        Show();
    } else if (FrontEnd::EventIs(name, "FOCUS_CHANGED")) {
        // Built on each call because the texts depend on the person being edited. A focused object
        // not listed leaves the nav bar's text unchanged.
        const struct {
            const char* button;
            const char* text;
        } fields[] = {{"BTN_driver_name", texts.name},
                      {"BTN_driver_surname", texts.surname},
                      {"BTN_driver_nation", texts.nationality},
                      {"BTN_driver_sex", texts.gender},
                      {"BTN_submit", "CAREER_CONFIRM_CHANGES"}};
        const ZUN::TString object = value.GetString();
        for (const auto& field : fields)
            if (object == field.button) FrontEnd::ChangeNavBarDescription(TextLib::TextEntry(field.text, 0));
    } else if (FrontEnd::EventIs(name, "SUBMIT_FORM")) {
        ZUN::GVariant start;
        // A missing or false "StartEvent" takes the "PROCEED" way out.
        if (GetParameter("StartEvent", start) && start.GetBool()) StartNextCareerEvent();
        else FrontEnd::FireLabel(*this, "PROCEED");
    } else if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        CareerTutorialStepDialog::ShowStepDialogOnce(*this);
    }
}

// Fires a label only when a race really starts. With no programme, a blocking tutorial or an event
// that will not start, it returns without one and the page stays.
void CareerCharacterCustomizationController::StartNextCareerEvent()
{
    CMacroController* owner = GetOwner();
    ICareerProgram* program = owner ? owner->GetModule<ICareerProgram>() : nullptr;
    if (!program) return;
    if (const ICareerTutorial* tutorial = owner->GetModule<ICareerTutorial>(); tutorial && tutorial->IsBlocking()) return;
    ZUN::CObjectId event;
    ZUN::CObjectId race;
    program->GetNextEvent(event, race);
    // An event already under way is not started again; its next race simply follows.
    if (!program->IsEventRunning(event)) program->StartEvent(event);
    // Asked again because StartEvent's success is judged by the event's state, and StartNextRace
    // must not be called for an event that is not running.
    if (!program->IsEventRunning(event)) return;
    // The race's run mode: driven, or simulated by the calendar.
    switch (program->StartNextRace(event)) {
    case 0: FireLabel("START_GAME"); break;
    case 1: FireLabel("LAYERS_SIMULATE_EVENT"); break;
    // Any other result fires no label.
    default: break;
    }
}
