/*
 * Binds a movie's placed objects to six buttons and two labels by name, fills them from the
 * dialog's information when it is shown, and turns a press into a choice. The button's index is
 * also the choice's index, so the order of the name table decides which button gives which answer.
 * Events that are not used up here go on to DialogView.
 */
#include "game/dialogs/CDUN_ZView.h"

#include <algorithm>

#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"

namespace {

constexpr const char* kButtons[CDUN_ZView::kButtonCount][2] = {
    {"PCBTN_CONFIRM", "TXT_confirm"}, {"PCBTN_BACK", "TXT_back"},     {"PCBTN_EXTRA1", "TXT_extra1"},
    {"PCBTN_EXTRA2", "TXT_extra2"},   {"PCBTN_EXTRA3", "TXT_extra3"}, {"PCBTN_EXTRA4", "TXT_extra4"},
};

} // namespace

const char* CDUN_ZView::ButtonName(int32_t i) { return i >= 0 && i < kButtonCount ? kButtons[i][0] : nullptr; }

// The bar movie's name is kept as the pointer given and not copied, so the text must outlive the
// view.
CDUN_ZView::CDUN_ZView(CXR_ZFlashFile* movie, const char* barMovie) : DialogView(movie), m_pBarMovie(barMovie)
{
    for (int32_t i = 0; i < kButtonCount; ++i) {
        m_aButtons[size_t(i)].SetName(kButtons[i][0]);
        m_aButtons[size_t(i)].SetLabelObjectName(kButtons[i][1]);
    }
    m_oInfo.SetName("TXT_info");
    m_oTitleLabel.SetName("TXT_title");
    m_oInfo.SetTextById("EMPTY_STRING", 0);
    m_oTitleLabel.SetTextById("EMPTY_STRING", 0);
}

bool CDUN_ZView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The buttons stay selectable: the pad's input reaches a dialog only while one of its
    // objects has the focus.
    for (Widgets::Button& button : m_aButtons)
        if (button.Attach(object)) return true;
    for (Widgets::Label* label : {&m_oInfo, &m_oTitleLabel})
        if (label->Attach(object)) return true;
    return DialogView::OnObjectEvent(object);
}

void CDUN_ZView::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    DialogView::OnShow(params, option);
    const DialogInfo& info = GetInfo();
    ShowText(m_oTitleLabel, info.m_oTitle);
    ShowText(m_oInfo, info.m_oMainText);
    // With two choices the first two buttons are visible and the other four hidden. With eight,
    // the last two get no button.
    const size_t shown = std::min(info.GetChoiceCount(), size_t(kButtonCount));
    for (size_t i = 0; i < size_t(kButtonCount); ++i) {
        Widgets::Button& button = m_aButtons[i];
        button.SetVisible(i < shown);
        // The test also guards the index, as a hidden button may have no choice behind it.
        if (i < shown) button.GetLabel().SetText(info.m_aChoices[i].m_oText);
    }
    for (const Widgets::DialogTextParam& p : params) {
        for (Widgets::Label* label : {&m_oInfo, &m_oTitleLabel}) label->SetTextParameter(p.name.c_str(), p.value.c_str());
        for (size_t i = 0; i < shown; ++i) m_aButtons[i].GetLabel().SetTextParameter(p.name.c_str(), p.value.c_str());
    }
}

int32_t CDUN_ZView::OnTransition(CXR_ZTransitionSlot& slot)
{
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (m_aButtons[size_t(i)].IsBound() && slot.MatchesInterface(&m_aButtons[size_t(i)])) OnChoice(i);
    return DialogView::OnTransition(slot);
}

bool CDUN_ZView::OnInputRelease(const SInputMessage& message)
{
    // Button 0 is PCBTN_CONFIRM, so the pad gives choice 0. A dialog that was already answered is
    // not answered a second time by the release.
    if (message.code == kConfirmCode && m_aButtons[0].IsBound() && !HasResponded()) OnChoice(0);
    return DialogView::OnInputRelease(message);
}
