/*
 * Follows an online match search and turns its outcome into rows, a wait dialog and page events.
 * Update polls the search manager each frame and refills the rows when the result count or running
 * state changes, while a repeated search is finished by a notice heard through m_oListener.
 * m_bWaiting, m_bRequerying and m_bAborted decide which of these paths may touch the list. The two
 * updating flags are raised before RefreshPage, which sends the event and then lowers them. Page
 * events enter through HandleEvent, where a press on a private match goes through a password step
 * before JoinRow.
 */
#include "game/online/controllers/OL_SearchResultController.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "game/menu/controllers/DataViewFiller.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSearchManager.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/ZTextDictionary.h"

// The strings are the names the fields are registered under, independent of the C++ names: a field
// can be renamed freely, but a changed string breaks whatever looks it up.
ZUN_METADATA_DEFINE(OL_SearchResultController, "OL_SearchResultController")
{
    using C = OL_SearchResultController;
    c.NoInstancer();
    c.Member("PasswordResult", &C::m_bPasswordResult);
    c.Member("PasswordResponse", &C::m_szPasswordResponse);
    c.Member("SearchResults", &C::m_SearchResults);
    c.Member("ScrollingText", &C::m_ScrollingText);
    c.Member("UpdatingList", &C::m_bUpdatingList);
    c.Member("Aborted", &C::m_bAborted);
    c.Member("UpdatingScrollingText", &C::m_bUpdatingScrollingText);
    c.Member("InfoIdx", &C::m_iInfoIdx);
}

OL_SearchResultController::OL_SearchResultController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
    m_ScrollingText.SetFromName("EMPTY_STRING", 0);
    s_pOpen = this;
}

OL_SearchResultController::~OL_SearchResultController()
{
    // The view helper and the search manager hold a pointer to m_oListener, a member of this
    // object, so it must be taken off both before the members are destroyed.
    StopListening();
    WipePasswordResponse();
    // Cleared only when it still points here: if another controller was built before this one is
    // destroyed, that newer one stays registered.
    if (s_pOpen == this) s_pOpen = nullptr;
}

const OL_SearchResultController* OL_SearchResultController::s_pOpen = nullptr;

bool OL_SearchResultController::SetPasswordResponse(std::u16string_view password)
{
    WipePasswordResponse();
    // The copy below writes no terminator and relies on the zeros left by the wipe, so one unit
    // must stay free: 127 units are accepted, 128 are refused.
    if (password.size() >= kPasswordCapacity) return false;
    std::copy(password.begin(), password.end(), m_szPasswordResponse);
    m_bPasswordResult = true;
    return true;
}

void OL_SearchResultController::WipePasswordResponse()
{
    // Written through a volatile view so that the clearing is not left out as a dead store.
    volatile char16_t* units = m_szPasswordResponse;
    for (size_t i = 0; i < kPasswordCapacity; ++i) units[i] = 0;
    m_bPasswordResult = false;
}

std::u16string_view OL_SearchResultController::GetPasswordResponse() const
{
    // The search stops at the capacity, so the view stays inside the array even if no zero is
    // found.
    const char16_t* end = std::find(m_szPasswordResponse, m_szPasswordResponse + kPasswordCapacity, u'\0');
    return {m_szPasswordResponse, size_t(end - m_szPasswordResponse)};
}

bool OL_SearchResultController::SetInfoIndex(int32_t row)
{
    // Raised before the range check because both outcomes replace the scrolling text.
    m_bUpdatingScrollingText = true;
    if (row < 0 || size_t(row) >= m_SearchResults.Results.Match.Count()) {
        m_ScrollingText.Assign(TextLib::TextEntry("EMPTY_STRING", 0));
        // m_iInfoIdx keeps its earlier row here; only the text is emptied.
        return false;
    }
    m_iInfoIdx = row;
    m_ScrollingText.Assign(DescribeMatch(m_SearchResults.Results.Match[size_t(row)]));
    return true;
}

TextLib::TextEntry OL_SearchResultController::DescribeMatch(const DataView::OLSearchResultsRow& match)
{
    const char* base = nullptr;
    switch (match.GameMode) {
    case ONLINE::MatchData::kTypeSingleStage: base = "SCROLL_BAR_SINGLE_STAGE_DESCRIPTION"; break;
    case ONLINE::MatchData::kTypeSingleRally: base = "SCROLL_BAR_SINGLE_RALLY_DESCRIPTION"; break;
    case ONLINE::MatchData::kTypeChampionship: base = "SCROLL_BAR_CHAMPIONSHIP_DESCRIPTION"; break;
    case ONLINE::MatchData::kTypeSuperSpecialStage: base = "SCROLL_BAR_SSS_DESCRIPTION"; break;
    default: return TextLib::TextEntry("EMPTY_STRING", 0);
    }
    TextLib::TextEntry text(base, 0);
    text.ReserveText(kDescriptionLength);
    text.SetParamEntry(u"Nation", match.RallyName);
    text.SetParamEntry(u"StageName", match.StageName);
    // A negative style is raised to 0 before the narrowing cast; -1 would otherwise become index
    // 65535.
    text.SetParamName(u"VotingStyle", "OL_STAGE_SELECTION_POLICY", uint16_t(std::max(0, match.VotingStyle)));
    static constexpr const char* kDamages[] = {"PHYSICAL_DAMAGES_1", "PHYSICAL_DAMAGES_2", "PHYSICAL_DAMAGES_3"};
    // A damage the game does not have says nothing rather than another damage's word.
    if (match.Damages >= 0 && match.Damages < int32_t(std::size(kDamages)))
        text.SetParamName(u"Damages", kDamages[match.Damages], 0);
    else
        text.SetParamText(u"Damages", std::u16string_view());
    // A single stage has no progress to tell, so its text gets neither of the stage counts.
    if (match.GameMode != ONLINE::MatchData::kTypeSingleStage) {
        text.SetParamInt(u"RacedStages", match.RacedStages);
        text.SetParamInt(u"TotalStages", match.TotalStages);
    }
    // Kept as the words composed, so that the page shows it as it stands.
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* composed = texts ? texts->GetText(text) : nullptr;
    // Without a usable composition the entry is returned with its name and parameters still in it,
    // so it can be composed later; otherwise only the finished words are kept.
    if (!composed || CXR_ZTextDictionary::IsMissing(composed)) return text;
    TextLib::TextEntry literal;
    literal.ReserveText(kDescriptionLength);
    literal.SetText(std::u16string_view(composed));
    return literal;
}

int32_t OL_SearchResultController::s_iChosenRow = -1;

void OL_SearchResultController::FillFromSearch(ONLINE::SearchManagerBase& search)
{
    // The content mask comes from the concrete manager type. With another manager, or none, the
    // mask is 0, meaning no installed content is reported.
    const auto* game = dynamic_cast<const ONLINE::CXR_OnlineManager*>(Manager());
    DataViewFiller::FillOLSearchResults(m_SearchResults, search, game ? game->GetInstalledContentMask() : 0u);
    m_bUpdatingList = m_SearchResults.Retrieving;
    // -1 stands for "no list yet" and differs from 0, a finished search that found nothing. When
    // an empty list arrives, Update sees 0 against -1 and refills the page.
    m_iShownCount = search.HasResults() ? int32_t(search.GetResultCount()) : -1;
}

ONLINE::OnlineManagerBase* OL_SearchResultController::Manager() const
{
    // A manager set from outside takes precedence over the process's own. The result can still be
    // null, so callers test it.
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

ONLINE::SearchManagerBase* OL_SearchResultController::Search() const
{
    if (m_pSearch) return m_pSearch;
    const ONLINE::OnlineManagerBase* manager = Manager();
    return manager ? manager->GetSearchManager() : nullptr;
}

// The first press on a private row only remembers the row and asks for the password. The join then
// happens in HandleEvent when the text arrives, or here on a second press.
bool OL_SearchResultController::PressRow(int32_t row)
{
    if (row < 0 || size_t(row) >= m_SearchResults.Results.Match.Count()) return false;
    if (m_SearchResults.Results.Match[size_t(row)].PrivateMatch && !m_bPasswordPending) {
        m_bPasswordPending = true;
        m_iPendingRow = row;
        FireLabel("JOIN_PWD");
        return true;
    }
    // A second press while the password is asked joins without it: the host's key check
    // refuses a wrong one.
    m_bPasswordPending = false;
    return JoinRow(row);
}

// Joins without looking at PrivateMatch, so it serves both an open match and a private one whose
// password step is over. The lobby route is set before the label fires, so it is already in place
// when the transition is asked for.
bool OL_SearchResultController::JoinRow(int32_t row)
{
    if (row < 0 || size_t(row) >= m_SearchResults.Results.Match.Count()) return false;
    if (ONLINE::SearchManagerBase* search = Search()) search->JoinResult(row);
    if (ONLINE::OnlineManagerBase* manager = Manager()) manager->SetLobbyRoute(kLobbyRouteJoined);
    ++m_iJoins;
    FireLabel("GOTO_LOBBY");
    return true;
}

CXR_OLBaseViewHelper* OL_SearchResultController::Helper() const
{
    if (m_pHelper) return m_pHelper;
    const auto* game = dynamic_cast<const ONLINE::CXR_OnlineManager*>(Manager());
    return game ? game->GetViewHelper() : nullptr;
}

// Called every frame, so it returns at once while both sources are unchanged. If either differs,
// both registrations are dropped and made anew. A source is remembered only when AddObserver
// accepts it, so a refused registration is tried again on the next call.
void OL_SearchResultController::Listen()
{
    CXR_OLBaseViewHelper* helper = Helper();
    ONLINE::SearchManagerBase* search = Search();
    if (helper == m_pHeardHelper && search == m_pHeardSearch) return;
    StopListening();
    if (helper && helper->AddObserver(&m_oListener)) m_pHeardHelper = helper;
    if (search && search->AddObserver(&m_oListener)) m_pHeardSearch = search;
}

// Uses the remembered pointers and not Helper() or Search(), which may by now return other objects
// than those the listener was added to.
void OL_SearchResultController::StopListening()
{
    if (m_pHeardHelper) m_pHeardHelper->RemoveObserver(&m_oListener);
    m_pHeardHelper = nullptr;
    if (m_pHeardSearch) m_pHeardSearch->RemoveObserver(&m_oListener);
    m_pHeardSearch = nullptr;
}

void OL_SearchResultController::WaitListener::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The null test matters because the heard pointers are null while nothing is registered, and a
    // null source would then compare equal.
    if (source && source == m_owner.m_pHeardHelper && event == CXR_OLBaseViewHelper::kEventWaitAborted)
        m_owner.OnWaitDismissed(int32_t(argument));
    else if (source && source == m_owner.m_pHeardSearch && event == ONLINE::SearchManagerBase::kEventSearchDone)
        m_owner.OnSearchDone();
}

void OL_SearchResultController::OnSearchDone()
{
    if (m_bRequerying) {
        OnRequeryDone();
        return;
    }
    // The search asked on the page before ended (its list, when it brought one, is read on
    // the next frame): its wait goes now, before a failure's notice is put up.
    EndWait();
}

void OL_SearchResultController::EndWait()
{
    // Only a wait this page put up is closed, so a dialog shown by someone else is left alone.
    if (!m_bWaiting) return;
    // Lowered before the dialog closes, so that a dismissal notice raised by the closing itself is
    // ignored by OnWaitDismissed and does not cancel anything.
    m_bWaiting = false;
    if (CXR_OLBaseViewHelper* helper = Helper()) helper->ClosePleaseWait();
}

bool OL_SearchResultController::RestartSearch()
{
    ONLINE::SearchManagerBase* search = Search();
    if (!search) return false;
    // Registered before the search starts, since its end is learned only from the notice and
    // Update does not poll a repeated search.
    Listen();
    // A wait already on screen is reused and not counted again.
    if (!m_bWaiting)
        if (CXR_OLBaseViewHelper* helper = Helper()) {
            helper->ShowPleaseWait(true, "OL_PLEASE_WAIT1");
            m_bWaiting = true;
            ++m_iWaits;
        }
    // While this is set, Update leaves the list alone and OnSearchDone hands the end of the search
    // to OnRequeryDone.
    m_bRequerying = true;
    ++m_iRequeries;
    // The query the search page set is asked again; the old list stays until the new one.
    if (auto* sorted = dynamic_cast<ONLINE::CXR_OnlineSearchManager*>(search)) sorted->StartSortedSearch(false);
    else search->StartSearch(false, nullptr);
    m_SearchResults.Results.Match.Clear();
    m_SearchResults.Retrieving = true;
    m_bUpdatingList = true;
    m_bAborted = false;
    m_iShownCount = -1;
    RefreshPage();
    return true;
}

void OL_SearchResultController::OnRequeryDone()
{
    if (!m_bRequerying) return;
    m_bRequerying = false;
    EndWait();
    if (ONLINE::SearchManagerBase* search = Search()) FillFromSearch(*search);
    // Set after FillFromSearch, which may still report a retrieval when the search ended without a
    // list. The updating flag follows for the same reason: FillFromSearch copies Retrieving into
    // it, and the page must reread the rows.
    m_SearchResults.Retrieving = false;
    m_bUpdatingList = true;
    // With an empty list row 0 is out of range, which clears the scrolling text.
    SetInfoIndex(0);
    RefreshPage();
}

void OL_SearchResultController::OnWaitDismissed(int32_t answer)
{
    // Only answers 0 and 1 count as leaving the wait, and only while this page has one up.
    if (!m_bWaiting || (answer != 0 && answer != 1)) return;
    m_bWaiting = false;
    // Both flags drop before the search is cancelled, so the end notice that cancelling may bring
    // finds nothing to refill and no wait to close.
    m_bRequerying = false;
    if (ONLINE::OnlineManagerBase* manager = Manager())
        if (NET::INetMatchMaker* maker = manager->GetMatchMaker()) maker->CancelSearch();
    if (ONLINE::SearchManagerBase* search = Search()) search->ResetResults();
    m_SearchResults.Results.Match.Clear();
    m_SearchResults.Retrieving = false;
    m_bUpdatingList = true;
    // Makes Update return early, so the emptied list stays as it is until RestartSearch lowers the
    // flag.
    m_bAborted = true;
    m_iShownCount = -1;
    RefreshPage();
}

void OL_SearchResultController::Update(float dt)
{
    Listen();
    ONLINE::SearchManagerBase* search = Search();
    // A search asked again ends with the search manager's notice, the old list kept meanwhile.
    if (!search || m_bAborted || m_bRequerying) return;
    // The search running is waited for behind the wait dialog, which its end closes. A
    // search that ended without a list (its line lost, the error's notice up) is waited for
    // no more: a wait put up then would cover the notice and take the player's answer.
    const bool listed = search->HasResults();
    // m_bWaiting keeps later frames from putting up a second dialog. A search still running behind
    // its dialog matches neither branch, so the dialog simply stays.
    if (!listed && search->IsSearching() && !m_bWaiting) {
        if (CXR_OLBaseViewHelper* helper = Helper()) {
            helper->ShowPleaseWait(true, "OL_PLEASE_WAIT1");
            m_bWaiting = true;
            ++m_iWaits;
        }
    } else if (listed || !search->IsSearching()) {
        EndWait();
    }
    const int32_t count = search->HasResults() ? int32_t(search->GetResultCount()) : -1;
    // Nothing is redrawn while the list is unchanged: 5 rows shown, 5 results held and Retrieving
    // false returns here.
    if (count == m_iShownCount && m_SearchResults.Retrieving == !search->HasResults()) return;
    FillFromSearch(*search);
    // A list come in: its first match is the selected one, whose description the nav bar
    // scrolls.
    if (!m_SearchResults.Retrieving) SetInfoIndex(0);
    RefreshPage();
}

void OL_SearchResultController::RefreshPage()
{
    // The page may answer the event with a selection, which comes back here through HandleEvent.
    // The guard stops that from recursing.
    if (m_bRefreshing) return;
    m_bRefreshing = true;
    SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    m_bRefreshing = false;
    m_bUpdatingList = false;
    m_bUpdatingScrollingText = false;
}

void OL_SearchResultController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    const std::string_view text(name);
    // Splits at the first comma only: "JOIN_MATCH,3" gives the event "JOIN_MATCH" and row 3, and a
    // password containing commas stays whole. Without a comma the row comes from the value.
    const size_t comma = text.find(',');
    if (text == "BACK") {
        FireLabel("BACK");
        return;
    }
    const std::string_view event = text.substr(0, comma);
    const std::string_view argument = comma != std::string_view::npos ? text.substr(comma + 1) : std::string_view();
    const int32_t row = comma != std::string_view::npos ? std::atoi(std::string(argument).c_str()) : value.GetInt();
    if (event == "JOIN_MATCH") {
        PressRow(row);
        return;
    }
    if (event == "JOIN") {
        JoinRow(row);
        return;
    }
    if (event == "OL_PASS_GOT_TEXT") {
        // The password stays pending here, so text sent afterwards is still accepted for the same
        // row.
        if (argument.empty()) {
            WipePasswordResponse();
            FireLabel("EMPTY_PWD");
            return;
        }
        std::u16string typed;
        // Going through unsigned char prevents sign extension where char is signed: byte 0xE9
        // becomes unit 0x00E9, not 0xFFE9.
        for (char c : argument) typed += char16_t(static_cast<unsigned char>(c));
        // A password nobody asked for (or one too long to hold) is not kept.
        if (!m_bPasswordPending || !SetPasswordResponse(typed)) {
            WipePasswordResponse();
            typed.assign(typed.size(), u'\0');
            return;
        }
        // The key goes to the match maker, and the held text is wiped once given.
        if (ONLINE::OnlineManagerBase* manager = Manager())
            if (NET::INetMatchMaker* maker = manager->GetMatchMaker()) maker->SetMatchKeyText(typed);
        WipePasswordResponse();
        typed.assign(typed.size(), u'\0');
        m_bPasswordPending = false;
        // The key has to reach the match maker before this call. PressRow would not do here: with
        // the pending flag lowered it would ask for the password again. JoinRow checks the row
        // against the current list once more.
        JoinRow(m_iPendingRow);
        return;
    }
    if (event == "OL_PASS_CANCEL") {
        WipePasswordResponse();
        m_bPasswordPending = false;
        m_iPendingRow = -1;
        return;
    }
    if (event == "OL_RefreshSearch") {
        RestartSearch();
        return;
    }
    if (event == "SELECT") {
        // The result is ignored on purpose of the flow below: a row outside the list empties the
        // scrolling text, and the page must read that too.
        SetInfoIndex(row);
        RefreshPage();
        return;
    }
    if (event != "MATCH_INFO") return;
    if (!SetInfoIndex(row)) return;
    // Static, because the details page has its own controller, which reads the row through
    // GetChosenRow when it activates. It must be stored before the label fires.
    s_iChosenRow = row;
    FireLabel("GOTO_MATCH_INFO");
}
