// The base of the match creation and match search pages' views: the seven option rows
// ("SubOption0" ... "SubOption6", each a switch) bound to the controller's option lists
// through the page data ("Controller/<list>/Option", text column "Name,0") and standing on
// the chosen entries ("Controller/<choice>"), the background of the rows in use
// ("MOV_bkg_1row" ... "MOV_bkg_7row") and the game mode's picture in "MOV_program_info".
// The first page data with a controller bound sends it "Init"; a row the player changes
// sends "ChangedOption,ROW" with the new index, except while the controller applies values
// ("Controller/SettingSwitch"). The focused switch's description (the game mode switch's,
// index 0 of the page's description text, or a row's, index kind + 1) is the nav bar's
// scrolling text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/online/views/OL_BaseView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DynamicMetadataModel.h"

namespace Widgets {
class Bitmap;
class Label;
class Switch;
} // namespace Widgets

inline constexpr ZUN::TypeDescriptor kOL_BaseMatchParamsViewTypeDescriptor{"OL_BaseMatchParamsView",
                                                                            &kOL_BaseViewTypeDescriptor};

class OL_BaseMatchParamsView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseMatchParamsViewTypeDescriptor;
    static constexpr int32_t kRows = 7;
    // What a description is of: the game mode switch, a row (0 to 6), or nothing.
    static constexpr int32_t kDescribeMode = -1;
    static constexpr int32_t kDescribeNone = -2;
    // The content row's kind, whose description tells of the packages.
    static constexpr int32_t kContentDescriptionKind = 8;

    // What one option kind is read from: the list's path and the chosen entry's path.
    struct OptionKind {
        std::string listPath;
        std::string valuePath;
    };
    // The game mode's picture: the event text's index, the picture and the icon (null: the
    // icon is hidden).
    struct ModePicture {
        const char* eventText;
        int32_t eventIndex;
        const char* picture;
        const char* icon;
    };

    OL_BaseMatchParamsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_BaseMatchParamsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows' switches, backgrounds and the mode's picture are found; the kinds' tables
    // are made the first time.
    void OnShow() override;
    void OnDetach() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // A row switch's change (event 0, the new index) goes to the controller, and so does
    // the game mode switch's ("ChangedGameMode", the new mode), unless the controller is
    // applying values.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The switch taking the focus (the game mode switch or a row) shows its description in
    // the nav bar.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    // The description of the game mode switch (kDescribeMode) or of a row as its kind shows it
    // now; "EMPTY_STRING" for a row without an option or for nothing.
    TextLib::TextEntry GetDescriptionOf(int32_t target) const;
    // That description becomes the nav bar's scrolling text (nothing changes for none or
    // without a nav bar); false when it did not reach a nav bar.
    bool ShowDescriptionOf(int32_t target);
    // What the nav bar was last given, and of what.
    int32_t GetDescribed() const { return m_iDescribed; }
    const TextLib::TextEntry& GetShownDescription() const { return m_oShownDescription; }

    // The page's option kinds: their count, the kind that marks a row without an option,
    // and the names of the rows' label and description texts (index kind + 1).
    virtual int32_t GetOptionKindCount() const = 0;
    virtual int32_t GetNoOptionKind() const = 0;
    virtual const char* GetOptionLabelText() const = 0;
    virtual const char* GetOptionDescriptionText() const = 0;
    // The game mode's picture, event text and icon for a mode code.
    static ModePicture PictureOfMode(int32_t mode);

    // What the rows show now, for the page's tests and the run's report.
    struct Row {
        int32_t kind = -1;
        bool enabled = false;
        int32_t value = 0;
        int32_t entries = 0;
        std::string description;
        TextLib::TextEntry descriptionText;
    };
    const Row& GetRow(int32_t row) const { return m_aRows[row]; }
    int32_t GetRowsInUse() const { return m_iRowsInUse; }
    int32_t GetGameMode() const { return m_iGameMode; }
    const char* GetShownPicture() const { return m_pShownPicture; }
    const char* GetShownIcon() const { return m_pShownIcon; }
    int32_t GetInitsSent() const { return m_iInitsSent; }
    int32_t GetChangesSent() const { return m_iChangesSent; }
    // Of those, the ones a row sent while the page applied the controller's values with
    // "SettingSwitch" clear (after restored defaults): the values echoed back.
    int32_t GetEchoesSent() const { return m_iEchoesSent; }
    // "SettingSwitch" as the last page data held it.
    bool WasLastAppliedSetting() const { return m_bLastSettingSwitch; }
    int32_t GetModeChangesSent() const { return m_iModeChangesSent; }
    // The kind's list as the rows see it.
    const PTK_ListModel* GetKindModel(int32_t kind) const;

    // The match parameter view shown now (null when none), for the run's report.
    static const OL_BaseMatchParamsView* GetShown() { return s_pShown; }

    Widgets::Switch* GetModeSwitch() const { return m_pModeSwitch; }

protected:
    // The game mode switch's list: the game modes by their codes (the search page's opens
    // with any mode, -1). Null: the switch keeps its own.
    virtual PTK_ListModel* MakeModeModel() const;
    // Sizes the kinds' tables to GetOptionKindCount; the pages then name each kind's paths.
    virtual void PrepareOptionTables();
    void SetOptionKind(int32_t kind, const char* listMember, const char* valueMember);
    // The option kinds 0 to 6 both match pages have alike: privacy, category, stage choice,
    // damage and the three stage counts.
    void SetSharedOptionKinds();
    // Sends an event to the page's controller.
    void SendToController(const char* event, const ZUN::GVariant& value);
    // Shows the game mode's picture in "MOV_program_info".
    void ShowModePicture(int32_t mode);
    // The switch of a row (null past the rows or when the page has none).
    Widgets::Switch* GetRowSwitch(int32_t row) const { return row >= 0 && row < kRows ? m_apSwitches[row] : nullptr; }

    std::vector<OptionKind> m_aKinds;
    std::vector<std::unique_ptr<Widgets::DynamicMetadataModel>> m_aModels;

private:
    void StopHearingSwitches();

    Widgets::Switch* m_apSwitches[kRows] = {};
    Widgets::Switch* m_pModeSwitch = nullptr;
    Widgets::Widget* m_apBackgrounds[kRows] = {};
    Widgets::Label* m_pEventName = nullptr;
    Widgets::Bitmap* m_pModePicture = nullptr;
    Widgets::Bitmap* m_pModeIcon = nullptr;
    Row m_aRows[kRows];
    int32_t m_iRowsInUse = 0;
    int32_t m_iGameMode = 0;
    const char* m_pShownPicture = nullptr;
    const char* m_pShownIcon = nullptr;
    bool m_bInitSent = false;
    bool m_bSettingSwitch = false;
    bool m_bApplyingRows = false;
    bool m_bLastSettingSwitch = false;
    int32_t m_iInitsSent = 0;
    int32_t m_iChangesSent = 0;
    int32_t m_iEchoesSent = 0;
    int32_t m_iDescribed = kDescribeNone;
    TextLib::TextEntry m_oShownDescription;
    int32_t m_iModeChangesSent = 0;
    static const OL_BaseMatchParamsView* s_pShown;
};
