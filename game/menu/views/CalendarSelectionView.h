// The championship calendar page: the number of rallies ("num_rally", 4 to 13), the stages
// each rally runs ("StageNumber"), the thirteen rows ("rally00" to "rally12", each a switch
// over the available rallies with its button "BTN_rallyNN" numbered in "TXT_num"), the
// official mark "IMG_official" or the title "TXT_title_rally", and the focused row's rally
// in the panel of "MOV_3D_01". It reads "Controller/CalendarSelection" and the controller's
// pulses "SetValue", "SetOfficial" and "ForceStartAnimation"; a switch's change goes to the
// controller ("CALENDAR_CHANGE_SIZE", "STAGE_NUMBER_CHANGED", "RALLY_CHANGE"), as does a
// row taking the focus ("RALLY_CHANGED_ROW", "SET_EDIT_RALLY_VISIBILITY").
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/ImageTextureSlots.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "libs/widget/View.h"

namespace DataView {
struct CalendarSelection;
struct Rally;
} // namespace DataView
namespace Widgets {
class Bitmap;
class Label;
class ProgressBar;
class Switch;
} // namespace Widgets

class CalendarSelectionView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCalendarSelectionViewType;
    static constexpr int32_t kRows = 13;
    static constexpr int32_t kFewestRallies = 4;

    CalendarSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~CalendarSelectionView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The switches with their models and rows, the focus on "BTN_num_rally", the panel (with
    // its three background slots "IMG_bkg_track1" to "IMG_bkg_track3", each shown in both
    // "MOV_track" and "MOV_track1"; the rally's big logo "IMG_rallylogo_big" one slot of its
    // own).
    void OnShow() override;
    // The page leaves its movie: the backgrounds and the logo are let go while its textures
    // are there.
    void OnDetach() override;
    // The rallies and the stage numbers into the switches' models.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // A switch's change (event 0 with its value) goes to the controller.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    Widgets::Switch* GetRallyCountSwitch() const { return m_pNumRally; }
    Widgets::Switch* GetStageNumberSwitch() const { return m_pStageNumber; }
    Widgets::Switch* GetRow(int32_t row) const { return row >= 0 && row < kRows ? m_apRows[row] : nullptr; }
    Widgets::Bitmap* GetOfficialMark() const { return m_pOfficial; }
    Widgets::Label* GetTitle() const { return m_pTitle; }
    // The rally's backgrounds the panel shows, loaded into the page's movie a rally at a time.
    const ImageTextureSlots3& GetBackgrounds() const { return m_oBackgrounds; }
    // The focused rally's big logo, loaded into the page's movie as its backgrounds are.
    const ImageTextureSlots<1>& GetRallyLogo() const { return m_oRallyLogo; }
    // The rally the panel shows now (the empty id for none).
    const ZUN::CObjectId& GetShownRally() const { return m_oShownRally; }

private:
    void FillModels(ZUN::CXR_MetadataRegistryContext* context);
    void FillPanel(const DataView::Rally* rally);
    void Unobserve();

    FrontEnd::RegistryPathReader m_reader;
    PTK_TextfieldMapListModel m_numRallyModel;
    PTK_TextfieldMapListModel m_rallyModel;
    PTK_TextfieldMapListModel m_stageNumberModel;
    Widgets::Switch* m_pNumRally = nullptr;
    Widgets::Switch* m_pStageNumber = nullptr;
    Widgets::Switch* m_apRows[kRows] = {};
    Widgets::Label* m_pTitle = nullptr;
    Widgets::Bitmap* m_pOfficial = nullptr;
    // The panel.
    Widgets::Label* m_pRallyName = nullptr;
    Widgets::Label* m_pDifficultyText = nullptr;
    Widgets::ProgressBar* m_pDifficulty = nullptr;
    Widgets::Bitmap* m_pRallyLogo = nullptr;
    ZUN::CObjectId m_oShownRally;
    ImageTextureSlots3 m_oBackgrounds;
    // The movie draws the logo from its own textures: a name alone would leave its box.
    ImageTextureSlots<1> m_oRallyLogo;
};
