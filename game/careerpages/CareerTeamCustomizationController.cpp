#include "game/careerpages/CareerTeamCustomizationController.h"

#include "game/career/ICareerCustomTeamModule.h"
#include "game/dataviews/CareerTeamCustomizationDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

TextLib::TextEntry Literal(std::u16string_view text)
{
    TextLib::TextEntry entry;
    entry.SetText(text);
    return entry;
}

} // namespace

DataView::CareerTeamCustomizationDataView* CareerTeamCustomizationController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerTeamCustomizationDataView>();
}

int32_t CareerTeamCustomizationController::ListedNumber(int32_t number)
{
    const size_t count = DB::GetCareerDriverNumberCount();
    for (size_t i = 0; i < count; ++i)
        if (const DB::CareerDriverNumber* entry = DB::GetCareerDriverNumber(i); entry && entry->m_iNumber == number)
            return number;
    const DB::CareerDriverNumber* first = count > 0 ? DB::GetCareerDriverNumber(0) : nullptr;
    return first ? first->m_iNumber : 0;
}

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
    data->Name.Set(Literal(m_teamName));
    data->CarPlate.Set(Literal(m_numberPlate));
    TextLib::TextEntry number;
    number.SetNumber(m_iNumber);
    data->Number.Set(number);
    data->CommitChanges();
}

void CareerTeamCustomizationController::OnActivate()
{
    if (!m_bEdited) LoadFromModule();
    Show();
}

void CareerTeamCustomizationController::Update(float)
{
    if (!m_keyboard.IsPending()) return;
    const std::string field = m_keyboard.GetField();
    const std::optional<std::u16string> text = m_keyboard.Poll();
    if (!text) return;
    if (field == "CHANGE_NAME") m_teamName = *text;
    else m_numberPlate = *text;
    m_bEdited = true;
    Show();
}

void CareerTeamCustomizationController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::EventIs(name, "CHANGE_NAME")) {
        m_keyboard.Open("CHANGE_NAME", "VK_EDIT_TEXT_DESC", m_teamName, "VK_TEAM_NAME_DESC", kMaxTeamName);
    } else if (FrontEnd::EventIs(name, "CHANGE_PLATE")) {
        m_keyboard.Open("CHANGE_PLATE", "VK_EDIT_TEXT_DESC", m_numberPlate, "VK_NUMBER_PLATE_DESC", kMaxNumberPlate);
    } else if (FrontEnd::EventIs(name, "CHANGE_NUMBER")) {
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
        if (m_bEdited) {
            if (ICareerCustomTeamModule* team = FrontEnd::GetModule<ICareerCustomTeamModule>(*this)) {
                team->SetTeamName(m_teamName);
                team->SetNumberPlate(m_numberPlate);
                team->SetNumber(m_iNumber);
            }
            m_bEdited = false;
        }
        FrontEnd::FireLabel(*this, "PROCEED");
    } else if (FrontEnd::EventIs(name, "BACK")) {
        LoadFromModule();
        Show();
    }
}
