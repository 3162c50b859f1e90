/*
 * Builds the stage list once in the constructor, then answers page events by index into that list.
 * Highlighting redraws the record, the rally and the row texts, while picking also writes the
 * stage and its rally to the player choices and lets the flow move on. Both store the index in
 * m_iCurrentStage, which the later UPDATE_BOX3D event reads because it carries no index of its own
 * here. Every index coming from the page passes HasStage before it reaches the list.
 */
#include "game/menu/controllers/SSStageSelectionController.h"

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/menu/controllers/BoxPageEvents.h"
#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"
#include "game/menu/controllers/StageSelectionController.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/View.h"

ZUN_METADATA_DEFINE(SSStageSelectionController, "SSStageSelectionController")
{
    c.Member("CurrentStage", &SSStageSelectionController::m_iCurrentStage);
    c.Member("DrawingFace", &SSStageSelectionController::m_iDrawingFace);
    c.Member("MenuBarQuery", &SSStageSelectionController::m_szMenuBarQuery);
    c.Member("RallyQuery", &SSStageSelectionController::m_szRallyQuery);
    c.Member("InitialFocus", &SSStageSelectionController::m_iInitialFocus);
    c.Member("IsKm", &SSStageSelectionController::m_bIsKm);
    c.Member("Record", &SSStageSelectionController::m_record);
}

// The order matters: the speed unit is read before Highlight, which writes the row texts with it,
// and the group is filled before the stored track is searched in it. FillGroup is virtual, but a
// call from this constructor runs this class's version even for a derived object.
SSStageSelectionController::SSStageSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_group.Key = ZUN::CObjectId();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    if (const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this))
        m_bIsKm = options->GetKMSpeedUnitActive();
    FillGroup();
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        const ZUN::CObjectId track = choices->GetTrackKey();
        // With five stages and the third one's key stored in the choices, both members become 2.
        // Without a match m_iCurrentStage stays 0 and m_iInitialFocus stays -1.
        for (size_t i = 0; i < m_group.Stages.Stage.Count(); ++i)
            if (m_group.Stages.Stage[i].Key.IsEqual(track)) {
                m_iCurrentStage = int32_t(i);
                m_iInitialFocus = int32_t(i);
                break;
            }
    }
    // A negative focus here means no stored track was found in the list, so the focus falls back
    // to the current stage.
    if (m_iInitialFocus < 0) m_iInitialFocus = m_iCurrentStage;
    Highlight(m_iCurrentStage);
    m_published.Publish(kGroupName, &m_group);
}

void SSStageSelectionController::FillGroup()
{
    ZUN::CGrowableArray<ZUN::CObjectId> stages;
    DB::CollectSuperSpecialStageTracks(stages);
    // Clearing first lets the list be filled again without doubling its rows.
    m_group.Stages.Stage.Clear();
    for (size_t i = 0; i < stages.Count(); ++i) {
        DataView::Stage* stage = m_group.Stages.Stage.EmplaceBack();
        // When no further row can be added, the rows built so far stay and the list is simply
        // shorter.
        if (!stage) break;
        m_filler.FillStageById(*stage, stages[i]);
        // The icon follows the position in the list, not the stage's identity.
        stage->Icon = DataViewFiller::StageIconAt(i);
    }
    if (m_group.Stages.Stage.Count() > 0)
        m_filler.FillRally(m_group.Rally, m_group.Stages.Stage[0].OfficialRally, false, 0);
}

void SSStageSelectionController::Highlight(int32_t index)
{
    // The index is stored before it is checked, so it can lie outside the list; readers of
    // m_iCurrentStage have to check it again, as the UPDATE_BOX3D branch does.
    m_iCurrentStage = index;
    // Without a stage there is no record to read: the page keeps what it showed.
    if (!HasStage(index)) return;
    const DataView::Stage& stage = m_group.Stages.Stage[size_t(index)];
    // The record has to be refreshed before FillStageRowTexts below, which takes it as input.
    StageSelectionController::RefreshRecord(m_record, m_scratch, stage.Key);
    m_filler.FillRally(m_group.Rally, stage.OfficialRally, false, 0);
    const TextDictionarySet* dictionaries = m_pDictionaries;
    // Dictionaries given through SetDictionaries win over those of the page's player; with
    // neither, null is passed on.
    if (!dictionaries && GetPage() && GetPage()->GetPlayer()) dictionaries = &GetPage()->GetPlayer()->GetTextDictionarySet();
    DataView::FillStageRowTexts(m_group.Stages.Stage, m_record, m_bIsKm, dictionaries);
}

void SSStageSelectionController::Pick(int32_t index)
{
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices) return;
    m_iCurrentStage = index;
    if (!HasStage(index)) return;
    const DataView::Stage& stage = m_group.Stages.Stage[size_t(index)];
    // A disabled stage or a refused SetTrack ends the pick here, so the rally choice stays as it
    // was and no label is fired.
    if (!stage.Enabled || !choices->SetTrack(stage.Key)) return;
    // A stage without a known rally still counts as picked: only SetRally is skipped.
    if (const DB::Rally* rally = DB::FindRallyOfStage(stage.Key)) choices->SetRally(rally->GetId());
    FrontEnd::FireLabel(*this, "STAGE_SELECTED");
}

void SSStageSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "MenuBarItemSelected")) {
        Pick(value.GetInt());
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        Highlight(value.GetInt());
        // The page and its panel read the highlighted stage again.
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "UPDATE_BOX3D")) {
        if (HasStage(m_iCurrentStage)) {
            const DataView::Stage& stage = m_group.Stages.Stage[size_t(m_iCurrentStage)];
            const DB::Rally* rally = DB::FindRally(stage.OfficialRally);
            StageSelectionController::UpdateStageBox(stage, rally ? rally->m_szLogoBig.c_str() : nullptr);
        }
    } else {
        FrontEnd::HandleBoxPageEvent(*this, name);
    }
    // Runs after every branch, so an event already handled above is offered here as well.
    FrontEnd::HandleDescriptionRequest(name, value);
}
