/*
 * Reads a challenge's outcome from the registry and turns it into rows, bars and clips on the
 * page. BindWidgets looks up the two clips, BindDataRequesters reads the four outcome flags and
 * shows what fits them, and Update then starts the clips from those flags once they are bound. The
 * played flags outlive a rebind, so a view starts a clip a single time. OnTransition relies on the
 * passed flag too, to find which bar's confirm action stands for the page's own.
 */
#include "game/menu/views/ChallengeResultsView.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "platform/engine/Variant.h"

namespace {

StandingsTableView::TableShape ChallengeTableShape()
{
    StandingsTableView::TableShape shape;
    shape.rows = 2;
    shape.texts = {"TXT_num", "TXT_player", "TXT_value"};
    shape.images = {"IMG_carBrandBig"};
    return shape;
}

constexpr const char* kConfirm = "PCBTN_confirm";

} // namespace

ChallengeResultsView::ChallengeResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, ChallengeTableShape())
{
}

void ChallengeResultsView::BindWidgets()
{
    m_pVictory = FindWidget("MOV_victory");
    m_pMastered = FindWidget("MOV_mastered");
    // Gives the label its format with no time in it yet; BindDataRequesters takes the label's
    // entry and puts the time into it.
    if (auto* time = dynamic_cast<Widgets::Label*>(FindWidget("TXT_time"))) time->SetTextById("TIME_FORMAT_2", 0);
}

void ChallengeResultsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    m_reader.SetContext(context);
    FillTable(context, "Controller/Results", "Results/Result");
    m_bPassed = m_reader.ResolveRegistryPathInt("Controller/Results/Passed") != 0;
    m_bPassedFirstTime = m_reader.ResolveRegistryPathInt("Controller/Results/PassedFirstTime") != 0;
    m_bMastered = m_reader.ResolveRegistryPathInt("Controller/Results/Mastered") != 0;
    m_bMasteredFirstTime = m_reader.ResolveRegistryPathInt("Controller/Results/MasteredFirstTime") != 0;
    if (auto* time = dynamic_cast<Widgets::Label*>(FindWidget("TXT_time"))) {
        int minutes = 0, seconds = 0, milliseconds = 0;
        TextLib::SplitRaceTime(m_reader.ResolveRegistryPathFloat("Controller/Results/TimeToBeat"), &minutes, &seconds,
                               &milliseconds);
        TextLib::TextEntry text(time->GetText());
        TextLib::TextEntry::SetTimeParams(text, minutes, seconds, milliseconds, 2, false, 7, "TIME_FORMAT_2");
        time->SetText(text);
    }
    // Bars and titles are set both ways, not only shown, so binding again with another outcome
    // hides what the earlier one showed.
    if (Widgets::Plugin* win = FindPlugin("NavBarWin")) win->SetVisible(m_bPassed);
    if (Widgets::Plugin* fail = FindPlugin("NavBarFail")) fail->SetVisible(!m_bPassed);
    ShowWidget("MOV_won", m_bPassed);
    ShowWidget("MOV_fail", !m_bPassed);
    ShowWidget("MOV_victory", m_bPassed);
    ShowWidget("MOV_mastered", m_bMastered);
    const auto* car = static_cast<const TextLib::TextEntry*>(m_reader.ResolveRegistryPathText("Controller/Results/CarName"));
    if (auto* label = dynamic_cast<Widgets::Label*>(FindWidget("TXT_car")); label && car) label->SetText(*car);
}

void ChallengeResultsView::Update(float dt)
{
    StandingsTableView::Update(dt);
    if (!m_bVictoryPlayed && m_pVictory && m_pVictory->IsBound()) {
        // A failed challenge whose victory clip is bound leaves here on each update, so the
        // mastered part below is not reached. While the clip is missing or unbound, the mastered
        // clip does not wait for it.
        if (!m_bPassed) return;
        m_pVictory->PlayLabel(m_bPassedFirstTime ? "FRM_vict_start" : "FRM_vict_end");
        m_bVictoryPlayed = true;
    }
    if (!m_bMasteredPlayed && m_pMastered && m_pMastered->IsBound() && m_bMastered) {
        m_pMastered->PlayLabel(m_bMasteredFirstTime ? "FRM_mast_start" : "FRM_mast_end");
        m_bMasteredPlayed = true;
    }
}

int32_t ChallengeResultsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (!PlixName::EqualNoCase(slot.name, kConfirm)) return StandingsTableView::OnTransition(slot);
    Widgets::Plugin* bar = FindPlugin(m_bPassed ? "NavBarWin" : "NavBarFail");
    Widgets::Widget* buttons = bar ? bar->FindChildByName("MOV_BTN_NAV") : nullptr;
    Widgets::Widget* confirm = buttons ? buttons->FindChild(kConfirm) : nullptr;
    // The button is looked for inside the bar's "MOV_BTN_NAV" first, then by name from the bar
    // itself.
    if (!confirm && bar) confirm = bar->FindChildByName(kConfirm);
    const char* action = confirm ? confirm->GetAction() : nullptr;
    // With no bar, button or action to stand in, the press is handled by the base like any other.
    if (!action || !*action) return StandingsTableView::OnTransition(slot);
    if (CXR_ZTransitionMng* transitions = GetMovie() ? GetMovie()->GetTransitionMng() : nullptr)
        transitions->AddTransition(action, kButtonTransitionKind, nullptr);
    // The controller hears the action even when the movie has no transition manager. The base is
    // not called on this path, so the page's own confirm is replaced, not added to.
    SendEventToController(action, ZUN::GVariant());
    return 0;
}
