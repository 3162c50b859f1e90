// The search results page's list: the table "MOV_table" of ten rows "BTN_row00" to
// "BTN_row09" over the matches found, each with the match's place "TXT_num", its host
// "TXT_player", its players of its room "TXT_players", its rally and stage "TXT_event", its
// category's picture "IMG_category", and the marks "IMG_ready" (its race runs) and
// "IMG_lock" (its content packs are not all installed here, so the host refuses the join).
// A rolling pager moves the ten rows over a longer list: up and down roll the window by one
// match (the match rolled into view becomes the selected one, which the controller hears as
// "SELECT"), stopping at both ends of the list; "TXT_page" and "TXT_page_of" show the
// selected match's place and the matches listed, "TXT_pagecount" both, and the arrows
// "BTN_up" and "BTN_down" work only while the list is longer than the rows. Rows past the
// matches are hidden, and "MOV_no_match" with "TXT_nomatch" tells when the search found none
// (or was given up). The rows follow "Controller/SearchResults": a new list (or one being
// retrieved) puts the window back at its start with its first match selected. The nav bar's
// scrolling text tells the selected match ("Controller/ScrollingText", read when
// "Controller/UpdatingScrollingText" says it changed), and its confirm button
// ("PCBTN_confirm") is offered only while the list shows matches: neither while the list is
// retrieved nor when the search found none or was given up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/online/models/OL_SearchResultsModel.h"
#include "game/online/views/OL_BaseView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"

namespace DataView {
struct OLSearchResults;
}
namespace Widgets {
class Label;
} // namespace Widgets

inline constexpr ZUN::TypeDescriptor kCXR_ZVOLSearchResultTypeDescriptor{"CXR_ZVOLSearchResult",
                                                                          &kOL_BaseViewTypeDescriptor};

class CXR_ZVOLSearchResult : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCXR_ZVOLSearchResultTypeDescriptor;
    static constexpr size_t kRows = 10;
    static constexpr const char* kRowPrefix = "BTN_row";
    static constexpr const char* kTableClip = "MOV_table";
    static constexpr const char* kNoMatchPanel = "MOV_no_match";
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_player", "TXT_players", "TXT_event"};
    static constexpr const char* kWidgetColumns[] = {"IMG_ready", "IMG_lock"};
    static constexpr const char* kImageColumns[] = {"IMG_category"};

    // What the list showed last, as the player reads it, kept after the page leaves.
    struct ShownRow {
        std::u16string number;
        std::u16string host;
        std::u16string players;
        std::u16string event;
        // The category picture's name (empty: none shown).
        std::string category;
        bool ready = false;
        bool locked = false;
    };
    struct Record {
        bool shown = false;
        size_t rows = 0;
        ShownRow row[kRows];
        bool noMatch = false;
        // The panel's text as read (empty when the panel is not shown).
        std::u16string noMatchText;
        // The pager: the matches listed, the first one shown, the selected one (-1: none),
        // its three texts as read and whether its arrows work.
        int32_t listed = 0;
        int32_t windowStart = 0;
        int32_t selected = -1;
        std::u16string page;
        std::u16string pageOf;
        std::u16string pageCount;
        bool upArrow = false;
        bool downArrow = false;
        // The pager's steps taken (rolls and selection moves) in the run so far.
        int32_t steps = 0;
        // The nav bar as the list left it: its confirm button offered, and the scrolling
        // text as read (the times it was given).
        bool confirm = false;
        std::u16string scrolling;
        int32_t scrollingShown = 0;
    };

    CXR_ZVOLSearchResult(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~CXR_ZVOLSearchResult() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The list shows empty.
    void OnShow() override;
    void OnDetach() override;
    // The table takes its rows' objects first.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // "Controller/SearchResults", then the scrolling text when "Controller/UpdatingScrollingText"
    // is set. A reading asked while the page reads (a selection the list moved) gives the
    // scrolling text only: the list is the one being shown.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // A row pressed joins its match ("JOIN_MATCH"): the pager's selected one, else the
    // row's own in the window.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The pager's selection moved: the controller hears "SELECT" with the match.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The record follows the rows' cells as they bind.
    void Update(float dt) override;
    // The rows of `results` (null: none, the list being retrieved). A list other than the
    // one shown (its retrieving state or its count changed), or `reset`, puts the pager back
    // at the list's start; otherwise the pager keeps its place. The confirm button is offered
    // only when the list holds matches: greyed while a list is being retrieved, hidden when
    // nothing was found.
    void Show(const DataView::OLSearchResults* results, bool reset = false);
    // The text becomes the nav bar's scrolling text: the shared nav bar's description, and
    // the page's own nav bar's "TXT_scrolling" when it has one.
    void ShowScrollingText(const TextLib::TextEntry& text);
    bool IsConfirmOffered() const { return m_bConfirm; }
    const TextLib::TextEntry& GetShownScrollingText() const { return m_ScrollingText; }

    // The rows showing matches now.
    size_t GetShownCount() const;
    bool IsNoMatchShown() const { return m_bNoMatchShown; }
    PTK_Table& GetTable() { return m_table; }
    PTK_RollingTable& GetPager() { return m_pager; }
    const OL_SearchResultsModel& GetModel() const { return m_model; }
    // The list shown now (null when none), for the run's report.
    static const CXR_ZVOLSearchResult* GetShown() { return s_pShown; }
    static const Record& GetRecord() { return s_record; }

private:
    // The rows shown now become the record (when the page has its movie's player).
    void Remember();
    // The rows' cells bound to movie objects now.
    size_t BoundCells() const;
    // The nav bar's confirm button in that state; offered when shown.
    void OfferConfirm(CXR_ZOMultiStateObject::EState state);

    OL_SearchResultsModel m_model;
    // After the model it reads: it lets go of the model before the model goes.
    PTK_Table m_table;
    // After the table it turns.
    PTK_RollingTable m_pager{nullptr, true, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Widget* m_pNoMatch = nullptr;
    Widgets::Label* m_pNoMatchText = nullptr;
    bool m_bNoMatchShown = false;
    bool m_bAborted = false;
    bool m_bConfirm = false;
    bool m_bReceiving = false;
    TextLib::TextEntry m_ScrollingText;
    size_t m_uiRememberedCells = 0;
    // The list shown last: being retrieved, and its count (-1: none shown yet).
    bool m_bShownRetrieving = true;
    int32_t m_iShownCount = -1;
    static const CXR_ZVOLSearchResult* s_pShown;
    static Record s_record;
};
