/*
 * Runs the repair page as a small state machine over two sets of buttons, the component groups and
 * the damages of one group. OnTransition changes the mode, moves the focus and sends commands,
 * while OnFocusChanged records which group or damage is chosen and asks for a refresh. ReceiveData
 * then lists the damages of the chosen group and notes whether it has any, which decides if
 * pressing the group opens its damages. The chosen indices tie the steps together: one points into
 * the group table, the other into the stored damage ids.
 */
#include "game/menu/views/RepairCarView.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/dataviews/SetupRecords.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Time.h"

namespace {

// The width of 2 pads with a zero, so 3 gives "BTN_damage03".
std::string DamageRowName(size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "BTN_damage%0*u", 2, unsigned(i));
    return name;
}

bool StartsWith(const char* name, const char* prefix) { return name && std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

} // namespace

RepairCarView::RepairCarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}

// The index returned serves both kGroupTable and m_apGroups. The match is exact, and a null name
// gives -1 without a comparison.
int32_t RepairCarView::GroupOfButton(const char* name)
{
    for (size_t i = 0; name && i < kGroups; ++i)
        if (std::strcmp(kGroupTable[i].button, name) == 0) return int32_t(i);
    return -1;
}

void RepairCarView::SetVisible(const char* widget, bool visible)
{
    if (Widgets::Widget* w = FindWidget(widget)) w->SetVisible(visible);
}

void RepairCarView::Play(const char* widget, const char* label)
{
    if (Widgets::Widget* w = FindWidget(widget)) w->PlayLabel(label);
}

void RepairCarView::OnShow()
{
    View::OnShow();
    // Filled in table order, so that an index from GroupOfButton fits this array. A missing button
    // leaves null in its place.
    for (size_t i = 0; i < kGroups; ++i) m_apGroups[i] = dynamic_cast<Widgets::Button*>(FindWidget(kGroupTable[i].button));
    for (size_t i = 0; i < kDamageRows; ++i) {
        m_apDamages[i] = dynamic_cast<Widgets::Button*>(FindWidget(DamageRowName(i).c_str()));
        if (m_apDamages[i]) m_apDamages[i]->SetVisible(false);
    }
    for (const char* time : {"MOV_time_limit", "MOV_time_penalty"})
        if (auto* t = dynamic_cast<Widgets::Time*>(FindWidget(time))) t->SetTimeFormat("TIME_FORMAT_1");
    // The overview focuses neither set.
    m_bGroupsFocusable = true;
    m_bDamagesFocusable = true;
    // Both flags were set to true just before because the setters return early when nothing
    // changes. Starting from false, these calls would leave the buttons' own state untouched.
    SetDamagesFocusable(false);
    SetGroupsFocusable(false);
}

void RepairCarView::SetGroupsFocusable(bool focusable)
{
    // The flag stands for the state last given to the whole set, so the buttons' selectable state
    // should be changed only through this method.
    if (m_bGroupsFocusable == focusable) return;
    m_bGroupsFocusable = focusable;
    for (Widgets::Button* button : m_apGroups)
        if (button) button->SetSelectable(focusable);
}

void RepairCarView::SetDamagesFocusable(bool focusable)
{
    if (m_bDamagesFocusable == focusable) return;
    m_bDamagesFocusable = focusable;
    for (Widgets::Button* button : m_apDamages)
        if (button) button->SetSelectable(focusable);
}

void RepairCarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    // Reset before the read: if no damages arrive or no group is chosen, pressing a group must not
    // open a list.
    m_bGroupHasDamages = false;
    if (const auto* damages = static_cast<const DataView::CarDamages*>(read.ResolveRegistryPathText("Controller/Damages"))) {
        if (auto* limit = dynamic_cast<Widgets::Time*>(FindWidget("MOV_time_limit"))) limit->SetTime(damages->TimeLimit);
        auto* penalty = dynamic_cast<Widgets::Time*>(FindWidget("MOV_time_penalty"));
        if (penalty) {
            // A penalty of 0 hides the widget and leaves its old time in it; any other value shows
            // it and sets the time.
            penalty->SetVisible(damages->PenaltyTime != 0.0f);
            if (damages->PenaltyTime != 0.0f) penalty->SetTime(damages->PenaltyTime);
        }
        SetVisible("MOV_danger", damages->PenaltyLimitReached);
        // In the overview no group is chosen (-1), so the rows are left alone.
        if (m_iSelectedGroup >= 0) ShowDamageList(*damages);
    }
    View::ReceiveData(context);
}

// Rebuilds the list from nothing: all rows are hidden first, then those with a damage are shown. A
// group that had four damages and now has two thus leaves no old rows visible.
void RepairCarView::ShowDamageList(const DataView::CarDamages& damages)
{
    for (Widgets::Button* row : m_apDamages)
        if (row) row->SetVisible(false);
    m_uiShownDamages = 0;
    const char* area = GetSelectedArea();
    for (const DataView::CarDamageArea& listed : damages.Areas.Area) {
        // Areas are matched by key text, not by position, so the controller may list them in
        // another order than kGroupTable.
        if (!listed.Key || !area || std::strcmp(listed.Key, area) != 0) continue;
        // Set from the full count, before the limit of nine rows applies.
        m_bGroupHasDamages = listed.Damages.Damage.Count() > 0;
        // The page has nine rows: the controller lists no more, and more are not read.
        for (size_t i = 0; i < listed.Damages.Damage.Count() && i < kDamageRows; ++i) {
            const DataView::CarDamage& damage = listed.Damages.Damage[i];
            if (Widgets::Button* row = m_apDamages[i]) {
                row->SetVisible(true);
                if (Widgets::Widget* mark = row->FindChild("IMG_select")) mark->SetVisible(damage.Repaired);
                row->SetIconText(damage.DamageName);
                if (auto* label = dynamic_cast<Widgets::Label*>(row->FindChild("TXT_label"))) label->SetText(damage.DamageName);
                if (auto* time = dynamic_cast<Widgets::Time*>(row->FindChild("MOV_time"))) time->SetTime(damage.TimeToRepair);
            }
            // Stored even when the row's button is missing, at the same index that the focus
            // handler records, so a press can find the id.
            m_aDamageKeys[i] = ZUN::CObjectId(damage.Key ? damage.Key : "");
            ++m_uiShownDamages;
        }
        // Only the first area with the key is used.
        break;
    }
}

// Tests the command and the mode in turn. Branches that deal with the transition fully return 0;
// the rest goes to the base, as does "MANUAL_REPAIR" after its own work.
int32_t RepairCarView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const char* name = slot.name;
    // A button's transition carries its action ("PCBTN_BACK" pressed by the pad's back is "BACK").
    const char* action = name ? GetButtonAction(name) : nullptr;
    // A transition without a button action stands for itself, so "MANUAL_REPAIR" is understood
    // both as a button's action and as a plain name.
    const char* command = action ? action : name;
    if (command && std::strcmp(command, "MANUAL_REPAIR") == 0 && m_eMode == kOverview) {
        // A view nested in a page takes the page's navigation for itself; the page's own view
        // keeps it (there is nothing to give it back to).
        if (!IsRoot()) TakeNavigation();
        ClearNavigationFocus();
        SetVisible("MOV_damages", true);
        SetGroupsFocusable(true);
        Play("MOV_components", "FRM_fade_in");
        // Mode and group are set before the focus is requested, so that a focus change reported
        // during the request is already treated as a group's.
        m_eMode = kGroups_;
        // Returns to the group chosen last time, or to the engine at first, which is index 4 of
        // the table. That name is in the table, so the index below cannot be -1.
        m_iSelectedGroup = m_iLastGroup >= 0 ? m_iLastGroup : GroupOfButton("BTN_engine");
        if (Widgets::Button* group = m_apGroups[size_t(m_iSelectedGroup)]) group->RequestFocus();
        SetVisible("PCBTN_back", true);
        // Sent after the group is chosen, because ReceiveData lists damages only for a chosen
        // group.
        SendEventToController("REFRESH", ZUN::GVariant());
        return View::OnTransition(slot);
    }
    // Only the plain transition is taken here. When the command comes from a button's action, it
    // goes on to the base.
    if (command && std::strcmp(command, "AUTO_REPAIR") == 0 && !action) {
        SendEventToController("AUTO_REPAIR", ZUN::GVariant());
        return 0;
    }
    if (command && std::strcmp(command, "BACK") == 0) {
        if (m_eMode == kGroups_) {
            // The counterpart of TakeNavigation on entering, under the same condition, so that a
            // nested view gives back what it took.
            if (!IsRoot()) ReleaseNavigation();
            SetVisible("MOV_damages", false);
            SetGroupsFocusable(false);
            Play("MOV_components", "FRM_fade_out");
            // Clears the choice but not m_iLastGroup, which brings the player back to this group
            // next time.
            m_iSelectedGroup = -1;
            SetVisible("PCBTN_back", false);
            m_eMode = kOverview;
            return 0;
        }
        if (m_eMode == kDamages) {
            // The groups become focusable before the damages stop being so, and before a group
            // asks for the focus; there is thus no moment when neither set can hold it.
            SetGroupsFocusable(true);
            SetDamagesFocusable(false);
            if (m_iSelectedGroup >= 0 && m_apGroups[size_t(m_iSelectedGroup)])
                m_apGroups[size_t(m_iSelectedGroup)]->RequestFocus();
            Play("MOV_damages", "FRM_fade_out");
            Play("MOV_components", "FRM_fade_in");
            m_iSelectedDamage = -1;
            m_eMode = kGroups_;
            return 0;
        }
    }
    if (StartsWith(name, "BTN_damage") && m_eMode == kDamages) {
        // The id comes from the row recorded by focus, not from the name pressed. With row 2
        // focused, the third stored id is sent.
        if (m_iSelectedDamage >= 0) {
            ZUN::GVariant key;
            key.SetObjectId(m_aDamageKeys[size_t(m_iSelectedDamage)].Get64());
            SendEventToController("DO_MANUAL_REPAIR", key);
        }
        return 0;
    }
    // "BTN_damage" names also begin with "BTN_", but GroupOfButton gives -1 for them. A group
    // without damages goes on to the base and the mode stays.
    if (StartsWith(name, "BTN_") && m_eMode == kGroups_ && GroupOfButton(name) >= 0 && m_bGroupHasDamages) {
        SetDamagesFocusable(true);
        SetGroupsFocusable(false);
        m_eMode = kDamages;
        // The first row is chosen outright, so an index is set even if no focus change is
        // reported.
        m_iSelectedDamage = 0;
        if (m_apDamages[0]) m_apDamages[0]->RequestFocus();
        Play("MOV_damages", "FRM_fade_in");
        Play("MOV_components", "FRM_fade_out");
        return 0;
    }
    return View::OnTransition(slot);
}

void RepairCarView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    View::OnFocusChanged(focus);
    const char* name = focus.GetName();
    if (!name) return;
    // In the overview focus changes go no further than the base, and no refresh is sent.
    if (m_eMode == kGroups_) {
        const int32_t group = GroupOfButton(name);
        if (group < 0) return;
        m_iSelectedGroup = group;
        // Kept apart from the current choice, because leaving the groups resets that one to -1.
        m_iLastGroup = group;
        SendEventToController("REFRESH", ZUN::GVariant());
    } else if (m_eMode == kDamages) {
        for (size_t i = 0; i < kDamageRows; ++i)
            if (DamageRowName(i) == name) {
                // Recorded before the refresh is sent, so anything that follows from it already
                // finds the new row chosen.
                m_iSelectedDamage = int32_t(i);
                SendEventToController("REFRESH", ZUN::GVariant());
            }
    }
}
