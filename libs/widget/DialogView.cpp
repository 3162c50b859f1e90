/*
 * Fills the standard dialog from its description and turns a pressed button into the dialog's
 * answer. BindWidgets gives the widgets their movie object names, OnObjectEvent offers them the
 * movie's objects, and OnShow sets texts, visibility, focus and parameters. A press arrives in
 * OnTransition, which passes the button's index to OnChoice, and that hands the choice's id and
 * value to Close in the base.
 */
#include "libs/widget/DialogView.h"

#include <algorithm>
#include <cstdio>

#include "libs/plixplayer/TransitionMng.h"

namespace Widgets {

std::string DialogView::ChoiceButtonName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%0*u", "BTN_CHOICE", 2, unsigned(index));
    return name;
}

// The call names this class's version on purpose: a derived override is not reached while the base
// is under construction.
DialogView::DialogView(CXR_ZFlashFile* movie) : DialogViewBase(movie) { DialogView::BindWidgets(); }

void DialogView::BindWidgets()
{
    m_oTitle.SetName("TXT_TITLE");
    m_oSubtitle.SetName("TXT_SUBTITLE");
    m_oMainText.SetName("TXT_MAIN");
    for (int i = 0; i < kButtonCount; ++i) {
        m_aButtons[i].SetName(ChoiceButtonName(i).c_str());
        m_aButtons[i].SetLabelObjectName("TXT_menu");
    }
}

bool DialogView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    for (Label* label : {&m_oTitle, &m_oSubtitle, &m_oMainText})
        if (label->Attach(object) || label->Offer(object)) return true;
    for (Button& button : m_aButtons)
        if (button.Attach(object) || button.Offer(object)) return true;
    return DialogViewBase::OnObjectEvent(object);
}

int32_t DialogView::OnTransition(CXR_ZTransitionSlot& slot)
{
    for (int i = 0; i < kButtonCount; ++i)
        if (m_aButtons[i].IsBound() && slot.MatchesInterface(&m_aButtons[i])) OnChoice(i);
    return 0;
}

void DialogView::OnChoice(int32_t index)
{
    const DialogInfo& info = GetInfo();
    if (index < 0 || size_t(index) >= info.GetChoiceCount()) return;
    // Close drops a second answer, so the index is frozen under the same condition; otherwise it
    // could name another choice than the recorded response.
    if (!HasResponded()) m_iSelectedChoice = index;
    const ZUN::CObjectId id = info.GetChoiceId(size_t(index));
    const ZUN::GVariant value = info.GetChoiceValue(size_t(index));
    Close(&id, &value);
}

void DialogView::ShowText(Label& label, const TextLib::TextEntry& text)
{
    const bool set = !text.GetId().IsEmpty() || text.HasLiteralText();
    label.SetVisible(set);
    if (set) label.SetText(text);
}

void DialogView::OnShow(const DialogTextParams& params, int32_t option)
{
    const DialogInfo& info = GetInfo();
    ShowText(m_oTitle, info.m_oTitle);
    ShowText(m_oSubtitle, info.m_oSubtitle);
    ShowText(m_oMainText, info.m_oMainText);
    // Choices past the last button are not shown: 20 choices give 16, while 3 choices leave
    // buttons 3 to 15 hidden.
    const size_t shown = std::min(info.GetChoiceCount(), size_t(kButtonCount));
    for (size_t i = 0; i < size_t(kButtonCount); ++i) {
        Button& button = m_aButtons[i];
        if (i < shown) {
            button.SetVisible(true);
            button.GetLabel().SetText(info.m_aChoices[i].m_oText);
        } else {
            button.SetVisible(false);
        }
    }
    // A negative default, or one whose button is hidden, requests no focus.
    if (info.GetDefaultChoice() >= 0 && size_t(info.GetDefaultChoice()) < shown)
        m_aButtons[info.GetDefaultChoice()].RequestFocus();
    for (const DialogTextParam& p : params) {
        for (Label* label : {&m_oTitle, &m_oSubtitle, &m_oMainText})
            label->SetTextParameter(p.name.c_str(), p.value.c_str());
        for (size_t i = 0; i < shown; ++i) m_aButtons[i].GetLabel().SetTextParameter(p.name.c_str(), p.value.c_str());
    }
    ApplyLayoutParams(params);
}

} // namespace Widgets
