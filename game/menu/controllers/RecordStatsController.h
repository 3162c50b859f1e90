// The record statistics of one stage: how often the player raced and won it and its rally,
// and the best times the stage keeps (position, driver, car, brand picture, time). The
// page asks for a stage with "GET_RECORDS"; the race menus and the stage pages fill a list
// of their own with FillRecords.
#pragma once
#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"

class RecordStatsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRecordStatsControllerType;
    // The most characters of a driver's name a row shows.
    static constexpr size_t kShownNameLength = 19;

    // Published as "Controller"; the stage is the player's chosen one when the choices are
    // reachable.
    RecordStatsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                          IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "GET_RECORDS" with a stage id: that stage's records (the view refreshes itself);
    // "BACK" leaves the page (the label "BACK").
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The counters and rows of the stage, afresh. A stage no rally holds gives nothing;
    // without the statistics the counters stay 0, without the stage records no rows.
    static void FillRecords(DataView::TrackRecordsList& records, const ZUN::CObjectId& stage);

    const DataView::TrackRecordsList& GetRecords() const { return m_records; }
    const ZUN::CObjectId& GetStage() const { return m_stage; }

    ZUN_METADATA_DECLARE(RecordStatsController);

private:
    DataView::TrackRecordsList m_records;
    ZUN::CObjectId m_stage;
    FrontEnd::PublishedNames m_published;
};
