// The page on which the player picks a special stage of the chosen rally for a single stage
// or a time attack: the rally's stages (with whether a local and an online ghost of each
// is stored), the record holder and time of the highlighted stage in every stage's
// description, the player's statistics on it and its rally, the 3D box of its pictures and
// the loading page's data of the event. A pick of an open stage goes to the player's
// choices and fires "STAGE_SELECTED". Published as "Controller" and the rally as
// "Controller.Rally".
#pragma once
#include <cstdint>

#include "game/dataviews/OptionRecords.h"
#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class TextDictionarySet;
namespace ONLINE {
class OnlineSessionBase;
}

class StageSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStageSelectionControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.Rally/Stages/Stage";
    static constexpr const char* kRallyQuery = "Controller.Rally";
    // The record a stage without any shows.
    static constexpr float kNoRecordTime = 3600.0f;
    static constexpr const char16_t* kNoRecordHolder = u"---";

    StageSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The chosen rally's stages with their ghost flags (none without the player's choices).
    virtual void FillRally();
    // The highlighted stage's record, every stage's description and the statistics.
    void Highlight(int32_t index);
    // The highlighted stage's record into every stage's description: its name, its length
    // in the player's units and the record's holder and time.
    void FillStageDescriptions();

    // Shared with the super special stage page: the stage's best record into `record`
    // ("---" and an hour without one), read through the scratch list; its statistics and
    // rows stay in the list.
    static void RefreshRecord(DataView::TrackRecord& record, DataView::TrackRecordsList& scratch,
                              const ZUN::CObjectId& stage);
    // The 3D box: the stage's pictures, its preview and the rally's big logo.
    static void UpdateStageBox(const DataView::Stage& stage, const char* rallyLogoBig);
    // A stage picked by the host of an online match whose stage is his choice (the match's
    // "policy" 2) is his choice from now on: the session marks it, so the lobby shows the
    // stage and offers its confirmation. False (nothing marked) without a session, for a
    // client or under another policy.
    static bool TakeAsHostChoice(ONLINE::OnlineSessionBase* session);
    static constexpr int32_t kPolicyHostChoice = 2;
    // The dictionaries the length's unit is named from (null: the game's own).
    void SetDictionaries(const TextDictionarySet* dictionaries) { m_pDictionaries = dictionaries; }

    const DataView::Rally& GetRally() const { return m_rally; }
    const DataView::TrackRecord& GetRecord() const { return m_record; }
    const DataView::GameSpecialStageStats& GetStats() const { return m_stats; }
    const DataView::Loading& GetLoadingData() const { return m_loading; }
    int32_t GetCurrentStage() const { return m_iCurrentStage; }
    int32_t GetInitialFocus() const { return m_iInitialFocus; }
    bool IsKm() const { return m_bIsKm; }
    void SetKm(bool km) { m_bIsKm = km; }

    ZUN_METADATA_DECLARE(StageSelectionController);

protected:
    void RefreshStats();
    void Pick(int32_t index);
    bool HasStage(int32_t index) const
    {
        return index >= 0 && size_t(index) < m_rally.Stages.Stage.Count();
    }

    int32_t m_iCurrentStage = 0;
    int32_t m_iDrawingFace = 0;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    const char* m_szRallyQuery = kRallyQuery;
    int32_t m_iInitialFocus = -1;
    bool m_bIsKm = true;
    DataView::TrackRecord m_record;
    DataView::GameSpecialStageStats m_stats;
    DataView::Loading m_loading;
    DataView::Rally m_rally;
    DataView::TrackRecordsList m_scratch;
    const TextDictionarySet* m_pDictionaries = nullptr;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
};
