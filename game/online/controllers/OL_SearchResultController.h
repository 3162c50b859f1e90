// The search results page's controller: the matches found, the scrolling help text, the
// state of the list (being updated, aborted) and the row whose details are asked for. A
// private match's password, typed by the player, is held in place for the search view to
// read until the join used it; it is then wiped. A row pressed joins its match: a private
// one asks its password first ("JOIN_PWD"), the password typed becomes the match maker's
// key, and the lobby's loading page follows ("GOTO_LOBBY").
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/text/TextEntry.h"

namespace ONLINE {
class OnlineManagerBase;
class SearchManagerBase;
}
class CXR_OLBaseViewHelper;

inline constexpr ZUN::TypeDescriptor kOL_SearchResultControllerTypeDescriptor{"OL_SearchResultController",
                                                                              &ViewController::kType};

class OL_SearchResultController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchResultControllerTypeDescriptor;
    // Room for the password, its terminating zero included.
    static constexpr size_t kPasswordCapacity = 128;

    OL_SearchResultController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_SearchResultController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The password typed for the chosen match; a longer one is refused whole (false) and
    // leaves nothing of itself, since a cut password could never be the right one.
    bool SetPasswordResponse(std::u16string_view password);
    // After the join used it: every unit of the held password is cleared.
    void WipePasswordResponse();
    std::u16string_view GetPasswordResponse() const;
    bool GetPasswordResult() const { return m_bPasswordResult; }

    DataView::OLSearchResults& GetSearchResults() { return m_SearchResults; }
    const DataView::OLSearchResults& GetSearchResults() const { return m_SearchResults; }
    void SetUpdatingList(bool updating) { m_bUpdatingList = updating; }
    void SetAborted(bool aborted) { m_bAborted = aborted; }
    // The row whose details the information page shows; a row outside the results is not
    // taken (false). Either way the nav bar's scrolling text follows: the row's description,
    // or "EMPTY_STRING" for a row outside the results, and the page is told to read it again
    // ("UpdatingScrollingText").
    bool SetInfoIndex(int32_t row);
    // The selected match's description for the nav bar's scrolling text, in the page's words.
    const TextLib::TextEntry& GetScrollingText() const { return m_ScrollingText; }
    bool IsUpdatingScrollingText() const { return m_bUpdatingScrollingText; }
    bool IsUpdatingList() const { return m_bUpdatingList; }
    // Room kept for a composed description.
    static constexpr size_t kDescriptionLength = 128;
    // A found match told in one line by its game mode ("SCROLL_BAR_SINGLE_STAGE_DESCRIPTION",
    // "SCROLL_BAR_SINGLE_RALLY_DESCRIPTION", "SCROLL_BAR_CHAMPIONSHIP_DESCRIPTION" or
    // "SCROLL_BAR_SSS_DESCRIPTION"): its rally ("Nation"), its stage ("StageName"), how its
    // stages are chosen ("VotingStyle") and its damage ("Damages"); the modes of more than
    // one race add the races run and to run ("RacedStages", "TotalStages"). Composed in the
    // interface's dictionaries when they are loaded, and kept as the words composed; a mode
    // the game does not have is described by "EMPTY_STRING".
    static TextLib::TextEntry DescribeMatch(const DataView::OLSearchResultsRow& match);
    int32_t GetInfoIndex() const { return m_iInfoIdx; }

    // The rows become the search's results (each found host's summary and description, a
    // match on packs not all installed here locked); while the search runs the list says
    // it is being retrieved.
    void FillFromSearch(ONLINE::SearchManagerBase& search);
    // Each frame: the list follows the search of the process's online manager (or of the
    // one set) when its result count or its running state changed. While the search runs
    // the online wait dialog says so ("OL_PLEASE_WAIT1", with its back button), and it
    // closes when the search ends. A search given up stays given up.
    void Update(float dt) override;
    // The wait dialog left by the player while the search runs: the search is called off,
    // its results and the rows dropped, and the list says it was given up ("Aborted").
    void OnWaitDismissed(int32_t answer);
    bool IsWaiting() const { return m_bWaiting; }
    // The same search again ("OL_RefreshSearch"): the query the search page set is asked
    // once more, the list it found kept until the new one comes; meanwhile the rows are
    // emptied, the list says it is being retrieved (a given-up list is no longer given up)
    // and the wait dialog says so as for a search. When the new list comes the rows are
    // filled again and the first match is the one whose details are asked for. False, and
    // nothing asked, without a search manager.
    bool RestartSearch();
    // True from a search asked again until its end.
    bool IsRequerying() const { return m_bRequerying; }
    // The searches asked again by the page.
    int32_t GetRequeryCount() const { return m_iRequeries; }
    // The search manager's end of the search asked again.
    void OnRequeryDone();
    // The search manager's end of a search, listed, called off or failed: a search asked
    // again is refilled (`OnRequeryDone`); the search asked on the page before only ends
    // its wait, its list read on the next frame.
    void OnSearchDone();
    bool IsAborted() const { return m_bAborted; }
    // The wait dialogs the page asked (its searches' waits).
    int32_t GetWaitCount() const { return m_iWaits; }
    // The view helper whose wait dialog the page uses (none: the online manager's).
    void SetViewHelper(CXR_OLBaseViewHelper* helper) { m_pHelper = helper; }
    // "MATCH_INFO,ROW" (or the row as the value): the row's details are asked for; the row
    // is kept for the details page and "GOTO_MATCH_INFO" fired. A row outside the results
    // fires nothing. "SELECT" (the row as the value): the list's selected match becomes the
    // row whose details are kept, its description the scrolling text, and the page reads
    // it. "OL_RefreshSearch": `RestartSearch`.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void SetSearchManager(ONLINE::SearchManagerBase* search) { m_pSearch = search; }
    // The online manager joined through (none: the process's).
    void SetOnlineManager(ONLINE::OnlineManagerBase* manager) { m_pManager = manager; }
    // The online manager's lobby-entry code of a match joined from the search results.
    static constexpr int32_t kLobbyRouteJoined = 1;
    // A row of the list pressed ("JOIN_MATCH,ROW"): a private match asks its password
    // ("JOIN_PWD") unless it is asked already, when the row is joined at once; any other
    // match is joined. A row outside the results does nothing (false).
    bool PressRow(int32_t row);
    // Joins the row's match ("JOIN"): the search manager joins it, the lobby-entry code is
    // set and "GOTO_LOBBY" fired. False for a row outside the results.
    bool JoinRow(int32_t row);
    bool IsPasswordPending() const { return m_bPasswordPending; }
    int32_t GetJoinCount() const { return m_iJoins; }
    // The results page open now (null when none).
    static const OL_SearchResultController* GetOpen() { return s_pOpen; }
    // The row whose details were last asked for on any results page (-1: none).
    static int32_t GetChosenRow() { return s_iChosenRow; }
    static void SetChosenRow(int32_t row) { s_iChosenRow = row; }

    ZUN_METADATA_DECLARE(OL_SearchResultController);

private:
    bool m_bPasswordResult = false;
    char16_t m_szPasswordResponse[kPasswordCapacity] = {};
    DataView::OLSearchResults m_SearchResults;
    TextLib::TextEntry m_ScrollingText;
    bool m_bUpdatingList = false;
    bool m_bAborted = false;
    bool m_bUpdatingScrollingText = false;
    int32_t m_iInfoIdx = -1;
    OnlinePages::PublishedController m_published;
    ONLINE::SearchManagerBase* m_pSearch = nullptr;
    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    ONLINE::SearchManagerBase* Search() const;
    ONLINE::OnlineManagerBase* Manager() const;
    // The page reads the controller's data; what it was told to read again is then read.
    // A page reading already (a selection it moved while it reads) reads the latest itself.
    void RefreshPage();
    bool m_bRefreshing = false;
    bool m_bPasswordPending = false;
    int32_t m_iPendingRow = -1;
    int32_t m_iJoins = 0;
    // What the list last showed of the search: its result count (-1: nothing yet).
    int32_t m_iShownCount = -1;
    static int32_t s_iChosenRow;
    static const OL_SearchResultController* s_pOpen;

    // Hears the view helper's notices for the controller.
    class WaitListener : public IObject {
    public:
        explicit WaitListener(OL_SearchResultController& owner) : m_owner(owner) {}
        void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    private:
        OL_SearchResultController& m_owner;
    };
    CXR_OLBaseViewHelper* Helper() const;
    void Listen();
    void StopListening();
    // The search's wait, when the page put one up, closes.
    void EndWait();
    // True from the wait dialog shown for a search until that search ends or is given up.
    bool m_bWaiting = false;
    int32_t m_iWaits = 0;
    CXR_OLBaseViewHelper* m_pHelper = nullptr;
    CXR_OLBaseViewHelper* m_pHeardHelper = nullptr;
    ONLINE::SearchManagerBase* m_pHeardSearch = nullptr;
    bool m_bRequerying = false;
    int32_t m_iRequeries = 0;
    WaitListener m_oListener{*this};
};
