/*
 * Fills the fields the lobby page reads from the online session's match data, the local player's
 * choices and the database, and answers the page's events. A refresh recomputes the fields and
 * then asks the page to take them; the scrolling text is built apart, one kind at a time, in a
 * shared buffer. The match names stages, rallies and categories by 32-bit hashes, which are looked
 * up in the database on each refresh. The host's confirmation writes his stage back to the match,
 * and later refreshes read it from there or from his own choices.
 */
#include "game/online/controllers/OL_LobbyController.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/PlayerData.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "fsm/LayerMessage.h"
#include "game/online/views/OL_BaseView.h"
#include "libs/widget/View.h"

ZUN_METADATA_DEFINE(OL_LobbyController, "OL_LobbyController")
{
    using C = OL_LobbyController;
    c.NoInstancer();
    c.Member("Stage", &C::m_Stage);
    c.Member("Rally", &C::m_Rally);
    c.Member("Vehicle", &C::m_Vehicle);
    c.Member("Status", &C::m_Status);
    c.Member("Policy", &C::m_iPolicy);
    c.Member("UpdateScrollingText", &C::m_bUpdateScrollingText);
    c.Member("Scroller", &C::m_Scroller);
    c.Member("StageNumber", &C::m_iStageNumber);
    c.Member("StageNumberTotal", &C::m_iStageNumberTotal);
    c.Member("CategoryIcon", &C::m_szCategoryIcon);
    c.Member("RallyLogo", &C::m_szRallyLogo);
    c.Member("CarLogo", &C::m_szCarLogo);
    c.Member("P1Logo", &C::m_szP1Logo);
    c.Member("P2Logo", &C::m_szP2Logo);
    c.Member("Damages", &C::m_iDamages);
    c.Member("GameMode", &C::m_iGameMode);
    c.Member("NumberOfPlayers", &C::m_iNumberOfPlayers);
    c.Member("IsFullData", &C::m_bIsFullData);
    c.Member("OpponentsPhantomVisible", &C::m_bOpponentsPhantomVisible);
    c.Member("ShowPoints2P", &C::m_bShowPoints2P);
    c.Member("PointsP1", &C::m_iPointsP1);
    c.Member("PointsP2", &C::m_iPointsP2);
    c.Member("IsKilometers", &C::m_bIsKilometers);
}

namespace {

// Indexed by the scroller's text slot: the constructor gives entry i to slot i, so the order here
// must follow the slot numbers used when the texts are fetched.
constexpr const char* kLobbyScrollTexts[ScrolledResultFiller::kTextSlotCount] = {
    "ONLINE_SCROLL_LOBBY_INFO",
    "ONLINE_SCROLL_RESULTS_LAST_STAGE",
    "ONLINE_SCROLL_RESULTS_LAST_STAGE_ENTRY",
    "ONLINE_SCROLL_RESULTS_LEADERBOARD_HOF",
    "ONLINE_SCROLL_RESULTS_LEADERBOARD_HOF_ENTRY",
    "ONLINE_SCROLL_RESULTS_LEADERBOARD_CATEGORY",
    "ONLINE_SCROLL_RESULTS_LEADERBOARD_CATEGORY_ENTRY",
};
// Indexed by the match's damage value, 0 to 2; the caller checks that range before it reads.
constexpr const char* kLobbyDamageTexts[] = {"PHYSICAL_DAMAGES_1", "PHYSICAL_DAMAGES_2", "PHYSICAL_DAMAGES_3"};

// The points statistic of a category's leaderboard (none for a category without one).
const char* LobbyCategoryPointsStat(const ZUN::CObjectId& category)
{
    struct Row {
        const char* category;
        const char* stat;
    };
    static constexpr Row kRows[] = {{"QEL", "QELPoints"},
                                    {"PQEL", "PQELPoints"},
                                    {"SQEL", "SQELPoints"},
                                    {"QEL_Academy", "QEL_AcademyPoints"},
                                    {"QEL_GROUP_B", "QEL_GROUP_BPoints"},
                                    {"SAFARI", "SAFARIPoints"}};
    for (const Row& row : kRows)
        if (category == ZUN::CObjectId(row.category)) return row.stat;
    // A null answer is not a failure for the caller: it still lists the players, each with 0
    // points.
    return nullptr;
}

// Gives the same 32-bit hash the match data carries, so that its numbers can be compared with
// marker names such as RANDOM_TRACK, which stand for no stage of their own.
uint32_t LobbyFoldOf(const char* name) { return ZUN::CObjectId(name).Hash32(); }

// The driver the record of the session's player at that place of the list names; none
// without a record or a driver known to the database.
const DB::IPilot* LobbyDriverAt(ONLINE::OnlineSessionBase& session, uint32_t index)
{
    // The record's first choice id is the driver, kept as a bare hash and turned back into an
    // object id for the lookup.
    const ONLINE::PlayerData* record = session.FindPlayer(session.GetNetPlayerIdAt(index));
    return record ? DB::FindPilot(ZUN::CObjectId::FromHash(record->m_aChoiceIds[0])) : nullptr;
}

} // namespace

OL_LobbyController::OL_LobbyController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    SetDropPageLink(true);
    m_published.Publish(registry, this);
    // The text ids must be in place before the first build below, which fetches its texts from
    // these slots.
    for (uint32_t i = 0; i < ScrolledResultFiller::kTextSlotCount; ++i) m_oScroll.SetTextId(i, kLobbyScrollTexts[i]);
    BuildScroller(true);
    m_bUpdateScrollingText = true;
    // The fields are only filled here; the page is not asked to read them while it is still being
    // set up.
    Refresh(false);
}

OL_LobbyController::~OL_LobbyController() = default;

ONLINE::OnlineManagerBase* OL_LobbyController::Manager() const
{
    // A manager set from outside wins over the process's own; the result can be null, which the
    // session lookup allows for.
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

ONLINE::OnlineSessionBase* OL_LobbyController::Session() const
{
    ONLINE::OnlineManagerBase* manager = Manager();
    return manager ? manager->GetSession() : nullptr;
}

void OL_LobbyController::RequestPageData()
{
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

void OL_LobbyController::OnLayerMessage(const LayerMessage& message) { TakeNavBarPressOnPage(GetPage(), message); }

void OL_LobbyController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    const std::string_view event(name);
    if (event == "REFRESH_PAGE") {
        Refresh(true);
    } else if (event == "UPDATE_SCROLL_TEXT") {
        const bool forward = value.GetBool();
        // Steps around the ring of kinds. Going back adds the count first so that the remainder
        // never sees a negative number: from kind 0 it gives kScrollKinds - 1.
        m_iScrollKind = forward ? (m_iScrollKind + 1) % kScrollKinds : (m_iScrollKind + kScrollKinds - 1) % kScrollKinds;
        // The direction goes along so that a kind with nothing to say is passed over the same way
        // the player is moving.
        BuildScroller(forward);
        m_bUpdateScrollingText = true;
        RequestPageData();
        // Lowered again after the request, so that a later refresh of the other fields does not
        // announce a new scrolling text.
        m_bUpdateScrollingText = false;
    } else if (event == "HOST_RALLY_SELECT") {
        FireLabel("SELECT_RALLY");
    } else if (event == "HOST_STAGE_SELECT") {
        FireLabel("SELECT_STAGE");
    } else if (event == "SWITCH_PHANTOM") {
        // A refresh does not touch this flag, so the player's choice lasts as long as the
        // controller.
        m_bOpponentsPhantomVisible = !m_bOpponentsPhantomVisible;
        RequestPageData();
    } else if (event == "CONFIRM_HOST_CHOICE") {
        if (ONLINE::OnlineSessionBase* session = Session()) ConfirmHostChoice(*session);
    }
}

void OL_LobbyController::ConfirmHostChoice(ONLINE::OnlineSessionBase& session)
{
    // The stage the host chose, as his choices hold it, with its rally (the one his choices
    // name when the database puts the stage in none); without a chosen stage, the stage the
    // host has set for the match, else the first stage of the match's rally.
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    // The match's rally and track are the starting values. They are written back unchanged when
    // the host has no known stage and the match's rally is not in the database.
    const ONLINE::MatchData& match = session.GetMatchData();
    uint32_t rally = uint32_t(match.GetInt("rally"));
    uint32_t track = uint32_t(match.GetInt("track"));
    if (const DB::Track* own = choices ? DB::FindTrack(choices->GetTrackKey()) : nullptr) {
        const DB::Rally* of = DB::FindRallyOfStage(own->GetId());
        if (!of) of = DB::FindRally(choices->GetRallyKey());
        // The host's stage is taken even if no rally is found for it; the rally then stays the one
        // the match had.
        track = own->GetId().Hash32();
        if (of) rally = of->GetId().Hash32();
    } else if (const DB::Rally* chosen = DB::FindRallyByHash32(rally, false)) {
        // A stage already set for the match is kept if the database knows it. The two marker names
        // and unknown hashes are replaced by the rally's first stage, provided the rally has one.
        if (track == LobbyFoldOf("RANDOM_TRACK") || track == LobbyFoldOf("INVALID_TRACK") || !DB::FindTrackByHash32(track, false))
            if (chosen->m_aStage.Count() > 0) track = chosen->m_aStage[0].Hash32();
    }
    session.SetMatchAttribute("rally", ZUN::GVariant::FromUInt(rally), false);
    session.SetMatchAttribute("track", ZUN::GVariant::FromUInt(track), true);
    session.RestartLobbyTimer();
    // From here on a refresh under the host-choice policy shows the host the stage from his own
    // choices, without waiting for the match data.
    session.SetHostChoiceConfirmed(true);
    // The player sets his car up for the confirmed stage from its ideal set-up.
    ONLINE::CXR_OnlineSession::ApplyIdealSetup(DB::FindTrackByHash32(track, false), choices);
}

void OL_LobbyController::Refresh(bool notify)
{
    ONLINE::OnlineSessionBase* session = Session();
    m_bIsFullData = true;
    // Without a session the fields get neutral values and the function returns, since everything
    // below reads the match.
    if (!session) {
        m_Stage.SetText(u"--");
        m_Rally.SetText(u"--");
        m_Vehicle.SetText(u"--");
        m_szCategoryIcon = m_szRallyLogo = m_szCarLogo = m_szP1Logo = m_szP2Logo = ZUN::TString();
        m_iStageNumber = m_iStageNumberTotal = m_iDamages = 0;
        m_iPolicy = 0;
        m_Status.SetFromName("OL_MATCH_INLOBBY", 0);
        m_iGameMode = 101;
        m_iNumberOfPlayers = 0;
        if (notify) RequestPageData();
        return;
    }
    const ONLINE::MatchData& match = session->GetMatchData();
    m_iNumberOfPlayers = int32_t(session->GetPlayerCount());
    m_iPolicy = match.GetInt(kPolicyKey);
    const uint32_t trackFold = uint32_t(match.GetInt("track"));
    const uint32_t rallyFold = uint32_t(match.GetInt("rally"));
    const DB::Track* track = DB::FindTrackByHash32(trackFold, false);
    const DB::Rally* rally = DB::FindRallyByHash32(rallyFold, false);
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(match.GetInt("category")), true);
    // A known stage is enough to find the rally when the match's own rally hash leads nowhere.
    if (track && !rally) rally = DB::FindRallyOfStage(track->GetId());
    // The host who has taken his stage sees it, and its rally, before the match carries it.
    if (session->IsHost() && m_iPolicy == kPolicyHostChoice && session->IsHostChoiceConfirmed())
        if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this))
            if (const DB::Track* own = DB::FindTrack(choices->GetTrackKey())) {
                // The stage is replaced on its own; the rally follows only if the database places
                // the stage in one, otherwise the match's rally stays.
                track = own;
                if (const DB::Rally* of = DB::FindRallyOfStage(own->GetId())) rally = of;
            }
    m_Status.SetFromName(match.IsInProgress() ? "OL_MATCH_INRACE" : "OL_MATCH_INLOBBY", 0);
    m_iDamages = int16_t(match.GetInt("damage"));
    m_szCategoryIcon = category ? category->m_szTextureLogoLeft : ZUN::TString();
    if (track) {
        m_Stage = track->m_Texts;
    } else if (trackFold == LobbyFoldOf("RANDOM_TRACK")) {
        if (m_iPolicy == kPolicyVoting) m_Stage.SetFromName("OL_VOTING_TRACK", 0);
        else if (m_iPolicy == kPolicyHostChoice) m_Stage.SetFromName("OL_HOST_SELECT_STAGE", 0);
    }
    if (rally) {
        m_Rally = rally->m_Name;
        m_szRallyLogo = rally->m_szOLIcon;
    } else if (rallyFold == LobbyFoldOf("INVALID_RALLY")) {
        m_Rally.SetFromName(m_iPolicy == kPolicyVoting ? "OL_VOTING_RALLY" : "OL_HOST_SELECT_RALLY", 0);
        // A rally still to be chosen gets the no-selection picture, while a hash that is neither
        // known nor this marker gets no picture at all.
        m_szRallyLogo = kNoSelection;
    } else {
        m_szRallyLogo = ZUN::TString();
    }
    // The local player's car: the picture of the chosen driver's car and the name of the car
    // his roster gives him; "--" for a car the database does not know.
    m_szCarLogo = ZUN::TString();
    m_Vehicle.SetText(u"--");
    // The player's own choice exists only on this session type; with another type the empty logo
    // and the dashes set above remain.
    if (const auto* own = dynamic_cast<const ONLINE::CXR_OnlineSession*>(session)) {
        const ONLINE::CXR_OnlineSession::OwnChoice choice = own->GetOwnChoice();
        if (const DB::IPilot* driver = DB::FindPilot(choice.driver)) m_szCarLogo = driver->GetCarIcon();
        if (const DB::Vehicle* car = DB::GetRosterEntryVehicle(choice.roster, choice.driver)) m_Vehicle = car->m_Texts;
    }
    // The head-to-head pair's cars: the first player's driver's left picture, the second's right.
    m_szP1Logo = m_szP2Logo = ZUN::TString();
    // The player count is checked before the place in the list is used, so an empty lobby or a
    // lone player leaves the missing side's picture empty.
    if (const DB::IPilot* first = m_iNumberOfPlayers > 0 ? LobbyDriverAt(*session, 0) : nullptr)
        m_szP1Logo = first->GetCarBigLeft();
    if (const DB::IPilot* second = m_iNumberOfPlayers > 1 ? LobbyDriverAt(*session, 1) : nullptr)
        m_szP2Logo = second->GetCarBigRight();
    const int32_t stageSum = match.GetInt("champstatus") + 1;
    // The status counts from 0 and the page from 1: status 2 shows stage 3. A status of -1 gives
    // the sum 0, which is shown as stage 1 too.
    m_iStageNumber = int16_t(stageSum == 0 ? 1 : stageSum);
    m_iStageNumberTotal = int16_t(match.GetInt("numstages"));
    m_iGameMode = int16_t(match.m_iMatchType);
    // Points are shown only for match type 104 with more than one stage; a single stage has no
    // running score.
    m_bShowPoints2P = m_iGameMode == 104 && match.GetInt("numstages") > 1;
    // Both scores start from 0 and stay there until the championship has started. The second
    // player is asked for only when he is present.
    m_iPointsP1 = m_iPointsP2 = 0;
    if (m_bShowPoints2P)
        if (const GameData::OLChampionship* series = ONLINE::CXR_OnlineSession::ChampionshipOf(session);
            series && series->HasStarted()) {
            m_iPointsP1 = series->GetPoints({session->GetNetPlayerIdAt(0), 0}, false);
            if (m_iNumberOfPlayers > 1) m_iPointsP2 = series->GetPoints({session->GetNetPlayerIdAt(1), 0}, false);
        }
    if (notify) RequestPageData();
}

void OL_LobbyController::AppendResolved(const TextLib::TextEntry& text)
{
    // The text is resolved on a copy, so the scroller's own entry keeps its parameters untouched
    // for the next line. If the texts manager is absent or gives nothing, the raw text is used,
    // and with neither nothing is appended.
    TextLib::TextEntry copy(text);
    const char16_t* shown = nullptr;
    if (PlixTextsManager* texts = GetPlixTextsManager()) shown = texts->GetText(copy);
    if (!shown) shown = copy.GetRawText(nullptr);
    if (shown) m_oScroll.Append(0, shown);
}

bool OL_LobbyController::BuildLobbyInfo(ONLINE::OnlineSessionBase& session)
{
    const ONLINE::MatchData& match = session.GetMatchData();
    TextLib::TextEntry& info = m_oScroll.GetText(ScrolledResultFiller::kLobbyInfo);
    const int32_t damage = match.GetInt("damage");
    // The check guards the three-entry table; a value outside it leaves the parameter unset by
    // this call.
    if (damage >= 0 && damage < 3) info.SetParamName(u"damages", kLobbyDamageTexts[damage], 0);
    // Negative values are raised to 0 before the narrowing cast, which would otherwise turn -1
    // into 65535.
    info.SetParamName(u"policy", "OL_STAGE_SELECTION_POLICY", uint16_t(std::max(0, match.GetInt(kPolicyKey))));
    info.SetParamName(u"privacy", "OL_PRIVACY_SETTINGS", uint16_t(std::max(0, match.GetInt("privacy"))));
    AppendResolved(info);
    // This kind has something to say whenever there is a session, so a search that reaches it ends
    // here.
    return true;
}

bool OL_LobbyController::BuildLeaderboard(ONLINE::OnlineSessionBase& session, bool byCategory)
{
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(&session);
    // Players' game data can be looked up only on this session type; for another one the board
    // counts as empty and the search moves on.
    if (!own) return false;
    const char* stat = "OverallPoints";
    const DB::Category* category = nullptr;
    if (byCategory) {
        category = DB::FindCategoryByHash32(uint32_t(session.GetMatchData().GetInt("category")), true);
        if (!category) return false;
        stat = LobbyCategoryPointsStat(category->GetId());
    }
    struct Entry {
        uint32_t points;
        uint64_t id;
        const ONLINE::PlayerGameData* data;
    };
    std::vector<Entry> entries;
    for (uint32_t i = 0, n = session.GetPlayerCount(); i < n; ++i) {
        const uint64_t id = session.GetNetPlayerIdAt(i);
        const ONLINE::PlayerGameData* data = own->FindGameData(id);
        // Players whose statistics are missing or not valid are left out rather than listed with 0
        // points.
        if (!data || !data->m_ShortStats.m_bValid) continue;
        entries.push_back({stat ? data->m_ShortStats.GetStatValue(stat) : 0u, id, data});
    }
    // Checked before the header is appended, so a board without players does not leave a lone
    // heading.
    if (entries.empty()) return false;
    // Most points first, and the lower id first among equals, which keeps the order the same from
    // one build to the next. Ids 7, 9 and 3 with 50, 80 and 50 points come out as 9, 3, 7.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.points != b.points ? a.points > b.points : a.id < b.id;
    });
    TextLib::TextEntry& header =
        m_oScroll.GetText(byCategory ? ScrolledResultFiller::kCategory : ScrolledResultFiller::kHallOfFame);
    if (category) header.SetParamEntry(u"category", category->m_Name);
    AppendResolved(header);
    // One entry serves all rows: its name and points are overwritten for each player and the
    // result is appended before the next row changes them.
    TextLib::TextEntry& line =
        m_oScroll.GetText(byCategory ? ScrolledResultFiller::kCategoryEntry : ScrolledResultFiller::kHallOfFameEntry);
    for (const Entry& e : entries) {
        const ONLINE::PlayerData* player = session.FindPlayer(e.id);
        // A player without a record still gets his row, with an empty name, so that the previous
        // row's name does not show again.
        line.SetParamText(u"name", player ? std::u16string_view(player->m_sName) : std::u16string_view());
        line.SetParamUInt(u"points", e.points);
        AppendResolved(line);
    }
    return true;
}

bool OL_LobbyController::BuildKind(int32_t kind)
{
    // The session is fetched anew for each attempt. Without one every kind answers false, and the
    // caller ends with the empty text.
    ONLINE::OnlineSessionBase* session = Session();
    switch (kind) {
    case kScrollLobbyInfo: return session && BuildLobbyInfo(*session);
    // The last stage's results come with the online results pages; until then the kind has
    // nothing to say.
    case kScrollLastStage: return false;
    case kScrollHallOfFame: return session && BuildLeaderboard(*session, false);
    case kScrollCategory: return session && BuildLeaderboard(*session, true);
    default: return false;
    }
}

void OL_LobbyController::BuildScroller(bool forward)
{
    // The starting kind must lie from 0 to kScrollKinds - 1: the loop ends by coming back to it,
    // and the ring never reaches a number outside that range.
    const int32_t start = m_iScrollKind;
    int32_t kind = start;
    do {
        // Cleared before each attempt, as the builders only append to this buffer.
        m_oScroll.Clear(0);
        if (BuildKind(kind)) {
            // The kind actually shown is remembered, not the one asked for. A step onto the last
            // stage's results finds nothing, goes on in the same direction, and the next step
            // starts from where that ended.
            m_iScrollKind = kind;
            m_Scroller.SetText(m_oScroll.GetBuffer(0));
            return;
        }
        kind = forward ? (kind + 1) % kScrollKinds : (kind + kScrollKinds - 1) % kScrollKinds;
    } while (kind != start);
    // Reached after one full round without text; the current kind stays as it was, so the next
    // build tries again from there.
    m_Scroller.SetFromName("EMPTY_STRING", 0);
}
