/*
 * Shows a scrolling window of content packages on three check boxes and passes the player's ticks
 * and scroll requests to the controller. The controller owns the mask and the first visible index:
 * input here only sends events, and the boxes follow when ReceiveData brings new values to
 * ShowPackageRows. OnShow finds the boxes and observes them, and StopHearingBoxes undoes that on
 * detach, on destruction and before a new lookup. The description follows the focused box, and the
 * drop-down follows the content row; both are worked out again after deliveries, focus changes and
 * the navigation label.
 */
#include "game/online/views/OL_CreateMatchView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/dataviews/QueryRecordGetters.h"
#include "game/online/controllers/OL_CreateMatchController.h"
#include "libs/db/DataContent.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Switch.h"

namespace {

// The description text of the data-content pack of that id; empty when the database has none.
TextLib::TextEntry PackageDescriptionOf(const ZUN::CObjectId& id)
{
    // A linear search by id that passes over null packs; the first match wins.
    for (size_t i = 0, n = DB::GetDataContentCount(); i < n; ++i)
        if (const DB::DataContent* pack = DB::GetDataContent(i); pack && pack->GetId() == id) return pack->m_Description;
    return TextLib::TextEntry();
}

bool IsPackageUpCode(int32_t code)
{
    return code == CXR_ZInputMng::kPovUp || code == CXR_ZInputMng::kJoy1Up;
}

bool IsPackageDownCode(int32_t code)
{
    return code == CXR_ZInputMng::kPovDown || code == CXR_ZInputMng::kJoy1Down;
}

} // namespace

OL_CreateMatchView::OL_CreateMatchView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseMatchParamsView(movie, name, parent)
{
    m_oDescription.SetFromName("EMPTY_STRING", 0);
    m_oScroll.GetBinding().SetName("MOV_scroll");
    m_oScroll.SetNames("BTN_up", "BTN_down", "mov_scroll_start", "mov_scroll_end", "img_scroller");
    // The arrows show the scrolling; the focus stays on the package boxes.
    m_oScroll.GetUpButton().SetSelectable(false);
    m_oScroll.GetDownButton().SetSelectable(false);
}

OL_CreateMatchView::~OL_CreateMatchView()
{
    // Boxes still held must drop this observer and the model the view owns before both are gone.
    // After OnDetach the pointers are already null and this does nothing.
    StopHearingBoxes();
}

void OL_CreateMatchView::PrepareOptionTables()
{
    OL_BaseMatchParamsView::PrepareOptionTables();
    SetSharedOptionKinds();
    SetOptionKind(7, "MaxPlayersOpt", "MaxPlayers");
    // Kind 8 is the kContentKind that UpdateDropDown searches for, so the two numbers must change
    // together.
    SetOptionKind(8, "DLCYesNoOptions", "DLCYesNo");
}

bool OL_CreateMatchView::MaskHolds(uint32_t mask, const DataView::Option& package)
{
    // A package without content bits never counts as held; without the zero test it would match
    // any mask. With mask 6, bits 2 are held, but bits 3 are not, since 6 & 3 gives 2.
    const uint32_t bits = OL_CreateMatchController::ContentBitsOf(package);
    return bits != 0 && (mask & bits) == bits;
}

int32_t OL_CreateMatchView::DropDownRow(const Row* rows, int32_t count, int32_t contentKind)
{
    // Takes the first enabled row of the kind whose value is 1. Null rows or a count of zero give
    // -1.
    for (int32_t row = 0; rows && row < count; ++row)
        if (rows[row].enabled && rows[row].kind == contentKind && rows[row].value == 1) return row;
    return -1;
}

void OL_CreateMatchView::OnShow()
{
    OL_BaseMatchParamsView::OnShow();
    // Lets go of boxes from an earlier show before their pointers are overwritten; otherwise they
    // would keep this view as observer with no way left to remove it.
    StopHearingBoxes();
    m_pDropDown = FindWidget("MOV_dlc");
    m_pDescription = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_dlc/TXT_description"));
    m_oDescription.SetFromName("EMPTY_STRING", 0);
    if (m_pDescription) m_pDescription->SetText(m_oDescription);
    if (m_pDropDown) m_pDropDown->SetVisible(false);
    m_bDropDownShown = false;
    for (int32_t box = 0; box < kPackageRows; ++box) {
        char name[16];
        std::snprintf(name, sizeof name, "DLC%d", int(box));
        Widgets::Plugin* plugin = FindPlugin(name);
        // The type check guards the static_cast: a plugin of that name that is no Switch leaves a
        // null entry, which the other methods skip.
        m_apBoxes[box] = plugin && plugin->GetTypeDescriptor()->IsA(Widgets::Switch::kType)
                             ? static_cast<Widgets::Switch*>(plugin)
                             : nullptr;
        if (!m_apBoxes[box]) continue;
        // The yes/no model is the view's: the box must not destroy it.
        m_apBoxes[box]->SetSaveModel(true);
        m_apBoxes[box]->AddObserver(this);
    }
    // The boxes may be new ones, so the next delivery has to hand them the model again.
    m_bBoxModelSet = false;
}

void OL_CreateMatchView::OnDetach()
{
    StopHearingBoxes();
    OL_BaseMatchParamsView::OnDetach();
}

void OL_CreateMatchView::StopHearingBoxes()
{
    for (Widgets::Switch*& box : m_apBoxes) {
        if (!box) continue;
        box->RemoveObserver(this);
        // Only the view's own model is taken away; a box standing on another model keeps it. The
        // observer goes first, so this view hears nothing of the change.
        if (m_pBoxModel && box->GetModel() == m_pBoxModel.get()) box->SetModel(nullptr);
        box = nullptr;
    }
}

void OL_CreateMatchView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseMatchParamsView::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery controller;
    // Without a controller item the base's part is done, but the packages, mask and boxes keep
    // their last state.
    if (!page.Select("Controller", controller) || controller.GetCount() == 0) return;
    // The check boxes stand on the yes/no list.
    if (!m_pBoxModel) {
        m_pBoxModel = std::make_unique<Widgets::DynamicMetadataModel>();
        m_pBoxModel->AddTextColumnByName(0, "Name");
    }
    MetadataQuery yesNo;
    if (!page.Select("Controller/DLCCheckOptions/Option", yesNo)) yesNo = MetadataQuery(context);
    m_pBoxModel->SetQueryResult(yesNo);
    // The boxes get the model once per show. Later deliveries change the query inside that same
    // model, so the boxes need no new pointer.
    if (!m_bBoxModelSet) {
        m_bBoxModelSet = true;
        for (Widgets::Switch* box : m_apBoxes)
            if (box) box->SetModel(m_pBoxModel.get());
    }
    m_oPackages = DataView::GetOptionsList(page, "Controller/DLCList");
    m_uiMask = controller.GetItemUInt("DLCMask", 0);
    m_iFirstPackage = controller.GetItemInt("DLCFirstVisibleIndex", 0);
    ShowPackageRows();
}

void OL_CreateMatchView::ShowPackageRows()
{
    const int32_t count = GetPackageCount();
    // An index of -1 is a request to move the focus, not a position. It becomes 0 before the
    // clamp, and the focus goes to the last row in use if that row has a switch with a root
    // widget.
    if (m_iFirstPackage == -1) {
        // The player left the packages upwards: the content row (the last in use) has the focus.
        m_iFirstPackage = 0;
        const int32_t last = GetRowsInUse() - 1;
        if (Widgets::Switch* content = last >= 0 ? GetRowSwitch(last) : nullptr)
            if (Widgets::Widget* root = content->GetRootWidget()) root->RequestFocus();
    }
    // Keeps the index inside the list. The inner max covers an empty list, where the upper bound
    // would be -1, below the lower one, which std::clamp does not allow.
    m_iFirstPackage = std::clamp(m_iFirstPackage, 0, std::max(0, count - 1));
    // Five packages on three rows give a range of 0 to 2; three or fewer give 0 and no bar.
    m_iScrollMaximum = std::max(0, count - kPackageRows);
    m_bScrollShown = count > kPackageRows;
    // The bar shows while it has a range: more packages than rows.
    m_oScroll.SetRange(0, m_iScrollMaximum);
    m_oScroll.SetCurrent(m_iFirstPackage);
    // While this is set, OnNotify drops value changes from the boxes, so states written here are
    // not sent back to the controller as the player's ticks.
    m_bApplyingBoxes = true;
    for (int32_t box = 0; box < kPackageRows; ++box) {
        const int32_t position = m_iFirstPackage + box;
        PackageBox& shown = m_aBoxes[box];
        // Cleared first, so a box past the end reports package -1 and UpdateDescription falls back
        // to the empty entry.
        shown = PackageBox{};
        Widgets::Switch* target = m_apBoxes[box];
        // A row past the packages is not shown: it would draw no name and a "No".
        if (position >= count) {
            if (target) {
                target->SetReadOnly(true);
                target->SetVisible(false);
            }
            continue;
        }
        const DataView::Option& package = m_oPackages.Option[size_t(position)];
        // With first package 2, box 1 stands for package 3; its tick comes from the mask, not from
        // the switch's earlier state.
        shown = PackageBox{true, MaskHolds(m_uiMask, package), position};
        if (!target) continue;
        if (Widgets::Widget* root = target->GetRootWidget())
            if (auto* label = dynamic_cast<Widgets::Label*>(root->FindChild("TXT_label"))) label->SetText(package.Name);
        target->SetReadOnly(false);
        target->SetVisible(true);
        const int32_t state = shown.checked ? 1 : 0;
        if (target->GetValue() != state) target->ChangeValue(state, false);
        else target->Refresh();
    }
    m_bApplyingBoxes = false;
    // These come after the loop because the description reads the package positions just stored in
    // m_aBoxes.
    UpdateDescription();
    UpdateDropDown();
}

int32_t OL_CreateMatchView::FocusedBox() const
{
    for (int32_t box = 0; box < kPackageRows; ++box)
        if (m_apBoxes[box] && m_apBoxes[box]->GetRootWidget() && m_apBoxes[box]->GetRootWidget()->HasFocus()) return box;
    return -1;
}

void OL_CreateMatchView::UpdateDescription()
{
    const int32_t box = FocusedBox();
    const int32_t position = box >= 0 ? m_aBoxes[box].package : -1;
    if (position >= 0 && position < GetPackageCount()) {
        const uint64_t id = m_oPackages.Option[size_t(position)].Value.GetObjectId();
        m_oDescription = PackageDescriptionOf(ZUN::CObjectId::FromHash(id));
    } else {
        m_oDescription.SetFromName("EMPTY_STRING", 0);
    }
    if (m_pDescription) m_pDescription->SetText(m_oDescription);
}

void OL_CreateMatchView::UpdateDropDown()
{
    Row rows[kRows];
    for (int32_t row = 0; row < kRows; ++row) rows[row] = GetRow(row);
    const int32_t row = DropDownRow(rows, kRows, kContentKind);
    m_bDropDownShown = row >= 0;
    m_fDropDownY = 0.0f;
    if (m_bDropDownShown) {
        float y = 0.0f;
        if (Widgets::Switch* target = GetRowSwitch(row))
            if (Widgets::Widget* root = target->GetRootWidget()) root->GetPosition(nullptr, &y);
        // The switch root's y less the offset: a row at 500 puts the drop-down at 158. State and
        // place are stored even when the page has no drop-down clip.
        m_fDropDownY = y - kDropDownOffset;
    }
    if (!m_pDropDown) return;
    m_pDropDown->SetVisible(m_bDropDownShown);
    if (m_bDropDownShown) {
        const float x = 0.0f;
        m_pDropDown->SetPosition(&x, &m_fDropDownY);
    }
}

void OL_CreateMatchView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    for (int32_t box = 0; box < kPackageRows; ++box) {
        // A box's events end here and do not reach the base, whichever event it is.
        if (!source || source != m_apBoxes[box]) continue;
        if (event != Widgets::Switch::kValueChangedEvent || m_bApplyingBoxes) return;
        char name[32];
        // The position is in the whole list, not the window: box 2 with first package 4 sends
        // CHANGED_DLC_SEL,6. The argument goes along as the new state.
        std::snprintf(name, sizeof name, "CHANGED_DLC_SEL,%d", int(box + m_iFirstPackage));
        SendToController(name, ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
        return;
    }
    OL_BaseMatchParamsView::OnNotify(source, event, argument);
    if (event == Widgets::Switch::kValueChangedEvent) UpdateDropDown();
}

bool OL_CreateMatchView::OnInputPress(const SInputMessage& message)
{
    const int32_t box = FocusedBox();
    if (IsPackageUpCode(message.code) && box >= 0) {
        // The arrow is pressed from any focused box, but only the top one asks for a scroll. That
        // press returns false without reaching the base; from boxes 1 and 2 it goes on to the
        // base.
        if (m_oScroll.PressUp()) ++m_iArrowFlashes;
        if (box == 0) {
            SendToController("UP_ON_TOP_BUTTON", ZUN::GVariant());
            return false;
        }
    }
    if (IsPackageDownCode(message.code)) {
        // Sent on every down press, even with no box focused, and ahead of DOWN_ON_BOTTOM_BUTTON,
        // so the row count goes out before the scroll request.
        SendToController("SET_NUMBER_OF_ROWS", ZUN::GVariant::FromInt(kPackageRows));
        if (box >= 0 && m_oScroll.PressDown()) ++m_iArrowFlashes;
        if (box == kPackageRows - 1) {
            SendToController("DOWN_ON_BOTTOM_BUTTON", ZUN::GVariant());
            return false;
        }
    }
    return OL_BaseMatchParamsView::OnInputPress(message);
}

bool OL_CreateMatchView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The binding is tried first; the bar's event handling sees the object only if the binding did
    // not take it.
    if (object && (m_oScroll.GetBinding().Attach(object) || m_oScroll.HandleObjectEvent(object))) return true;
    return OL_BaseMatchParamsView::OnObjectEvent(object);
}

void OL_CreateMatchView::OnOnlineFrameLabel(const char* label)
{
    OL_BaseMatchParamsView::OnOnlineFrameLabel(label);
    if (!label || std::strcmp(label, "FRM_NAV_EN") != 0) return;
    UpdateDescription();
    UpdateDropDown();
}

void OL_CreateMatchView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    OL_BaseMatchParamsView::OnFocusChanged(focus);
    UpdateDescription();
    UpdateDropDown();
}
