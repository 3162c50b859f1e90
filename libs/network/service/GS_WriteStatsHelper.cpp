// Building and submitting a race's competition report.
#include "libs/network/service/GS_WriteStatsHelper.h"

#include <atomic>
#include <cstring>

#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/service/GS_System.h"
#include "platform/onlineservice/CompetitionReport.h"

namespace NET {

namespace {

// SetReportTables fills these three, and they are read while a report is built. A negative table
// id means that table adds no values, and a negative nick key means the nick is not added as a
// value. Neither stops the report.
std::atomic<int32_t> g_gameTable{-1};
std::atomic<int32_t> g_playerTable{-1};
std::atomic<int32_t> g_nickKey{-1};

// Where the login certificate keeps the account's nick, and its longest length.
constexpr size_t kCertificateNickOffset = 8;
constexpr size_t kCertificateNickLength = 30;

// One statistics value as the report carries it; false for the types a report cannot hold.
bool ToReportValue(const CWriteStatField& field, OnlineService::CompetitionValue& out)
{
    using V = OnlineService::CompetitionValue;
    out.key = uint32_t(field.GetFieldId());
    switch (field.GetType()) {
    // The cast keeps a negative number from being sign-extended: -1 is carried as 4294967295.
    case NetAttribute::kTypeInt32: out.type = V::kInt32; out.number = uint32_t(field.GetInt32()); return true;
    case NetAttribute::kTypeInt64: out.type = V::kInt64; out.number = field.GetInt64(); return true;
    case NetAttribute::kTypeFloat: {
        const float f = field.GetFloat();
        uint32_t bits = 0;
        // A float travels as its bit pattern, not converted to an integer: 1.0f gives 0x3F800000,
        // where plain assignment would give 1.
        std::memcpy(&bits, &f, sizeof bits);
        out.type = V::kFloat;
        out.number = bits;
        return true;
    }
    case NetAttribute::kTypeText: out.type = V::kText; out.text = field.GetText() ? field.GetText() : ""; return true;
    case NetAttribute::kTypeByte: out.type = V::kByte; out.number = field.GetByte(); return true;
    default: return false;
    }
}

// The values the request holds for a player in a table, in request order; false when one
// of them cannot be reported.
bool AddValues(const StatsWriteRequest& request, uint64_t playerId, int32_t table,
               std::vector<OnlineService::CompetitionValue>& out)
{
    if (table < 0) return true;
    std::vector<CWriteStatField> fields;
    request.GetPlayerValues(playerId, table, fields);
    for (const CWriteStatField& f : fields) {
        OnlineService::CompetitionValue v;
        // One unreportable value fails the whole call. Values already appended stay in `out`, so
        // the caller has to drop the report, as BuildAndSubmitReport does.
        if (!ToReportValue(f, v)) return false;
        out.push_back(std::move(v));
    }
    return true;
}

} // namespace

void GS_WriteStatsHelper::SetReportTables(int32_t gameTableId, int32_t playerTableId, int32_t nickKeyId)
{
    g_gameTable = gameTableId;
    g_playerTable = playerTableId;
    g_nickKey = nickKeyId;
}

// Only copies the request and the players under the task lock; the next Update builds the report
// from these copies. The unnamed flag is ignored. If a player id occurs twice in `players`, the
// later entry wins.
void GS_WriteStatsHelper::Submit(const StatsWriteRequest& request, bool,
                                 const std::vector<CGS_Session::ArbitrationEntry>& players)
{
    GameSpy::GS_TaskLock hold(*this);
    m_bActive = true;
    m_iState = kSubmitting;
    m_bBuildPending = true;
    m_oRequest = request;
    m_aPlayers.clear();
    for (const CGS_Session::ArbitrationEntry& e : players) m_aPlayers[e.m_uiPlayerId] = e;
}

// A submission under way still runs to its end, but Tell then has no owner to notify.
void GS_WriteStatsHelper::Detach()
{
    GameSpy::GS_TaskLock hold(*this);
    m_pOwner = nullptr;
}

// Callers hold the task lock. Clearing m_bActive makes each submission report its outcome once:
// later calls to Update or OnServiceError find it inactive.
void GS_WriteStatsHelper::Tell(int32_t result)
{
    m_bActive = false;
    if (m_pOwner) m_pOwner->SetStatsWritten(result);
}

// Answers 2 while inactive or waiting, 3 once the report is accepted and 4 on failure. The first
// call after Submit builds and sends; later ones watch m_iState, which OnReportSubmitted changes.
int32_t GS_WriteStatsHelper::Update()
{
    GameSpy::GS_TaskLock hold(*this);
    if (!m_bActive) return 2;
    if (m_bBuildPending) {
        m_bBuildPending = false;
        if (!BuildAndSubmitReport()) {
            Tell(-1);
            return 4;
        }
    }
    if (m_iState == kAccepted) {
        Tell(0);
        return 3;
    }
    if (m_iState == kFailed) {
        Tell(-1);
        return 4;
    }
    return 2;
}

void GS_WriteStatsHelper::OnServiceError()
{
    GameSpy::GS_TaskLock hold(*this);
    if (m_bActive) Tell(-1);
}

// Only records the answer; the owner hears of it from the next Update, and not at all if a service
// error has already ended the submission.
void GS_WriteStatsHelper::OnReportSubmitted(int32_t result)
{
    GameSpy::GS_TaskLock hold(*this);
    m_iState = result == 0 ? kAccepted : kFailed;
}

int32_t GS_WriteStatsHelper::GetState()
{
    GameSpy::GS_TaskLock hold(*this);
    return m_iState;
}

bool GS_WriteStatsHelper::BuildAndSubmitReport()
{
    GameSpy::CGS_System* owner = GameSpy::CGS_System::GetInstance();
    if (!owner) return false;
    OnlineService::CompetitionReport report;
    const std::vector<StatsPlayerEntry>& entries = m_oRequest.GetPlayers();
    if (entries.size() > OnlineService::CompetitionReport::kMaxPlayers) return false;
    // Counts every requested player, including those skipped below. With three entries and the
    // second not arbitrated, playerCount is 3 while `players` holds indexes 0 and 2.
    report.playerCount = uint32_t(entries.size());
    // The game's values are those given for the first player.
    if (!entries.empty() && !AddValues(m_oRequest, entries[0].m_uiPlayerId, g_gameTable.load(), report.values))
        return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto record = m_aPlayers.find(entries[i].m_uiPlayerId);
        if (record == m_aPlayers.end()) continue; // not arbitrated: left out, its place kept
        OnlineService::CompetitionPlayer p;
        p.index = uint32_t(i);
        p.connectionId.assign(reinterpret_cast<const char*>(record->second.m_aConnectionId), kCompetitionIdSize);
        const int32_t kind = entries[i].m_iKind;
        // Kinds 0 to 2 pass unchanged, 3 and 4 swap, and anything else, such as -1 or 7, becomes
        // 5.
        p.result = kind >= 0 && kind <= 2 ? kind : kind == 3 ? 4 : kind == 4 ? 3 : 5;
        p.profileId = uint32_t(entries[i].m_uiPlayerId);
        if (!AddValues(m_oRequest, entries[i].m_uiPlayerId, g_playerTable.load(), p.values)) return false;
        const char* nick = reinterpret_cast<const char*>(record->second.m_aCertificate + kCertificateNickOffset);
        // The bound matters when the nick fills all 30 bytes and no terminating zero follows
        // within them.
        p.nick.assign(nick, strnlen(nick, kCertificateNickLength));
        if (g_nickKey.load() >= 0) {
            OnlineService::CompetitionValue v;
            v.key = uint32_t(g_nickKey.load());
            v.type = OnlineService::CompetitionValue::kText;
            v.text = p.nick;
            p.values.push_back(std::move(v));
        }
        report.players.push_back(std::move(p));
    }
    const int32_t value = m_oRequest.GetValue();
    // Only 1 and 2 are passed on; any other request value is sent as 0.
    report.gameStatus = value == 2 ? 2 : value == 1 ? 1 : 0;
    const int32_t taskId = GetTaskId();
    // The answer comes at a later service step, when this task may be gone, so the callback
    // captures the id and looks the task up again; if it is not found, the answer is dropped. A
    // nonzero return means the callback will never run, so false here makes Update report the
    // failure itself.
    return owner->SubmitCompetitionReport(report, [owner, taskId](int32_t result) {
               SharedHandle<GameSpy::IGS_Task> task;
               if (!owner->FindTask(taskId, task)) return;
               if (auto* helper = dynamic_cast<GS_WriteStatsHelper*>(task.Get())) helper->OnReportSubmitted(result);
           }) == 0;
}

} // namespace NET
