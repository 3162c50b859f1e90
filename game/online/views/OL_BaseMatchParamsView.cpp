/*
 * Fills seven option switches and a game mode switch from the controller's page data and sends the
 * player's changes back as events. OnShow finds the widgets and starts observing the switches;
 * ReceiveData then loads one list model per option kind, gives each row the model of the kind it
 * now stands for and sets its value. Changes return through OnNotify, where m_bSettingSwitch holds
 * back those made while the controller sets values. The view owns the models and lends them to the
 * switches, so StopHearingSwitches has to take them back before the view goes.
 */
#include "game/online/views/OL_BaseMatchParamsView.h"

#include <cstdio>

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/IModelFactory.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Switch.h"

// Points at a view without owning it. OnDetach and the destructor clear it just when it still
// names this view, so a view going away late does not wipe out one shown after it.
const OL_BaseMatchParamsView* OL_BaseMatchParamsView::s_pShown = nullptr;

OL_BaseMatchParamsView::OL_BaseMatchParamsView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                               Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_BaseMatchParamsView::~OL_BaseMatchParamsView()
{
    StopHearingSwitches();
    if (s_pShown == this) s_pShown = nullptr;
}

OL_BaseMatchParamsView::ModePicture OL_BaseMatchParamsView::PictureOfMode(int32_t mode)
{
    // Mode 103, for example, gives entry 2 of OL_EVENT_STRUCT, the championship picture and its
    // icon. A code not listed, such as -1 or 0, falls to the default, whose null icon makes
    // ShowModePicture hide the icon.
    switch (mode) {
    case 101: return {"OL_EVENT_STRUCT", 0, "ol_gamemode_singlestage", "single_stage"};
    case 102: return {"OL_EVENT_STRUCT", 1, "ol_gamemode_singlerally", "single_rally"};
    case 103: return {"OL_EVENT_STRUCT", 2, "ol_gamemode_champ", "championship"};
    case 104: return {"OL_EVENT_STRUCT", 3, "ol_gamemode_sss", "special_07"};
    default: return {"OL_SEARCH_NOT_IMPORTANT", 0, "ol_gamemode_notimportant", nullptr};
    }
}

void OL_BaseMatchParamsView::PrepareOptionTables()
{
    // The count comes from a pure virtual, out of reach in this class's constructor, so the tables
    // are built on first use. An empty m_aKinds tells OnShow and ReceiveData that this has not run
    // yet.
    const size_t count = size_t(GetOptionKindCount());
    m_aKinds.assign(count, OptionKind{});
    m_aModels.clear();
    for (size_t i = 0; i < count; ++i) {
        m_aModels.push_back(std::make_unique<Widgets::DynamicMetadataModel>());
        m_aModels.back()->AddTextColumnByName(0, "Name");
    }
}

void OL_BaseMatchParamsView::SetSharedOptionKinds()
{
    SetOptionKind(0, "PrivacyOpt", "Privacy");
    SetOptionKind(1, "CategoryList", "Category");
    SetOptionKind(2, "SelecpolicyOptions", "SelectionPolicy");
    SetOptionKind(3, "DamageOpt", "Damage");
    SetOptionKind(4, "NumberOfRStagesOptions", "NumberOfRStages");
    SetOptionKind(5, "NumberOfCStagesOptions", "NumberOfCStages");
    SetOptionKind(6, "NumberOfSStagesOptions", "NumberOfSStages");
}

void OL_BaseMatchParamsView::SetOptionKind(int32_t kind, const char* listMember, const char* valueMember)
{
    if (kind < 0 || size_t(kind) >= m_aKinds.size()) return;
    // Kind 3 with DamageOpt and Damage becomes Controller/DamageOpt/Option for the list and
    // Controller/Damage for the choice.
    m_aKinds[size_t(kind)] = {std::string("Controller/") + listMember + "/Option", std::string("Controller/") + valueMember};
}

PTK_ListModel* OL_BaseMatchParamsView::MakeModeModel() const
{
    IModelFactory* factory = GetModelFactory();
    return factory ? factory->CreateModel("OLGameModes") : nullptr;
}

const PTK_ListModel* OL_BaseMatchParamsView::GetKindModel(int32_t kind) const
{
    return kind >= 0 && size_t(kind) < m_aModels.size() ? m_aModels[size_t(kind)].get() : nullptr;
}

void OL_BaseMatchParamsView::OnShow()
{
    OL_BaseView::OnShow();
    if (m_aKinds.empty()) PrepareOptionTables();
    // On a repeated show the switches found earlier are let go first; overwriting the pointers
    // below would lose the means to unregister from them.
    StopHearingSwitches();
    for (int32_t row = 0; row < kRows; ++row) {
        char name[32];
        std::snprintf(name, sizeof name, "SubOption%01d", int(row));
        Widgets::Plugin* plugin = FindPlugin(name);
        m_apSwitches[row] = plugin && plugin->GetTypeDescriptor()->IsA(Widgets::Switch::kType)
                                ? static_cast<Widgets::Switch*>(plugin)
                                : nullptr;
        if (m_apSwitches[row]) {
            // The models are the view's: the switch must not destroy them.
            m_apSwitches[row]->SetSaveModel(true);
            m_apSwitches[row]->AddObserver(this);
        }
        std::snprintf(name, sizeof name, "MOV_bkg_%drow", int(row + 1));
        m_apBackgrounds[row] = FindWidget(name);
    }
    Widgets::Plugin* mode = FindPlugin("GameModeSwitch");
    m_pModeSwitch = mode && mode->GetTypeDescriptor()->IsA(Widgets::Switch::kType) ? static_cast<Widgets::Switch*>(mode)
                                                                                    : nullptr;
    if (m_pModeSwitch) {
        if (PTK_ListModel* modes = MakeModeModel()) m_pModeSwitch->SetModel(modes);
        m_pModeSwitch->AddObserver(this);
        if (Widgets::Widget* root = m_pModeSwitch->GetRootWidget())
            if (auto* label = dynamic_cast<Widgets::Label*>(root->FindChild("TXT_label")))
                label->SetTextById(GetOptionLabelText(), 0);
    }
    // The page opens telling what the game mode switch is for.
    ShowDescriptionOf(kDescribeMode);
    m_pEventName = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_program_info/TXT_event_name"));
    m_pModePicture = dynamic_cast<Widgets::Bitmap*>(FindWidgetByPath("MOV_program_info/IMG_stage_pic"));
    m_pModeIcon = dynamic_cast<Widgets::Bitmap*>(FindWidgetByPath("MOV_program_info/IMG_icon"));
    s_pShown = this;
}

void OL_BaseMatchParamsView::OnDetach()
{
    StopHearingSwitches();
    OL_BaseView::OnDetach();
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_BaseMatchParamsView::StopHearingSwitches()
{
    if (m_pModeSwitch) m_pModeSwitch->RemoveObserver(this);
    m_pModeSwitch = nullptr;
    // The reference lets the loop null the member itself. Each switch's model is compared with all
    // of the view's models because a row can change kinds between deliveries and may hold any of
    // them; a model that is not the view's stays in place.
    for (Widgets::Switch*& s : m_apSwitches) {
        if (!s) continue;
        s->RemoveObserver(this);
        for (const auto& model : m_aModels)
            if (s->GetModel() == model.get()) s->SetModel(nullptr);
        s = nullptr;
    }
}

void OL_BaseMatchParamsView::SendToController(const char* event, const ZUN::GVariant& value)
{
    if (Widgets::IActionController* controller = GetController()) controller->SendEvent(event, value, ZUN::CObjectId());
}

void OL_BaseMatchParamsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    if (!page.Select("Controller", controller) || controller.GetCount() == 0) {
        OL_BaseView::ReceiveData(context);
        return;
    }
    if (m_aKinds.empty()) PrepareOptionTables();
    if (!m_bInitSent && GetController()) {
        // The flag is raised before the send because the controller's answer can deliver page data
        // from inside SendToController; that nested ReceiveData would otherwise send Init again.
        // With no controller bound the flag stays clear and the next delivery tries again.
        m_bInitSent = true;
        ++m_iInitsSent;
        SendToController("Init", ZUN::GVariant());
        // The controller's answer refreshed the page data already: this delivery is stale.
    }
    for (size_t kind = 0; kind < m_aKinds.size(); ++kind) {
        MetadataQuery rows;
        // A kind that was never named, or whose list the page lacks, gets a query on the page
        // itself, so no model keeps the rows of an earlier delivery.
        if (m_aKinds[kind].listPath.empty() || !page.Select(m_aKinds[kind].listPath.c_str(), rows))
            rows = MetadataQuery(context);
        m_aModels[kind]->SetQueryResult(rows);
    }
    // While the controller applies values the rows must not echo them back.
    m_bSettingSwitch = controller.GetItemBool("SettingSwitch", 0);
    m_bLastSettingSwitch = m_bSettingSwitch;
    // A delivery inside another (an echo's answer) leaves the outer one applying.
    const bool outerApplying = m_bApplyingRows;
    m_bApplyingRows = true;
    // The array is read for all seven rows whatever NumberOfVisibleOptions says, so the controller
    // has to publish seven entries; a null array leaves every row without an option.
    const auto* kinds = static_cast<const int32_t*>(controller.GetItemValue("VisibleOptions", 0));
    // Counts rows and picks the background: 5 leaves just MOV_bkg_5row showing, and 0 matches
    // none.
    m_iRowsInUse = controller.GetItemInt("NumberOfVisibleOptions", 0);
    for (int32_t row = 0; row < kRows; ++row) {
        Row& shown = m_aRows[row];
        shown.kind = kinds ? kinds[row] : GetNoOptionKind();
        Widgets::Switch* target = m_apSwitches[row];
        // This test is what allows the unchecked indexing of m_aModels and m_aKinds below, so
        // GetOptionKindCount must not grow after the tables are sized. The reset row keeps its
        // kind, and GetRow still reports it.
        if (shown.kind < 0 || shown.kind >= GetOptionKindCount() || shown.kind == GetNoOptionKind()) {
            shown = Row{shown.kind, false, 0, 0, std::string(), TextLib::TextEntry("EMPTY_STRING", 0)};
            // A row the game mode leaves unused is not shown: no empty bar under the rows in use.
            if (target) {
                target->SetReadOnly(true);
                target->SetVisible(false);
            }
            continue;
        }
        Widgets::DynamicMetadataModel* model = m_aModels[size_t(shown.kind)].get();
        shown.enabled = true;
        shown.entries = int32_t(model->GetRowCount());
        // The package row's description tells of the packs; the others are numbered by kind.
        const bool packages = shown.kind == kContentDescriptionKind;
        // Kind 3 gives the page's description text with index 4, as index 0 belongs to the game
        // mode switch. The string and the text entry carry the same pair.
        shown.description = packages ? std::string("SCROLL_BAR_ONLINE_CREATE_DLC")
                                     : std::string(GetOptionDescriptionText()) + "," + std::to_string(shown.kind + 1);
        shown.descriptionText = packages ? TextLib::TextEntry("SCROLL_BAR_ONLINE_CREATE_DLC", 0)
                                         : TextLib::TextEntry(GetOptionDescriptionText(), uint16_t(shown.kind + 1));
        const MetadataQuery& value = page;
        MetadataQuery chosen;
        const int32_t index = value.Select(m_aKinds[size_t(shown.kind)].valuePath.c_str(), chosen)
                                  ? MetadataQuery::FirstResultInt(chosen.GetResults())
                                  : 0;
        shown.value = index;
        if (!target) continue;
        target->SetModel(model);
        if (Widgets::Widget* root = target->GetRootWidget())
            if (auto* label = dynamic_cast<Widgets::Label*>(root->FindChild("TXT_label")))
                label->SetTextById(GetOptionLabelText(), uint16_t(shown.kind + 1));
        target->SetReadOnly(false);
        target->SetVisible(true);
        // ChangeValue with true comes back to OnNotify, which stays silent while SettingSwitch is
        // set and otherwise sends ChangedOption: the echo counted in m_iEchoesSent. An unchanged
        // index is just refreshed, as the list behind it may be new.
        if (target->GetValue() != index) target->ChangeValue(index, true);
        else target->Refresh();
    }
    m_bApplyingRows = outerApplying;
    m_bSettingSwitch = false;
    // Only the background of the rows in use shows.
    for (int32_t row = 0; row < kRows; ++row)
        if (m_apBackgrounds[row]) m_apBackgrounds[row]->SetVisible(row + 1 == m_iRowsInUse);
    m_iGameMode = controller.GetItemInt("GameMode", 0);
    // The switch stands on the controller's mode without asking for it again.
    if (m_pModeSwitch) {
        // By this point m_bSettingSwitch is clear, so OnNotify would pass a report on as
        // ChangedGameMode; the false argument keeps the switch from reporting.
        if (m_pModeSwitch->GetValue() != m_iGameMode) m_pModeSwitch->ChangeValue(m_iGameMode, false);
        else m_pModeSwitch->Refresh();
    }
    ShowModePicture(m_iGameMode);
    OL_BaseView::ReceiveData(context);
}

void OL_BaseMatchParamsView::ShowModePicture(int32_t mode)
{
    const ModePicture picture = PictureOfMode(mode);
    m_pShownPicture = picture.picture;
    m_pShownIcon = picture.icon;
    if (m_pEventName) m_pEventName->SetTextById(picture.eventText, uint16_t(picture.eventIndex));
    if (m_pModePicture) m_pModePicture->SetTextureByName(picture.picture);
    if (m_pModeIcon) {
        m_pModeIcon->SetVisible(picture.icon != nullptr);
        if (picture.icon) m_pModeIcon->SetTextureByName(picture.icon);
    }
}

void OL_BaseMatchParamsView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (event != Widgets::Switch::kValueChangedEvent) return;
    if (m_pModeSwitch && source == m_pModeSwitch) {
        if (m_bSettingSwitch) return;
        ++m_iModeChangesSent;
        SendToController("ChangedGameMode", ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
        return;
    }
    for (int32_t row = 0; row < kRows; ++row) {
        if (source != m_apSwitches[row] || !m_apSwitches[row]) continue;
        // The record is updated before the early returns, so GetRow shows the switch's value even
        // when nothing is sent.
        m_aRows[row].value = int32_t(intptr_t(argument));
        if (m_bSettingSwitch) return;
        // Without a controller the change has nowhere to go (the page's first values are
        // applied before the controller is bound).
        if (!GetController()) return;
        char name[32];
        std::snprintf(name, sizeof name, "ChangedOption,%d", int(row));
        ++m_iChangesSent;
        if (m_bApplyingRows) ++m_iEchoesSent;
        SendToController(name, ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
        return;
    }
}

TextLib::TextEntry OL_BaseMatchParamsView::GetDescriptionOf(int32_t target) const
{
    if (target == kDescribeMode) return TextLib::TextEntry(GetOptionDescriptionText(), 0);
    if (target >= 0 && target < kRows && m_aRows[target].enabled) return m_aRows[target].descriptionText;
    return TextLib::TextEntry("EMPTY_STRING", 0);
}

bool OL_BaseMatchParamsView::ShowDescriptionOf(int32_t target)
{
    if (target == kDescribeNone) return false;
    const TextLib::TextEntry description = GetDescriptionOf(target);
    if (!FrontEnd::ChangeNavBarDescription(description)) return false;
    m_iDescribed = target;
    m_oShownDescription = description;
    return true;
}

void OL_BaseMatchParamsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    OL_BaseView::OnFocusChanged(focus);
    const auto holds = [&focus](const Widgets::Switch* s) {
        const Widgets::Widget* root = s ? s->GetRootWidget() : nullptr;
        // Focus is compared by the movie object under the switch's root widget; a missing switch,
        // root or object counts as not focused.
        return root && root->GetObject() && focus.Is(root->GetObject());
    };
    int32_t target = holds(m_pModeSwitch) ? kDescribeMode : kDescribeNone;
    for (int32_t row = 0; target == kDescribeNone && row < kRows; ++row)
        if (holds(m_apSwitches[row])) target = row;
    ShowDescriptionOf(target);
}
