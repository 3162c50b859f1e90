/*
 * Fills the dialog in stages that depend on each other. OnShow takes the parameters and may call
 * RequestStats, which queues m_reader. The statistics helper, observed from constructor to
 * destructor, later reports a finished read through OnNotify. OnReadEnded then accepts only the
 * dialog's own read, turns the player's row into m_record, and FillFromRecord writes the labels
 * from it. Widgets and labels are tied to the movie's objects by name in OnObjectEvent.
 */
#include "game/online/dialogs/PlayerInfoDialog.h"

#include <cstdlib>
#include <string>

#include "game/dialogs/DialogResponseIds.h"
#include "game/online/views/OL_ProgressionTable.h"
#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"

namespace ONLINE {

namespace {

// The labels the dialog fills, in their binding order.
constexpr const char* kLabels[] = {"TXT_level_title", "TXT_fame",       "TXT_SSS",       "TXT_player",
                                   "TXT_level_N",     "TXT_level_SSS",  "TXT_row00",     "TXT_row01",
                                   "TXT_row02",       "TXT_row03",      "TXT_row04",     "TXT_row05",
                                   "TXT_row06",       "TXT_row07",      "TXT_row08",     "TXT_QEL_lvl",
                                   "TXT_P-QEL_lvl",   "TXT_S-QEL_lvl",  "TXT_ACADEMY_lvl", "TXT_GROUPB_lvl",
                                   "TXT_SAFARI_lvl"};
// Index of TXT_QEL_lvl in kLabels. The six labels from here on must stay last and in the order of
// the record's Categories, because they are filled by index and not by name.
constexpr size_t kFirstCategoryLabel = 15;

std::u16string Text(const std::u16string* value) { return value ? *value : std::u16string(); }

} // namespace

PlayerInfoDialog::PlayerInfoDialog(CXR_ZFlashFile* movie, OnlineStatsHelper* stats, const DB::OnlineRanks* ranks)
    : DialogViewBase(movie), m_pStats(stats), m_pRanks(ranks), m_reader(SharedHandle<PlayerStatsHelper>::Make()),
      m_back("PCBTN_back"), m_none("")
{
    m_back.SetTextById("BACK", 0);
    m_back.SetImageByName("icon_back");
    m_back.SetSelectable(false);
    m_load.SetName("MOV_load");
    m_class.SetName("MOV_class");
    // The loop below indexes kLabels up to kLabelCount, and GetLabel indexes m_labels up to the
    // size of kLabels. Unequal sizes would make one of them run past its array.
    static_assert(std::size(kLabels) == kLabelCount);
    for (size_t i = 0; i < kLabelCount; ++i) m_labels[i].SetName(kLabels[i]);
    if (!m_pStats)
        if (CXR_OnlineManager* manager = CXR_OnlineManager::GetInstance()) m_pStats = &manager->GetStatsHelper();
    // If registering fails the pointer is dropped, so the destructor removes only a registration
    // that was made and OnNotify matches no source.
    if (m_pStats && !m_pStats->AddObserver(this)) m_pStats = nullptr;
    ClearFields();
}

PlayerInfoDialog::~PlayerInfoDialog()
{
    if (m_pStats) m_pStats->RemoveObserver(this);
}

const DB::OnlineRanks& PlayerInfoDialog::Ranks() const { return m_pRanks ? *m_pRanks : DB::GetOnlineConfig().m_Ranks; }

// An unknown name gives m_none, which OnObjectEvent does not attach to anything. Callers therefore
// need no null test, but a misspelled name loses its text silently.
Widgets::Label& PlayerInfoDialog::GetLabel(const char* name)
{
    for (size_t i = 0; i < std::size(kLabels); ++i)
        if (std::string_view(kLabels[i]) == name) return m_labels[i];
    return m_none;
}

void PlayerInfoDialog::SetLabel(const char* name, const TextLib::TextEntry& text) { GetLabel(name).SetText(text); }

void PlayerInfoDialog::ClearFields()
{
    for (Widgets::Label& label : m_labels) label.SetText(TextLib::TextEntry("EMPTY_STRING", 1));
    m_class.SetVisible(false);
}

void PlayerInfoDialog::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    const std::u16string* guid = Widgets::FindDialogParam(params, u"PLAYER_GUID");
    if (!guid) return;
    // The id travels as decimal text, so narrowing its digits to char loses nothing. It is parsed
    // as 64 bits because a player id may exceed 32.
    const std::string digits(guid->begin(), guid->end());
    m_uiPlayer = std::strtoull(digits.c_str(), nullptr, 10);
    // Just the exact text "TRUE" switches a flag on, and any other value switches it off. A
    // parameter that is absent leaves the member as it was, which on first showing means no read
    // and kilometers.
    if (const std::u16string* retrieve = Widgets::FindDialogParam(params, u"RETRIEVE_STATS"))
        m_bRetrieve = *retrieve == u"TRUE";
    if (const std::u16string* kilometers = Widgets::FindDialogParam(params, u"KILOMETERS"))
        m_bKilometers = *kilometers == u"TRUE";
    // A name of 32 characters or more is not taken: the record's is shown instead.
    const std::u16string nick = Text(Widgets::FindDialogParam(params, u"PLAYER_NICK"));
    if (!nick.empty() && nick.size() < kNickLength) m_sNick = nick;
    // Must come after m_uiPlayer is set, since the query is built from it.
    if (m_bRetrieve) RequestStats();
    DialogViewBase::OnShow(params, option);
}

void PlayerInfoDialog::RequestStats()
{
    if (!m_reader.Get()) return;
    StatsReadQuery& query = m_reader->GetQuery();
    query.SetKind(StatsReadQuery::kListedPlayers);
    // The reader and its query are reused by each request. Without clearing, a second request
    // would still list the player of the first.
    query.ClearPlayerIds();
    query.AddPlayerId(m_uiPlayer);
    // The queue takes a non-const reference to a handle of the base type. Passing a separate
    // handle keeps m_reader in place for OnReadEnded, which needs its request id and rows.
    SharedHandle<StatsReadingHelper> queued(m_reader);
    if (m_queue) {
        m_queue(queued);
    } else if (CXR_OnlineManager* manager = CXR_OnlineManager::GetInstance()) {
        manager->QueueStatsRequest(queued);
    }
    m_bLoading = true;
    m_load.SetVisible(true);
}

bool PlayerInfoDialog::OnReadEnded(int32_t requestId)
{
    // The helper also reports reads started by others. The id is asked of the reader at this
    // moment and not remembered by RequestStats, so the reader has to outlive its request.
    if (!m_bRetrieve || !m_reader.Get() || requestId != m_reader->GetRequestId()) return false;
    m_record.Fill(m_reader->GetRows().FindByPlayerId(m_uiPlayer), Ranks());
    FillFromRecord();
    // Comes after the labels are written but before m_bLoading is cleared, so an observer called
    // from here still finds IsLoading() true.
    Notify(kEventFilled, 0);
    m_bLoading = false;
    m_load.SetVisible(false);
    return true;
}

void PlayerInfoDialog::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The null test on source matters: without it a null source would equal a null m_pStats.
    if (source && source == m_pStats && event == OnlineStatsHelper::kEventRead) OnReadEnded(int32_t(argument));
}

void PlayerInfoDialog::FillFromRecord()
{
    const OL_ProgressionTableControllerHelper::MiscStats& misc = m_record.Misc;
    m_class.SetVisible(true);
    SetLabel("TXT_level_title", misc.RankName);
    SetLabel("TXT_fame", OL_ProgressionTable::PositionText(misc.Rank));
    SetLabel("TXT_SSS", OL_ProgressionTable::PositionText(misc.SSSRank));
    TextLib::TextEntry name;
    // The name handed over when opening goes before the one in the record.
    if (!m_sNick.empty()) {
        name.SetText(std::u16string_view(m_sNick));
    } else {
        // The record's name is a fixed array that may be full with no terminator, so the scan also
        // stops at the array's size. "ABC" followed by a zero gives length 3.
        size_t length = 0;
        while (length < std::size(misc.Nick) && misc.Nick[length]) ++length;
        name.SetText(std::u16string_view(misc.Nick, length));
    }
    SetLabel("TXT_player", name);
    SetLabel("TXT_row00", OL_ProgressionTable::NumberText(misc.RacedSS));
    SetLabel("TXT_row01", OL_ProgressionTable::NumberText(misc.WonSS));
    SetLabel("TXT_row02", OL_ProgressionTable::KilometersText(misc.Distance, m_bKilometers));
    SetLabel("TXT_row03", OL_ProgressionTable::NumberText(misc.RacedSSS));
    SetLabel("TXT_row04", OL_ProgressionTable::NumberText(misc.WonSSS));
    TextLib::TextEntry time;
    TextLib::TextEntry::SetRaceTime(time, float(misc.TimeRaced), 2, "TIME_FORMAT_3");
    SetLabel("TXT_row05", time);
    SetLabel("TXT_row06", OL_ProgressionTable::JumpText(misc.HighestJump, m_bKilometers));
    SetLabel("TXT_row07", OL_ProgressionTable::JumpText(misc.LongestJump, m_bKilometers));
    SetLabel("TXT_row08", OL_ProgressionTable::NumberText(misc.GreenSectors));
    SetLabel("TXT_level_N", OL_ProgressionTable::LevelText(m_record.Overall.LevelNum));
    SetLabel("TXT_level_SSS", OL_ProgressionTable::LevelText(m_record.SSSOverall.LevelNum));
    // Category 0 goes to label 15 and category 5 to label 20, the last one. A seventh category
    // would write past m_labels, so new ones need a label and a higher kLabelCount.
    for (size_t i = 0; i < std::size(m_record.Categories); ++i)
        m_labels[kFirstCategoryLabel + i].SetText(OL_ProgressionTable::LevelText(m_record.Categories[i].LevelNum));
}

bool PlayerInfoDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The first widget that takes the object ends the search, and the base view sees only what
    // none of them took.
    if (m_back.Attach(object) || m_load.Attach(object) || m_class.Attach(object)) return true;
    for (Widgets::Label& label : m_labels)
        if (label.Attach(object)) return true;
    return DialogViewBase::OnObjectEvent(object);
}

int32_t PlayerInfoDialog::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The back button is recognised by its slot name, ignoring case, and answers with the closed
    // id. Other slots go to the base view.
    if (PlixName::EqualNoCase(slot.name, "PCBTN_back")) {
        const ZUN::CObjectId id(kClosedResponseId);
        const ZUN::GVariant none;
        Close(&id, &none);
        return 0;
    }
    return DialogViewBase::OnTransition(slot);
}

} // namespace ONLINE
