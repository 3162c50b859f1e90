/*
 * Offers a fixed list of rally lengths and turns the picked one into the player's stage list. The
 * constructor fills the list and the rally's card, and Pick later reads both: the list for the
 * number of stages, the card's key for the rally to take them from.
 */
#include "game/menu/controllers/RallyDurationController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

ZUN_METADATA_DEFINE(RallyDurationController, "RallyDurationController")
{
    c.Member("InitialFocus", &RallyDurationController::m_iInitialFocus);
    c.Member("MenuBarQuery", &RallyDurationController::m_szMenuBarQuery);
    c.Member("RallyDuration", &RallyDurationController::m_iRallyDuration);
}

RallyDurationController::RallyDurationController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // Called from the constructor, this runs the version of this class even when a derived class
    // overrides FillList.
    FillList();
    m_published.Publish("Controller.Rally", &m_rally);
    m_published.Publish("Controller.RallyDurationList", &m_durations);
}

void RallyDurationController::FillList()
{
    // Emptied first, so that a second call does not list the lengths twice.
    m_durations.RallyDuration.Clear();
    for (int32_t stages = kShortest; stages <= kLongest; ++stages) {
        DataView::RallyDuration entry;
        entry.Value = stages;
        m_durations.RallyDuration.PushBack(entry);
    }
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices || choices->GetRallyKey().IsEmpty()) return;
    m_filler.FillRally(m_rally, choices->GetRallyKey(), false, 0);
}

// The index is a position in the list, not a length: index 0 asks for 2 stages and index 4 for 6.
// A rally with 4 stages then gives all 4. The label is fired even when no stages could be stored.
void RallyDurationController::Pick(int32_t index)
{
    m_iRallyDuration = index;
    const DB::Rally* rally = DB::FindRally(m_rally.Key);
    if (rally && index >= 0 && size_t(index) < m_durations.RallyDuration.Count()) {
        const size_t wanted = size_t(m_durations.RallyDuration[size_t(index)].Value);
        ZUN::CGrowableArray<ZUN::CObjectId> stages;
        for (size_t i = 0; i < wanted && i < rally->m_aStage.Count(); ++i) stages.PushBack(rally->m_aStage[i]);
        if (IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) choices->SetCustomStages(stages);
    }
    FrontEnd::FireLabel(*this, "DURATION_SELECTED");
}

void RallyDurationController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    // Only notes which button is selected; the player's stage list stays untouched until an item
    // is picked.
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) m_iRallyDuration = value.GetInt();
    else if (EventIs(name, "MenuBarItemSelected")) Pick(value.GetInt());
    else if (EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
}
