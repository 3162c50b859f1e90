// The friends page of the online pages: a list of fifty numbered entries scrolled smoothly
// through fifteen row buttons (seven in view), each row showing its entry's number as the
// player and the status, and a ready or not-ready picture; the pad's up and down scroll it.
// The online service offers no friends list, so the entries are numbered ones.
#pragma once
#include <array>
#include <cstdint>

#include "game/online/views/OL_BaseView.h"
#include "libs/widget/SmoothScroller.h"

inline constexpr ZUN::TypeDescriptor kOL_FriendsListViewTypeDescriptor{"OL_FriendsListView", &kOL_BaseViewTypeDescriptor};

class OL_FriendsListView : public OL_BaseView, public Widgets::SmoothScroller::ISmoothScrollHandler {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_FriendsListViewTypeDescriptor;
    static constexpr int32_t kRowCount = 15;
    static constexpr int32_t kVisibleRows = 7;
    static constexpr int32_t kEntryCount = 50;
    static constexpr const char* kRowName = "BTN_friend%02d";
    static constexpr const char* kNoFriendsPanel = "MOV_no_friends";
    static constexpr const char* kNoFriendsLabel = "TXT_no_friends";
    static constexpr const char* kReadyTexture = "ol_ready";
    static constexpr const char* kNotReadyTexture = "ol_NOready";

    OL_FriendsListView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_FriendsListView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows bound, the no-friends panel hidden, the scroller set over the rows.
    void OnShow() override;
    void OnDetach() override;
    // "FRM_NAV_EN" lets the list scroll.
    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    // Up (codes 0 and 6) and down (1 and 7) scroll while held.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // "INVITE_FRIEND" is the page's own; the rest as every page.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // A row showing entry `item`: its number as the player and the status, its picture.
    void OnRowShown(int32_t item, Widgets::Widget* row);
    void OnItemShown(int32_t item, Widgets::Widget* widget) override { OnRowShown(item, widget); }
    void OnItemHidden(int32_t item, Widgets::Widget* widget) override {}
    void OnItemRefresh(int32_t item, Widgets::Widget* widget) override { OnRowShown(item, widget); }
    void OnSelectionChanged(int32_t item, Widgets::Widget* widget) override {}

    Widgets::SmoothScroller& GetScroller() { return m_scroller; }
    const Widgets::SmoothScroller& GetScroller() const { return m_scroller; }
    bool IsScrollEnabled() const { return m_bScrollEnabled; }
    // The furthest entry a row showed (-1: none yet) and its picture, for the run's report.
    int32_t GetFurthestEntry() const { return m_iFurthest; }
    const char* GetFurthestTexture() const { return m_pFurthestTexture; }

    // The page shown now (none) and how often one was shown, for the run's report.
    static const OL_FriendsListView* GetShown() { return s_pShown; }
    static int32_t GetShownCount() { return s_iShown; }

private:
    Widgets::SmoothScroller m_scroller;
    std::array<Widgets::Widget*, kRowCount> m_apRows{};
    bool m_bScrollEnabled = false;
    int32_t m_iFurthest = -1;
    const char* m_pFurthestTexture = nullptr;
    static const OL_FriendsListView* s_pShown;
    static int32_t s_iShown;
};
