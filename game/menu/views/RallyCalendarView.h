// The rally calendar page: the number of stages the rally runs ("StageNumber", 3 up to its
// stage count, greyed out in a championship's calendar), seven stage rows ("rally00" to
// "rally06", each a switch over the rally's stages with its button "BTN_rallyNN"), the
// rally's name in "TXT_title_rally" and the focused row's stage in the panel of
// "MOV_rally_info". It reads "Controller/RallyCalendarItem" with the controller's pulses
// "UpdateSwitches" and "SetOfficial"; a switch's change goes to the controller
// ("CALENDAR_CHANGE_SIZE", "STAGE_CHANGED"), as does a row taking the focus
// ("STAGE_CHANGED_ROW"). The panel's two pictures, the stage's first background
// ("IMG_bkg_track1") and its picture ("IMG_stage"), each shown in "MOV_track" and its twin
// "MOV_track1", are loaded into the page's movie one stage at a time.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/ImageTextureSlots.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "libs/widget/View.h"

namespace DataView {
struct RallyCalendarItem;
struct Stage;
} // namespace DataView
namespace Widgets {
class Label;
class Switch;
} // namespace Widgets

class RallyCalendarView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyCalendarViewType;
    static constexpr int32_t kRows = 7;
    static constexpr int32_t kFewestStages = 3;
    // Yards in a metre, for a length shown in yards.
    static constexpr double kYardsPerMetre = 1.09361;

    RallyCalendarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~RallyCalendarView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    // The page leaves its movie: the panel's pictures are let go while its textures are there.
    void OnDetach() override;
    // The stage-number model (3 up to the rally's stages), the stage model, the rows.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    Widgets::Switch* GetStageNumberSwitch() const { return m_pStageNumber; }
    Widgets::Switch* GetRow(int32_t row) const { return row >= 0 && row < kRows ? m_apRows[row] : nullptr; }
    const PTK_TextfieldMapListModel& GetStageNumberModel() const { return m_stageNumberModel; }
    // The length text the panel shows for a stage of that many metres: "LENGTH_PARAM" with
    // "SpeedUnit" ("METERS" or "YARDS") and "Length" in that unit, truncated.
    static uint32_t ShownLength(int32_t metres, bool metric);
    // The panel's pictures: slot 0 the stage's first background, slot 1 its picture.
    const ImageTextureSlots2& GetPictures() const { return m_oPictures; }

private:
    void ShowRows(const DataView::RallyCalendarItem& item, bool setValues);
    void FillModels(const DataView::RallyCalendarItem& item);
    void FillPanel(const DataView::Stage& stage);
    void Unobserve();

    FrontEnd::RegistryPathReader m_reader;
    PTK_TextfieldMapListModel m_stageNumberModel;
    PTK_TextfieldMapListModel m_stageModel;
    Widgets::Switch* m_pStageNumber = nullptr;
    Widgets::Switch* m_apRows[kRows] = {};
    Widgets::Label* m_pTitle = nullptr;
    Widgets::Label* m_pStageName = nullptr;
    Widgets::Label* m_pLength = nullptr;
    bool m_bMetric = true;
    ImageTextureSlots2 m_oPictures;
};
