/*
 * Turns the choices on the match creation page into a stored match description and hosts a match
 * from it. Option lists hold the selectable values, one index per row kind holds the choice, and a
 * mode table decides which rows show. ReadFromMatchData goes from description to indices and
 * WriteToMatchData goes back, so the lists must be filled before either runs. HandlePageEvent
 * drives it all; a private match takes a detour through a password prompt before StartHosting.
 */
#include "game/online/controllers/OL_CreateMatchController.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/dialogs/MessageDispatcher.h"
#include "game/online/controllers/MatchOptions.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OLMatchOptions.h"
#include "libs/onlinelib/OnlineManager.h"

namespace {

using Kind = OL_CreateMatchController::RowKind;

// The rows each mode shows, top down; the content row is the one dropped without packages.
struct ModeRows {
    // Matched against m_iGameMode, which the page accepts from 101 to 104.
    int32_t mode;
    int32_t rows[OL_BaseMatchParamsController::kVisibleOptionRows];
    // Rows in use; the kRowNone entries that pad the array are not counted. Mode 104 fills five of
    // its seven places, so its count is 5.
    int32_t count;
};
constexpr ModeRows kModeRows[] = {
    {101, {Kind::kRowCategory, Kind::kRowPolicy, Kind::kRowMaxPlayers, Kind::kRowDamage, Kind::kRowPrivacy,
           Kind::kRowContent, Kind::kRowNone}, 6},
    {102, {Kind::kRowCategory, Kind::kRowPolicy, Kind::kRowRallyStages, Kind::kRowMaxPlayers, Kind::kRowDamage,
           Kind::kRowPrivacy, Kind::kRowContent}, 7},
    {103, {Kind::kRowCategory, Kind::kRowPolicy, Kind::kRowChampionshipStages, Kind::kRowMaxPlayers,
           Kind::kRowDamage, Kind::kRowPrivacy, Kind::kRowContent}, 7},
    {104, {Kind::kRowCategory, Kind::kRowPolicy, Kind::kRowSuperStages, Kind::kRowDamage, Kind::kRowPrivacy,
           Kind::kRowNone, Kind::kRowNone}, 5},
};

// The description key each row kind writes (none for the content row, which writes "dlc"
// through the mask).
constexpr const char* kKindKeys[] = {"privacy", "category", "policy", "damage", "numstages",
                                     "numstages", "numstages", "maxplayers", nullptr};

// The event's own name: the part before a comma.
bool EventIs(const char* name, std::string_view expected)
{
    // Without a comma, find gives npos and substr keeps the whole name, so "BACK" and "BACK,1"
    // both match "BACK".
    const std::string_view text(name);
    return text.substr(0, text.find(',')) == expected;
}

// The text after the event's comma; empty without one.
std::string_view EventArgument(const char* name)
{
    // The result is a view into name and must not outlive it. Only the first comma splits:
    // "OL_PASS_GOT_TEXT,a,b" gives "a,b", so a password may itself contain commas.
    const std::string_view text(name);
    const size_t comma = text.find(',');
    return comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
}

std::u16string Widen(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    // The typed password arrives as UTF-8; the match key is made from its UTF-16 form.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t length = 1;
        // The lead byte tells the sequence length and keeps its low bits. For C3 A9 the length is
        // 2 and code starts at 3; the loop below makes (3 << 6) | 0x29 = 0xE9.
        if (c >= 0xF0) length = 4, code = c & 0x07u;
        else if (c >= 0xE0) length = 3, code = c & 0x0Fu;
        else if (c >= 0xC0) length = 2, code = c & 0x1Fu;
        // A sequence cut off by the end of the text is dropped, and the characters decoded before
        // it are kept.
        if (i + length > text.size()) break;
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += length;
        if (code >= 0x10000) {
            // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, whose
            // upper part 0x3D gives 0xD83D and whose low ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            wide.push_back(char16_t(0xD800 + (code >> 10)));
            wide.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            wide.push_back(char16_t(code));
        }
    }
    return wide;
}

} // namespace

OL_CreateMatchController::OL_CreateMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseMatchParamsController(page, registry, labelTarget, owner)
{
    // A password of an earlier match never guards the next one.
    if (ONLINE::OnlineManagerBase* manager = Manager())
        if (NET::INetMatchMaker* maker = manager->GetMatchMaker()) maker->ClearMatchKey();
    m_iDLCFirstVisibleIndex = 0;
    // The packages installed do not change while the page is up: listed once.
    const ContentHelper* packages = ContentHelper::GetInstance();
    // Without a content helper the list is filled from an empty vector, the same as having no
    // packages installed.
    MatchOptions::FillContentPacks(m_DLCList, packages ? packages->GetInstalled() : std::vector<ContentHelper::Package>());
    // The rows start out blank; the mode's real rows are laid out when OnActivate reads the stored
    // description.
    const int32_t none[kVisibleOptionRows - 1] = {kRowNone, kRowNone, kRowNone, kRowNone, kRowNone, kRowNone};
    SetVisibleOptions(none, kVisibleOptionRows - 1);
}

void OL_CreateMatchController::OnActivate()
{
    // The order matters: ReadFromMatchData searches the lists for the stored values, so with empty
    // lists each row would fall back to index 0. The view is refreshed last, to show the result.
    FillOptionLists();
    ReadFromMatchData(StoredDescription());
    RefreshView();
}

OL_CreateMatchController::~OL_CreateMatchController() = default;

// Returns a reference to lasting storage, not a copy: what OL_Create writes here is what the next
// page activation or "OL_ResetDefaults" reads back. The fallback is a function static, loaded on
// first use and shared by all instances.
ONLINE::MatchData& OL_CreateMatchController::StoredDescription()
{
    DB::OnlineConfig& config = DB::GetOnlineConfig();
    if (config.m_pCreateMatchDefaults) return config.m_pCreateMatchDefaults->GetCurrent();
    // Before the database's online documents are loaded (a test, a tool): one of the page's own.
    static ONLINE::MatchData s_own = [] {
        ONLINE::MatchData description;
        ONLINE::OnlineManagerBase::LoadCreateMatchDefaults(description);
        return description;
    }();
    return s_own;
}

ONLINE::OnlineManagerBase* OL_CreateMatchController::Manager() const
{
    // A manager set on the controller takes precedence over the process's one. The result may be
    // null, so callers check it.
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

IMessageDispatcher* OL_CreateMatchController::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

void OL_CreateMatchController::FillOptionLists()
{
    MatchOptions::FillCategories(m_CategoryList);
    MatchOptions::FillStagePolicy(m_SelecpolicyOptions);
    MatchOptions::FillDamage(m_DamageOpt);
    MatchOptions::FillPrivacy(m_PrivacyOpt);
    MatchOptions::FillNumbers2To16(m_MaxPlayersOpt);
    MatchOptions::FillNumbers3To7(m_NumberOfRStagesOptions);
    MatchOptions::FillNumbers3To13(m_NumberOfCStagesOptions);
    MatchOptions::FillOneOrThree(m_NumberOfSStagesOptions);
    MatchOptions::FillYesNo(m_DLCYesNoOptions);
}

uint32_t OL_CreateMatchController::ContentBitsOf(const DataView::Option& package)
{
    // The remainder keeps the shift within 0 to 31, as a shift by 32 or more is undefined for this
    // type. A SortIndex of 3 gives bit value 8, and 33 gives 2.
    return 1u << (uint32_t(package.SortIndex) % 32u);
}

bool OL_CreateMatchController::HasContentPackages() const
{
    // A shifted 1 is never zero here, so this is true as soon as the list holds one package.
    for (const DataView::Option& package : m_DLCList.Option)
        if (ContentBitsOf(package) != 0) return true;
    return false;
}

void OL_CreateMatchController::SetVisibleOptionsForMode(int32_t mode)
{
    for (const ModeRows& table : kModeRows) {
        if (table.mode != mode) continue;
        int32_t rows[kVisibleOptionRows];
        // The table is constexpr, so the content row is blanked in a local copy.
        std::memcpy(rows, table.rows, sizeof rows);
        int32_t count = table.count;
        // Mode 104 has no content row, so its count must not drop. For mode 102 without packages
        // the content row turns into kRowNone and the count goes from 7 to 6.
        if (mode != 104 && !HasContentPackages()) {
            for (int32_t& row : rows)
                if (row == kRowContent) row = kRowNone;
            --count;
        }
        // Every row is laid out; the count says how many are in use.
        SetVisibleOptions(rows, kVisibleOptionRows);
        m_iNumberOfVisibleOptions = count;
        return;
    }
    // An unknown mode shows no rows.
    SetVisibleOptions(nullptr, 0);
}

DataView::OptionsList* OL_CreateMatchController::ListOfKind(int32_t kind)
{
    // Forwards to the const overload so that the switch exists once. Casting const away is allowed
    // because this overload is only called on a non-const object. IndexOfKind below does the same.
    return const_cast<DataView::OptionsList*>(static_cast<const OL_CreateMatchController*>(this)->ListOfKind(kind));
}

// Must cover the same kinds as IndexOfKind: GetChosenValue pairs the list from here with the index
// from there. Kinds without a list, such as kRowNone, give null.
const DataView::OptionsList* OL_CreateMatchController::ListOfKind(int32_t kind) const
{
    switch (kind) {
    case kRowPrivacy: return &m_PrivacyOpt;
    case kRowCategory: return &m_CategoryList;
    case kRowPolicy: return &m_SelecpolicyOptions;
    case kRowDamage: return &m_DamageOpt;
    case kRowRallyStages: return &m_NumberOfRStagesOptions;
    case kRowChampionshipStages: return &m_NumberOfCStagesOptions;
    case kRowSuperStages: return &m_NumberOfSStagesOptions;
    case kRowMaxPlayers: return &m_MaxPlayersOpt;
    case kRowContent: return &m_DLCYesNoOptions;
    default: return nullptr;
    }
}

int32_t* OL_CreateMatchController::IndexOfKind(int32_t kind)
{
    return const_cast<int32_t*>(static_cast<const OL_CreateMatchController*>(this)->IndexOfKind(kind));
}

const int32_t* OL_CreateMatchController::IndexOfKind(int32_t kind) const
{
    switch (kind) {
    case kRowPrivacy: return &m_iPrivacy;
    case kRowCategory: return &m_iCategory;
    case kRowPolicy: return &m_iSelectionPolicy;
    case kRowDamage: return &m_iDamage;
    case kRowRallyStages: return &m_iNumberOfRStages;
    case kRowChampionshipStages: return &m_iNumberOfCStages;
    case kRowSuperStages: return &m_iNumberOfSStages;
    case kRowMaxPlayers: return &m_iMaxPlayers;
    case kRowContent: return &m_iDLCYesNo;
    default: return nullptr;
    }
}

void OL_CreateMatchController::SetOptionIndex(int32_t kind, int32_t index)
{
    // A blank row has no index, so a change on it is ignored. The index is stored unchecked;
    // GetChosenValue tests its range when reading.
    if (int32_t* chosen = IndexOfKind(kind)) *chosen = index;
}

uint32_t OL_CreateMatchController::GetChosenValue(int32_t kind) const
{
    const DataView::OptionsList* list = ListOfKind(kind);
    const int32_t* chosen = IndexOfKind(kind);
    const int32_t index = chosen ? *chosen : -1;
    // A missing list, a missing index or one outside the list all read as 0, so callers cannot
    // tell them from an entry whose value is 0.
    if (!list || index < 0 || size_t(index) >= list->Option.Count()) return 0;
    return list->Option[size_t(index)].Value.GetUInt();
}

void OL_CreateMatchController::WriteToMatchData(ONLINE::MatchData& description) const
{
    description.m_iKind = 1;
    description.m_iMatchType = m_iGameMode;
    // These four rows are written for every mode; player and stage counts depend on the mode and
    // follow in the switch.
    for (int32_t kind : {kRowCategory, kRowDamage, kRowPrivacy, kRowPolicy})
        description.SetUInt(kKindKeys[kind], GetChosenValue(kind));
    switch (m_iGameMode) {
    case 101:
        description.SetUInt("maxplayers", GetChosenValue(kRowMaxPlayers));
        description.SetUInt("numstages", 0);
        break;
    case 102:
        description.SetUInt("maxplayers", GetChosenValue(kRowMaxPlayers));
        description.SetUInt("numstages", GetChosenValue(kRowRallyStages));
        break;
    case 103:
        description.SetUInt("maxplayers", GetChosenValue(kRowMaxPlayers));
        description.SetUInt("numstages", GetChosenValue(kRowChampionshipStages));
        break;
    // "maxplayers" is left as it was, since this mode has no such row; StartHosting puts 2 into
    // the copy it hosts from.
    case 104: description.SetUInt("numstages", GetChosenValue(kRowSuperStages)); break;
    default: break;
    }
    // The mask is sent only when the content row's value is not 0. Choosing no writes 0 but leaves
    // m_iDLCMask alone, so switching back to yes restores the packages picked.
    description.SetUInt("dlc", GetChosenValue(kRowContent) != 0 ? uint32_t(m_iDLCMask) : 0u);
}

void OL_CreateMatchController::ReadFromMatchData(const ONLINE::MatchData& description)
{
    // Types 0 and 100 have no entry in the mode table and are shown as 101.
    m_iGameMode = description.m_iMatchType == 0 || description.m_iMatchType == 100 ? 101 : description.m_iMatchType;
    // Each row stands on the entry holding the description's value (the first without one).
    const int32_t mode = m_iGameMode;
    // Needs the RowKind values to run from kRowPrivacy to kRowMaxPlayers in the order of
    // kKindKeys, which is indexed by them. The content row lies outside the loop because its key
    // is null.
    for (int32_t kind = kRowPrivacy; kind <= kRowMaxPlayers; ++kind) {
        const DataView::OptionsList* list = ListOfKind(kind);
        // The three stage rows share the key "numstages", so only the row of the current mode may
        // take the stored value. In mode 102 a stored 5 selects the entry 5 in the rally list,
        // while the other two go to index 0.
        const bool stagesOfOtherMode = (kind == kRowRallyStages && mode != 102) ||
                                       (kind == kRowChampionshipStages && mode != 103) ||
                                       (kind == kRowSuperStages && mode != 104);
        int32_t chosen = 0;
        if (list && !stagesOfOtherMode && description.IsParameterSet(kKindKeys[kind])) {
            const uint32_t value = uint32_t(description.GetInt(kKindKeys[kind]));
            for (size_t i = 0; i < list->Option.Count(); ++i)
                if (list->Option[i].Value.GetUInt() == value) chosen = int32_t(i);
        }
        SetOptionIndex(kind, chosen);
    }
    m_iDLCMask = description.IsParameterSet("dlc") ? description.GetInt("dlc") : 0;
    // The yes/no row has no stored value of its own; any package bit in the mask puts it on entry
    // 1.
    m_iDLCYesNo = m_iDLCMask != 0 ? 1 : 0;
    SetVisibleOptionsForMode(m_iGameMode);
}

// Hosts from the stored description, so WriteToMatchData must have run before. Returns false, with
// no match created and no label fired, when there is no manager or the account lacks the
// privilege.
bool OL_CreateMatchController::StartHosting()
{
    ONLINE::OnlineManagerBase* manager = Manager();
    if (!manager) return false;
    // An account without the game privilege may not host: it is told so, and nothing starts.
    if (manager->GetLoginLevel() == kLoginWithoutGamePrivilege) {
        if (IMessageDispatcher* dispatcher = Dispatcher())
            dispatcher->ShowMessage(ZUN::CObjectId(kNoPrivilegeDialog), 0);
        return false;
    }
    DB::GetOnlineConfig().m_iOnlineMode = m_iGameMode;
    ONLINE::MatchData& stored = StoredDescription();
    stored.SetUInt("champstatus", 0);
    // The stage is chosen later, in the lobby.
    stored.SetUInt("track", ZUN::CObjectId("RANDOM_TRACK").Hash32());
    stored.SetUInt("rally", ZUN::CObjectId("INVALID_RALLY").Hash32());
    if (stored.m_iMatchType == ONLINE::MatchData::kTypeSuperSpecialStage) {
        // Head to head: two players, and no content package asked of the joiner.
        ONLINE::MatchData duel;
        duel.Copy(stored);
        duel.SetUInt("maxplayers", 2);
        duel.SetUInt("dlc", 0);
        manager->CreateMatch(duel);
    } else {
        manager->CreateMatch(stored);
    }
    manager->SetLobbyRoute(kLobbyRouteCreated);
    FireLabel("GOTO_LOBBY");
    return true;
}

// Matches the name up to its first comma and takes any argument from behind it. Unlike the results
// pages, names are compared case-sensitively, and unknown ones do nothing.
void OL_CreateMatchController::HandlePageEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    ONLINE::MatchData& stored = StoredDescription();
    if (EventIs(name, "BACK")) {
        FireLabel("BACK");
    } else if (EventIs(name, "Init")) {
        // The page's view asks once its data first arrive.
        FillOptionLists();
        ReadFromMatchData(stored);
        RefreshView();
    } else if (EventIs(name, "ChangedGameMode")) {
        // The mode may come as a numeric value or as text after the comma, as in
        // "ChangedGameMode,102". Anything outside 101 to 104, including text that is no number
        // (atoi gives 0), leaves the mode as it is.
        const int32_t mode = value.IsNumeric() ? value.GetInt() : std::atoi(std::string(EventArgument(name)).c_str());
        if (mode >= 101 && mode <= 104) {
            m_iGameMode = mode;
            SetVisibleOptionsForMode(mode);
            RefreshView();
        }
    } else if (EventIs(name, "ChangedOption")) {
        // "ChangedOption,ROW": the row's switch stands on the entry given as the value.
        const int32_t row = std::atoi(std::string(EventArgument(name)).c_str());
        // The row number is a position on the page, and m_aVisibleOptions maps it to a kind. In
        // mode 102 row 2 is the rally stage count, in mode 101 it is the player limit.
        if (row >= 0 && row < kVisibleOptionRows) SetOptionIndex(m_aVisibleOptions[row], value.GetInt());
        // The content row's yes opens the package drop-down: the view reads the choice back.
        RefreshView();
    } else if (EventIs(name, "OL_ResetDefaults")) {
        ReadFromMatchData(stored);
        m_bSettingSwitch = false;
        RefreshView();
    } else if (EventIs(name, "OL_Create")) {
        // Stored before the password is asked for, because StartHosting reads the stored
        // description once the text arrives.
        WriteToMatchData(stored);
        if (GetChosenValue(kRowPrivacy) == 1) {
            // While the prompt is open, further "OL_Create" events neither open a second prompt
            // nor start hosting.
            if (!m_bPasswordPending) {
                FireLabel("CREATE_PWD");
                m_bPasswordPending = true;
            }
        } else if (!m_bPasswordPending) {
            StartHosting();
        }
    } else if (EventIs(name, "OL_PASS_GOT_TEXT")) {
        const std::string_view typed = EventArgument(name);
        const bool hasText = std::string_view(name).find(',') != std::string_view::npos && !typed.empty();
        // Both "OL_PASS_GOT_TEXT" and "OL_PASS_GOT_TEXT," end here. Clearing the flag lets the
        // next "OL_Create" ask again.
        if (!hasText) {
            m_bPasswordPending = false;
            FireLabel("EMPTY_PWD");
            return;
        }
        m_sPassword = Widen(typed);
        // The key goes to the match maker before StartHosting, so it is in place when CreateMatch
        // is called.
        if (ONLINE::OnlineManagerBase* manager = Manager())
            if (NET::INetMatchMaker* maker = manager->GetMatchMaker()) maker->SetMatchKeyText(m_sPassword);
        StartHosting();
        m_oPasswordResponse.SetResponse(ZUN::CObjectId(), ZUN::GVariant());
        m_bPasswordPending = false;
    } else if (EventIs(name, "OL_PASS_CANCEL")) {
        m_sPassword.clear();
        m_oPasswordResponse.SetResponse(ZUN::CObjectId(), ZUN::GVariant());
        m_bPasswordPending = false;
    } else if (EventIs(name, "SET_NUMBER_OF_ROWS")) {
        m_iPackageRows = value.GetInt();
    } else if (EventIs(name, "LEAVE_DROPDOWN")) {
        m_iPackageRows = -1;
        RefreshView();
    } else if (EventIs(name, "UP_ON_TOP_BUTTON")) {
        // Scrolls the package window up by one; at the top, moving up leaves the drop-down
        // instead. The index is -1 only while "LEAVE_DROPDOWN" is being sent, then returns to 0.
        if (m_iDLCFirstVisibleIndex > 0) {
            --m_iDLCFirstVisibleIndex;
            RefreshView();
        } else {
            m_iDLCFirstVisibleIndex = -1;
            SendEvent("LEAVE_DROPDOWN", ZUN::GVariant(), ZUN::CObjectId());
            m_iDLCFirstVisibleIndex = 0;
        }
    } else if (EventIs(name, "DOWN_ON_BOTTOM_BUTTON")) {
        // Stops when the last package is in the bottom row: with 10 packages and 4 rows the first
        // visible index goes no higher than 6.
        if (m_iDLCFirstVisibleIndex < int32_t(m_DLCList.Option.Count()) - m_iPackageRows) ++m_iDLCFirstVisibleIndex;
        RefreshView();
    } else if (EventIs(name, "CHANGED_DLC_SEL")) {
        // The position counts from the start of the whole package list; the scroll offset is not
        // added here.
        const int32_t position = std::atoi(std::string(EventArgument(name)).c_str());
        if (position < 0 || size_t(position) >= m_DLCList.Option.Count()) return;
        const uint32_t bits = ContentBitsOf(m_DLCList.Option[size_t(position)]);
        // The bit work is done unsigned because bit 31 would be the sign of the stored int. With a
        // mask of 5 and bit 2, a value of 1 gives 7, and any other value takes 7 back to 5.
        m_iDLCMask = value.GetInt() == 1 ? int32_t(uint32_t(m_iDLCMask) | bits) : int32_t(uint32_t(m_iDLCMask) & ~bits);
    }
}
