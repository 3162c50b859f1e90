// The match creation page's view: the rows of the match parameter pages over the creation
// lists (privacy, category, policy, damage, the stages of a rally, a championship and a
// super special stage, the most players, the content packs' use), the rows without an option
// marked 10; a change of the game mode switch "GameModeSwitch" asks the controller for that
// mode's rows ("ChangedGameMode").
// Below the content row, while it stands on "YES", the package drop-down "MOV_dlc" lists the
// installed packages three at a time on the check boxes "DLC0" to "DLC2" (switches over the
// yes/no list), with the focused package's description in "MOV_dlc/TXT_description" and the
// scroll bar "MOV_scroll" (arrows "BTN_up" and "BTN_down", track ends "mov_scroll_start" and
// "mov_scroll_end", thumb "img_scroller") when there are more than three: it spans the first
// packages the rows can start at, and its arrow flashes as the pad moves through the boxes.
// Ticking a box sends
// "CHANGED_DLC_SEL,POSITION" with its state; up from the top box and down from the bottom
// one scroll the packages ("UP_ON_TOP_BUTTON", "DOWN_ON_BOTTOM_BUTTON").
#pragma once
#include <cstdint>
#include <memory>

#include "game/dataviews/OptionRecords.h"
#include "game/online/views/OL_BaseMatchParamsView.h"
#include "libs/widget/ScrollBar.h"

inline constexpr ZUN::TypeDescriptor kOL_CreateMatchViewTypeDescriptor{"OL_CreateMatchView",
                                                                        &kOL_BaseMatchParamsViewTypeDescriptor};

class OL_CreateMatchView : public OL_BaseMatchParamsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_CreateMatchViewTypeDescriptor;
    // The package rows the drop-down shows at once.
    static constexpr int32_t kPackageRows = 3;
    // The drop-down's place below the content row: the row's height over the movie's.
    static constexpr float kDropDownOffset = 342.0f;
    // The content row's kind.
    static constexpr int32_t kContentKind = 8;

    OL_CreateMatchView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_CreateMatchView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t GetOptionKindCount() const override { return 9; }
    int32_t GetNoOptionKind() const override { return 10; }
    const char* GetOptionLabelText() const override { return "OL_CREATE_MATCH"; }
    const char* GetOptionDescriptionText() const override { return "SCROLL_BAR_ONLINE_CREATE"; }

    // The drop-down hidden, its description empty; the check boxes are found and heard.
    void OnShow() override;
    void OnDetach() override;
    // The base's rows, then the package rows from "Controller/DLCList", "DLCMask" and
    // "DLCFirstVisibleIndex".
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The base's changes; a check box's change asks for its package ("CHANGED_DLC_SEL,N").
    // Any change places the drop-down again.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // Up on the top check box and down on the bottom one scroll the packages.
    bool OnInputPress(const SInputMessage& message) override;
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // The drop-down's scroll bar takes its objects first.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    // What the package rows show now, for the page's tests and the run's report.
    struct PackageBox {
        bool enabled = false;
        bool checked = false;
        int32_t package = -1; // position in the package list
    };
    const PackageBox& GetPackageBox(int32_t box) const { return m_aBoxes[box]; }
    int32_t GetPackageCount() const { return int32_t(m_oPackages.Option.Count()); }
    int32_t GetFirstPackage() const { return m_iFirstPackage; }
    bool IsDropDownShown() const { return m_bDropDownShown; }
    float GetDropDownY() const { return m_fDropDownY; }
    bool IsScrollBarShown() const { return m_bScrollShown; }
    int32_t GetScrollMaximum() const { return m_iScrollMaximum; }
    ScrollBar& GetScrollBar() { return m_oScroll; }
    // How often an arrow of the scroll bar flashed (its press played).
    int32_t GetArrowFlashes() const { return m_iArrowFlashes; }
    // The text "TXT_description" shows: the focused package's description, else "EMPTY_STRING".
    const TextLib::TextEntry& GetPackageDescription() const { return m_oDescription; }
    // The check box of a package row (null when the page has none).
    Widgets::Switch* GetPackageSwitch(int32_t box) const { return m_apBoxes[box]; }

    // Which row of the page is the content row standing on "YES" (-1: none), by the rows'
    // kinds and values.
    static int32_t DropDownRow(const Row* rows, int32_t count, int32_t contentKind);
    // Whether a package's content bits are all in the mask.
    static bool MaskHolds(uint32_t mask, const DataView::Option& package);

protected:
    void PrepareOptionTables() override;
    // Navigation coming up ("FRM_NAV_EN") places the drop-down and its description again.
    void OnOnlineFrameLabel(const char* label) override;

private:
    void StopHearingBoxes();
    // The check box holding the focus, -1 when none does.
    int32_t FocusedBox() const;
    void ShowPackageRows();
    void UpdateDescription();
    void UpdateDropDown();

    Widgets::Switch* m_apBoxes[kPackageRows] = {};
    Widgets::Widget* m_pDropDown = nullptr;
    Widgets::Label* m_pDescription = nullptr;
    ScrollBar m_oScroll;
    int32_t m_iArrowFlashes = 0;
    std::unique_ptr<Widgets::DynamicMetadataModel> m_pBoxModel;
    bool m_bBoxModelSet = false;
    DataView::OptionsList m_oPackages;
    uint32_t m_uiMask = 0;
    int32_t m_iFirstPackage = 0;
    PackageBox m_aBoxes[kPackageRows];
    bool m_bDropDownShown = false;
    float m_fDropDownY = 0.0f;
    bool m_bScrollShown = false;
    int32_t m_iScrollMaximum = 0;
    bool m_bApplyingBoxes = false;
    TextLib::TextEntry m_oDescription;
};
