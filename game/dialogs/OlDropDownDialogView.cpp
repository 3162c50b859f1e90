/*
 * Lists the dialog buttons named by posted parameters as rows and turns a picked row back into its
 * button's answer. OnShow fills the rows from the top and records each row's button in m_aRowMap;
 * a transition on a bound row then goes through SelectRow, which reads that map and closes the
 * dialog. A row's button, background and check share one index.
 */
#include "game/dialogs/OlDropDownDialogView.h"

#include <cstdio>
#include <cstdlib>

#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/DialogView.h"
#include "platform/engine/String.h"

namespace Widgets {

OlDropDownDialogView::OlDropDownDialogView(CXR_ZFlashFile* movie) : DialogViewBase(movie)
{
    // -1 marks a row that lists nothing, so SelectRow ignores picks until OnShow has filled the
    // map.
    m_aRowMap.fill(-1);
    for (int i = 0; i < kRowCount; ++i) {
        char name[32];
        m_aRows[i].SetName(DialogView::ChoiceButtonName(i).c_str());
        m_aRows[i].SetLabelObjectName("TXT_menu");
        // Two digits with a leading zero: row 3 looks for MOV_background_03 and MOV_check_03.
        std::snprintf(name, sizeof name, "MOV_background_%02d", i);
        m_aBackgrounds[i].SetName(name);
        m_aBackgrounds[i].SetVisible(false);
        std::snprintf(name, sizeof name, "MOV_check_%02d", i);
        m_aChecks[i].SetName(name);
    }
}

bool OlDropDownDialogView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The first widget to take the object ends the search; the base view sees only what no row
    // part wanted.
    for (int i = 0; i < kRowCount; ++i)
        for (Widget* w : {static_cast<Widget*>(&m_aRows[i]), &m_aBackgrounds[i], &m_aChecks[i]})
            if (w->Attach(object) || w->Offer(object)) return true;
    return DialogViewBase::OnObjectEvent(object);
}

int32_t OlDropDownDialogView::OnTransition(CXR_ZTransitionSlot& slot)
{
    for (int i = 0; i < kRowCount; ++i)
        if (m_aRows[i].IsBound() && slot.MatchesInterface(&m_aRows[i])) {
            SelectRow(i);
            break;
        }
    return 0;
}

bool OlDropDownDialogView::OnInputRelease(const SInputMessage& message)
{
    // Answers with an empty id and value and leaves m_iSelectedChoice as it was.
    if (message.code == kBackCode) {
        const ZUN::CObjectId none;
        const ZUN::GVariant empty;
        Close(&none, &empty);
        return true;
    }
    return DialogViewBase::OnInputRelease(message);
}

void OlDropDownDialogView::SelectRow(int32_t row)
{
    // The row is checked before it indexes the map, and the mapped button before it indexes the
    // choices.
    if (row < 0 || row >= kRowCount || m_aRowMap[row] < 0) return;
    const DialogInfo& info = GetInfo();
    const size_t button = size_t(m_aRowMap[row]);
    if (button >= info.GetChoiceCount()) return;
    // Once an answer has been given, a later pick no longer changes the recorded choice.
    if (!HasResponded()) m_iSelectedChoice = int32_t(button);
    const ZUN::CObjectId id = info.GetChoiceId(button);
    const ZUN::GVariant value = info.GetChoiceValue(button);
    Close(&id, &value);
}

void OlDropDownDialogView::OnShow(const DialogTextParams& params, int32_t option)
{
    DialogViewBase::OnShow(params, option);
    const DialogInfo& info = GetInfo();
    int32_t listed = 0;
    int32_t focusRow = -1;
    // Buttons form the outer loop, so rows follow button order whatever the parameter order. If
    // the parameters name button 2 and then button 0, row 0 lists button 0 and row 1 lists button
    // 2.
    for (size_t b = 0; b < info.GetChoiceCount(); ++b) {
        for (const DialogTextParam& p : params) {
            if (listed >= kRowCount) break; // a 17th match has no row
            // The cut equals DialogParams::kMaxNameLength, so names stored there are compared
            // whole.
            std::string name = ZUN::Utf16ToUtf8(p.name.substr(0, 16));
            if (!ZUN::CObjectId(std::string_view(name)).IsEqual(info.GetChoiceId(b))) {
                m_aBackgrounds[listed].SetVisible(false);
                continue;
            }
            Button& row = m_aRows[listed];
            // The first listed row that already has a focus request keeps it ahead of the default
            // choice.
            if (row.IsFocusRequested() && focusRow < 0) focusRow = listed;
            row.GetLabel().SetText(info.m_aChoices[b].m_oText);
            row.SetEnabled(true);
            row.SetVisible(true);
            row.SetSelectable(true);
            m_aChecks[listed].SetVisible(false);
            m_aRowMap[listed] = int32_t(b);
            ++listed;
        }
    }
    m_iListed = listed;
    // With no row listed, listed - 1 below would index before the arrays.
    if (listed == 0) return;
    for (int32_t r = listed; r < kRowCount; ++r) {
        m_aRows[r].SetEnabled(false);
        m_aRows[r].SetVisible(false);
        m_aRows[r].SetSelectable(false);
        m_aBackgrounds[r].SetVisible(false);
        m_aChecks[r].SetVisible(false);
        m_aRowMap[r] = -1;
    }
    if (focusRow < 0) focusRow = info.GetDefaultChoice();
    if (focusRow >= 0 && focusRow < listed) m_aRows[focusRow].RequestFocus();
    // Of the listed rows, the last one gets its background shown.
    m_aBackgrounds[listed - 1].SetVisible(true);
    int64_t upper = 1;
    if (const std::u16string* text = FindDialogParam(params, u"IS_UPPER_PLACED")) {
        const std::string narrow = ZUN::Utf16ToUtf8(*text);
        upper = std::strtoll(narrow.c_str(), nullptr, 10);
    }
    // With four rows listed, 1 or no parameter checks row 0; another number, or text that is no
    // number and reads as 0, checks row 3.
    m_aChecks[upper == 1 ? 0 : listed - 1].SetVisible(true);
}

} // namespace Widgets
