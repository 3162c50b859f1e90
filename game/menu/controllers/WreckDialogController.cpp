/*
 * Building the page looks up its race, writes the penalty text and asks the wreck question for the
 * first time. Asking means firing the question's name as a label and, where a dialog helper
 * exists, opening the dialog of that name; activation does just the second half. The answers come
 * back as events: an unanswered question is asked again, the others first change the race's state
 * and then fire the label that leaves.
 */
#include "game/menu/controllers/WreckDialogController.h"

#include <cstdio>

#include "game/flow/machine/IWreckDialogHost.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"

ZUN_METADATA_DEFINE(WreckDialogController, "WreckDialogController")
{
    c.Member("SRRPenalty", &WreckDialogController::m_szSRRPenalty);
    c.Member("DialogName", &WreckDialogController::m_szDialogName);
}

WreckDialogController::WreckDialogController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                             IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // Null when the owner is not the race's; the uses of m_pRace below check for that.
    m_pRace = dynamic_cast<IWreckDialogHost*>(FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    const DB::VehicleDamageConfig* damage = DB::GetDamageConfig();
    m_szSRRPenalty = PenaltyMinutes(damage ? damage->m_fWreckedVehiclePenalty : 0.0f);
    AnnounceDialog();
}

ZUN::TString WreckDialogController::PenaltyMinutes(float seconds)
{
    char text[16];
    // The cast drops the fraction: 150 s is 2.5 minutes and shows "2", 59 s shows "0".
    std::snprintf(text, sizeof(text), "%d", int(seconds / 60.0f));
    return ZUN::TString(text);
}

const char* WreckDialogController::GetQuestionName() const
{
    // Evaluated at each call, so a question asked again follows what the race allows by then.
    return m_pRace && m_pRace->CanRewind() ? m_szDialogName : m_szNoRewindDialogName;
}

void WreckDialogController::AnnounceDialog()
{
    FrontEnd::FireLabel(*this, GetQuestionName());
    OpenQuestion();
}

void WreckDialogController::OnActivate() { OpenQuestion(); }

void WreckDialogController::OpenQuestion()
{
    if (GetDialogHelper()) TriggerDialog(ZUN::CObjectId(GetQuestionName()));
}

void WreckDialogController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    // Handled before the null check, so the question returns even without a race.
    if (EventIs(name, "CTRL_DIALOG_NO_ACTION")) {
        AnnounceDialog();
        return;
    }
    if (!m_pRace) return;
    if (EventIs(name, "CTRL_REWIND")) {
        m_pRace->LeavePause();
        m_pRace->AnnounceRewind();
        m_pRace->BeginRewind();
        // Fired last: the transition finds the rewind already begun.
        FrontEnd::FireLabel(*this, "EXIT_REWIND");
    } else if (EventIs(name, "CTRL_RETIRE")) {
        m_pRace->SetExitRetired();
        FrontEnd::FireLabel(*this, "EXIT_RETIRE");
    } else if (EventIs(name, "CTRL_SUPER_RALLY_RETIRE")) {
        m_pRace->SetExitSuperRallyRule();
        FrontEnd::FireLabel(*this, "EXIT_SUPER_RALLY_RULE");
    }
    (void)value;
}
