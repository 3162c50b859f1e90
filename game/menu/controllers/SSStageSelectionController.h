// The page on which the player picks the super special stage of a super stage event: every
// super special stage of the available rallies, in rally order, with the official rally of
// the highlighted one and its record in the descriptions. A pick stores the stage and the
// rally that holds it and fires "STAGE_SELECTED". Published as "Controller" and the group
// as "Controller.SSS_Group".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class TextDictionarySet;

class SSStageSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kSSStageSelectionControllerType;
    static constexpr const char* kGroupName = "Controller.SSS_Group";
    static constexpr const char* kMenuBarQuery = "Controller.SSS_Group/Stages/Stage";
    static constexpr const char* kRallyQuery = "Controller.SSS_Group/Rally";

    SSStageSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                               IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The super special stages of the available rallies and the first one's rally.
    virtual void FillGroup();
    // The highlighted stage's record, its rally and every stage's description.
    void Highlight(int32_t index);
    void SetDictionaries(const TextDictionarySet* dictionaries) { m_pDictionaries = dictionaries; }

    const DataView::SSS_Group& GetGroup() const { return m_group; }
    const DataView::TrackRecord& GetRecord() const { return m_record; }
    int32_t GetCurrentStage() const { return m_iCurrentStage; }
    int32_t GetInitialFocus() const { return m_iInitialFocus; }
    bool IsKm() const { return m_bIsKm; }
    void SetKm(bool km) { m_bIsKm = km; }

    ZUN_METADATA_DECLARE(SSStageSelectionController);

protected:
    void Pick(int32_t index);
    bool HasStage(int32_t index) const { return index >= 0 && size_t(index) < m_group.Stages.Stage.Count(); }

    int32_t m_iCurrentStage = 0;
    int32_t m_iDrawingFace = 0;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    const char* m_szRallyQuery = kRallyQuery;
    int32_t m_iInitialFocus = -1;
    bool m_bIsKm = true;
    DataView::TrackRecord m_record;
    DataView::SSS_Group m_group;
    DataView::TrackRecordsList m_scratch;
    const TextDictionarySet* m_pDictionaries = nullptr;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
};
