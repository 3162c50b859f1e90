/*
 * Turns the stage statistics' entered and left notices into a text and a timeline label on the
 * pop-up, and counts them.
 */
#include "game/overprints/CareerHiddenObjectivesController.h"

#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

void CareerHiddenObjectivesController::Subscribe(GameData::CareerStageStats* stats)
{
    // Detaching first means a null argument simply ends the subscription.
    m_link.Detach();
    if (stats) m_link.SetPublisher(&stats->m_HiddenObjectiveListeners);
}

void CareerHiddenObjectivesController::OnHiddenObjectiveEntered(const ZUN::CObjectId& id)
{
    const DB::CareerHiddenObjective* objective = id.IsEmpty() ? nullptr : DB::FindCareerObjective(id);
    if (!objective) return;
    // Counted before the widgets are tested, so the counters run even when no pop-up is set.
    ++m_iShown;
    m_lastShown = id;
    // The HUD's own wording when the objective has one.
    const bool own = !objective->m_OverprintDescription.GetId().IsEmpty() || objective->m_OverprintDescription.HasLiteralText();
    if (m_pText) m_pText->SetText(own ? objective->m_OverprintDescription : objective->m_Description);
    if (!m_pPopup) return;
    m_pPopup->PlayLabel(kEnterLabel);
    m_pPopup->SetVisible(true);
}

void CareerHiddenObjectivesController::OnHiddenObjectiveLeft(const ZUN::CObjectId& id)
{
    // The same test as on entering, so an unknown objective changes neither count.
    if (id.IsEmpty() || !DB::FindCareerObjective(id)) return;
    ++m_iLeft;
    if (m_pPopup) m_pPopup->PlayLabel(kExitLabel);
}
