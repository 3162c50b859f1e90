// The track records page's view: a rally and one of its stages are picked on two switches
// ("RallySwitch", "StageSwitch", each keyed by the folded ids); turning the rally moves the
// stage switch to the new rally's first stage, and each stage chosen asks the controller
// for its records ("GET_RECORDS" with the stage's id, then "REFRESH"). The ten best times
// show in the rows "MOV_row00" ... "MOV_row09" under "MOV_table" ("TXT_num", "TXT_player",
// "TXT_best_time", "IMG_carBrand"); the race and win counts in the nav bar's scrolling text.
#pragma once
#include <array>
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class Label;
class Switch;
} // namespace Widgets

class RecordStatsView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRecordStatsViewType;
    static constexpr int32_t kRows = 10;

    RecordStatsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~RecordStatsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the rows and the switches, puts the stage switch on the rally's stages and
    // observes both switches.
    void OnShow() override;
    // "FRM_NAV_EN" (after the base): the chosen stage's records.
    int32_t OnFrameLabel(const char* label) override;
    // A switch's value changed (event 0): the rally's turns the stage switch, the stage's
    // asks for its records.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // After the base: the controller's stage ("Controller/Stage") asks its records and puts
    // the switches on its rally and on it; a stage the database lacks changes nothing.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The records into the rows.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    // The stage switch on the stages of the rally switch's rally, at its first stage.
    void SynchroniseStages();
    // "GET_RECORDS" with the stage switch's stage, then "REFRESH".
    void RequestRecords();

    Widgets::Switch* GetRallySwitch() const { return m_pRallySwitch; }
    Widgets::Switch* GetStageSwitch() const { return m_pStageSwitch; }
    Widgets::Widget* GetRow(int32_t row) const { return m_aRows[size_t(row)].row; }
    // The nav bar's scrolling text: "TXT_scrolling" of the "NavBar" plug-in of the child
    // view "NavBarView"; null without one.
    Widgets::Label* FindScrollingText() const;

private:
    struct Row {
        Widgets::Widget* row = nullptr;
        Widgets::Label* number = nullptr;
        Widgets::Label* player = nullptr;
        Widgets::Label* time = nullptr;
        Widgets::Bitmap* brand = nullptr;
    };
    void StopObserving();

    std::array<Row, kRows> m_aRows{};
    Widgets::Switch* m_pRallySwitch = nullptr;
    Widgets::Switch* m_pStageSwitch = nullptr;
    FrontEnd::RegistryPathReader m_reader;
};
