// The statistics reader: request to record search, replies to rows, the count cache and the
// read time-out.
#include "libs/network/service/GS_Stats.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>

#include "libs/network/statistics/AtlasRuleset.h"

namespace NET {

namespace {

// Only the pointer is atomic and nothing here owns the ruleset, so it must stay alive while a
// reader may still use the table it looked up in it.
std::atomic<const AtlasRuleset*> s_pRuleset{nullptr};

// A player table's rows carry three more fields after the requested columns.
constexpr uint32_t kPlayerExtraFields = 3;

} // namespace

CGS_Stats::~CGS_Stats()
{
    // Taking the lock first lets a step or reply that holds it on the service thread finish before
    // the reader goes.
    GameSpy::GS_TaskLock lock(*this);
    // A reply the kit still holds finds no reader.
    m_pAlive.reset();
}

void CGS_Stats::SetRuleset(const AtlasRuleset* ruleset) { s_pRuleset.store(ruleset); }
const AtlasRuleset* CGS_Stats::GetRuleset() { return s_pRuleset.load(); }

// Only marks the read as done; the handler is called later by Update, which takes a missing
// m_pResult for a failure. Callers therefore drop earlier rows first.
void CGS_Stats::FailRead()
{
    GameSpy::GS_TaskLock lock(*this);
    m_bDone = true;
    m_bPending = false;
    m_oTimeout.Start(0.0f, RangeTimer::kUp);
}

// False means another read is running and this handler was not taken. A request that fails one of
// the checks still returns true, and its handler hears of the failure from the next Update.
bool CGS_Stats::Read(const StatsReadRequest& request, CStatsCallbackHandler* handler)
{
    GameSpy::GS_TaskLock lock(*this);
    if (IsBusy()) return false;
    // Comes before the checks because a refused request also ends through Update, which does
    // nothing while the reader is not busy.
    BeginRequest(handler);
    ++m_uiReadSerial;
    m_pResult.reset();
    m_iReturned = 0;
    if (!m_pService || !m_pService->IsLoggedIn()) {
        FailRead();
        return true;
    }
    m_oQuery = request;
    m_iTableId = request.GetTableName(0);
    const AtlasRuleset* ruleset = GetRuleset();
    m_pTable = ruleset ? ruleset->FindTableById(m_iTableId) : nullptr;
    // A request naming no table the description knows fails as a read and never reaches
    // the kit.
    if (!m_pTable) {
        FailRead();
        return true;
    }
    const int32_t columnCount = request.GetColumnCount(0);
    const StatsReadRequest::Column* columns = request.GetColumns(0);
    const bool playerTable = m_pTable->IsPlayerTable();
    // The three extra fields count towards the limit of 32: a player table takes 29 columns, and a
    // 30th makes 33 and fails.
    const uint32_t fieldCount = uint32_t(columnCount) + (playerTable ? kPlayerExtraFields : 0);
    // Kind 0 reads a page from a given row, kind 1 the rows around the first player id, kind 2 the
    // rows of the listed ids. Kind 1 thus needs an id, and a range needs a column because its
    // filter is built on column 0.
    const int32_t kind = request.GetQueryKind();
    // Requests past what the service takes fail instead of being cut.
    if (fieldCount > kMaxFieldNames || (kind == 2 && request.GetPlayerIds().size() > kMaxOwnerIds) ||
        (kind == 1 && request.GetPlayerIds().empty()) || (request.IsRangeSet() && columnCount == 0)) {
        FailRead();
        return true;
    }

    OnlineKit::RecordSearchInput& in = m_oSearchInput;
    in = OnlineKit::RecordSearchInput();
    in.m_sTableName = m_pTable->GetName();
    for (int32_t i = 0; i < columnCount; ++i) in.m_aFieldNames.push_back(m_pTable->GetStatName(columns[i].m_iColumnId));
    // BuildResultSet knows these three by their position from the end, so they must stay last and
    // in this order.
    if (playerTable) {
        in.m_aFieldNames.push_back("row");
        in.m_aFieldNames.push_back("ownerid");
        in.m_aFieldNames.push_back("STAT_NICK");
    }
    in.m_iOffset = request.GetFirstRow();
    in.m_iMaxRecords = request.GetRowCount();
    switch (kind) {
    case 0: in.m_bCache = in.m_iOffset == 0; break;
    case 1: {
        // The player's own row is taken off and the rest halved, rounding down: 11 rows give 5, 10
        // rows give 4.
        in.m_uiSurroundingCount = uint32_t(request.GetRowCount() - 1) / 2;
        char target[64];
        std::snprintf(target, sizeof target, "ownerid = %llu", static_cast<unsigned long long>(request.GetPlayerIds()[0]));
        in.m_sTargetFilter = target;
        break;
    }
    case 2:
        // A list of ids has no page of its own, so the request's first row and row count are
        // replaced: start at 0, one record per id.
        in.m_iOffset = 0;
        in.m_iMaxRecords = int32_t(request.GetPlayerIds().size());
        for (uint64_t id : request.GetPlayerIds()) in.m_aOwnerIds.push_back(uint32_t(id));
        break;
    default: break;
    }
    if (request.IsRangeSet()) {
        // Joins two 32-bit halves, the first as the low one: first 5 and second 1 give 4294967301.
        // The casts through uint32_t keep a negative first half from filling the high half with
        // ones.
        const int64_t excluded =
            int64_t(uint64_t(uint32_t(request.GetRangeFirst())) | (uint64_t(uint32_t(request.GetRangeSecond())) << 32));
        char filter[kMaxFilterLength + 1];
        std::snprintf(filter, sizeof filter, "NOT %s = %" PRId64, m_pTable->GetStatName(columns[0].m_iColumnId),
                      excluded);
        // The same text later filters the record count and, with the table id, is the key of the
        // count cache.
        in.m_sFilter = filter;
    }
    in.m_sSort = std::string(m_pTable->GetStatName(request.GetSortColumnId())) +
                 (request.GetSortOrder() != 0 ? " desc" : " asc");
    // Hands the request to UpdateTask on the service thread. The time-out starts here too, so
    // waiting for that step counts towards it.
    m_bPending = true;
    m_bDone = false;
    m_oTimeout.Start(0.0f, RangeTimer::kUp);
    return true;
}

// Sends the waiting request once. The result is 2 on every path; PollHelpers records a session
// error only for 4, so a search that cannot be sent fails this read and not the session.
int32_t CGS_Stats::UpdateTask()
{
    GameSpy::GS_TaskLock lock(*this);
    if (!IsBusy() || !m_bPending) return 2;
    m_bPending = false;
    OnlineKit::RecordStorage* storage = m_pService ? m_pService->GetRecordStorage() : nullptr;
    if (storage) {
        std::weak_ptr<CGS_Stats*> alive = m_pAlive;
        const uint32_t serial = m_uiReadSerial;
        m_uiSearchRequest =
            storage->SearchForRecords(m_oSearchInput, [alive, serial](int32_t result, const OnlineKit::RecordSearchOutput& out) {
                if (std::shared_ptr<CGS_Stats*> self = alive.lock()) (*self)->OnSearchReply(serial, result, out);
            });
    }
    // Request number 0 means nothing was sent and no reply will come, so the read ends now instead
    // of waiting out its time-out.
    if (!storage || m_uiSearchRequest == 0) m_bDone = true;
    return 2;
}

void CGS_Stats::OnServiceError()
{
    GameSpy::GS_TaskLock lock(*this);
    // A read that is already done keeps its outcome, which the next frame step hands out.
    if (!IsBusy() || m_bDone) return;
    m_pResult.reset();
    FailRead();
}

void CGS_Stats::OnSearchReply(int32_t result, const OnlineKit::RecordSearchOutput& output)
{
    OnSearchReply(m_uiReadSerial, result, output);
}

void CGS_Stats::OnSearchReply(uint32_t serial, int32_t result, const OnlineKit::RecordSearchOutput& output)
{
    GameSpy::GS_TaskLock lock(*this);
    // Nothing for a reply to a read that has ended (timed out) or been replaced.
    if (!IsBusy() || serial != m_uiReadSerial || m_bDone || !m_pTable) return;
    m_uiSearchRequest = 0;
    // Read has already dropped the old rows, so ending here leaves no result and Update reports a
    // failure.
    if (result != 0) {
        m_bDone = true;
        return;
    }
    m_pResult = BuildResultSet(output);
    m_iReturned = int32_t(m_pResult->GetRowCount());
    const std::string& filter = m_oSearchInput.m_sFilter;
    // Rows picked by player id need no total, so the count request is skipped.
    if (m_oQuery.GetQueryKind() == 2) {
        m_pResult->SetTotalCount(0);
        m_bDone = true;
    } else if (m_oCountCache.Matches(m_iTableId, filter)) {
        // A page shorter than asked for shows where the rows end. With offset 100, 7 rows of 20
        // received and a cached count of 120, the cache is corrected to 107.
        const int32_t reached = m_oSearchInput.m_iOffset + m_iReturned;
        if (m_oQuery.GetQueryKind() == 0 && m_iReturned < m_oQuery.GetRowCount() && reached < m_oCountCache.m_iCount)
            m_oCountCache.m_iCount = reached;
        m_pResult->SetTotalCount(m_oCountCache.m_iCount);
        m_bDone = true;
    } else {
        // The key is stored now, the count and m_bValid when the count reply arrives. The read is
        // not done yet: its rows wait in m_pResult until then.
        m_oCountCache.Clear();
        m_oCountCache.m_iTableId = m_iTableId;
        m_oCountCache.m_sFilter = filter;
        // Rows are not handed out without a total: if the count cannot be asked for, the whole
        // read fails.
        if (!RequestRecordCount()) {
            m_pResult.reset();
            m_bDone = true;
        }
    }
}

// Called with the task lock held and m_pTable set. False means no request went out, so no reply
// will end the read.
bool CGS_Stats::RequestRecordCount()
{
    OnlineKit::RecordStorage* storage = m_pService ? m_pService->GetRecordStorage() : nullptr;
    if (!storage) return false;
    m_oCountInput = OnlineKit::RecordCountInput();
    m_oCountInput.m_sTableName = m_pTable->GetName();
    m_oCountInput.m_sFilter = m_oSearchInput.m_sFilter;
    std::weak_ptr<CGS_Stats*> alive = m_pAlive;
    const uint32_t serial = m_uiReadSerial;
    m_uiCountRequest = storage->GetRecordCount(m_oCountInput, [alive, serial](int32_t result, int32_t count) {
        if (std::shared_ptr<CGS_Stats*> self = alive.lock()) (*self)->OnRecordCountReply(serial, result, count);
    });
    return m_uiCountRequest != 0;
}

void CGS_Stats::OnRecordCountReply(int32_t result, int32_t count) { OnRecordCountReply(m_uiReadSerial, result, count); }

void CGS_Stats::OnRecordCountReply(uint32_t serial, int32_t result, int32_t count)
{
    GameSpy::GS_TaskLock lock(*this);
    if (!IsBusy() || serial != m_uiReadSerial || m_bDone || !m_pResult) return;
    m_uiCountRequest = 0;
    if (result != 0) {
        m_pResult.reset();
    } else {
        // The same correction as for a cached count: offset 40, 3 rows of 10 and a count of 50
        // give 43. Only a plain page has an offset this holds for.
        if (m_oQuery.GetQueryKind() == 0 && m_iReturned < m_oQuery.GetRowCount())
            count = std::min(count, m_oSearchInput.m_iOffset + m_iReturned);
        m_pResult->SetTotalCount(count);
        m_oCountCache.m_iCount = count;
        m_oCountCache.m_bValid = true;
    }
    m_bDone = true;
}

// The id comes from the field name in the reply, not from the requested column. A type outside
// these three sets the id and no value.
void CGS_Stats::ConvertField(const OnlineKit::RecordField& field, CStatField& value, const AtlasTable& table)
{
    value.SetFieldId(table.GetStatId(field.m_sName.c_str()));
    switch (field.m_iType) {
    case OnlineKit::kRecordInt: value.SetInt32(field.m_iInt); break;
    case OnlineKit::kRecordFloat: value.SetFloat(field.m_fFloat); break;
    case OnlineKit::kRecordInt64: value.SetInt64(uint64_t(field.m_iInt64)); break;
    default: break;
    }
}

// Reads the stored request and search input, so it must run under the task lock while both still
// belong to the read being answered.
std::unique_ptr<StatsResultSet> CGS_Stats::BuildResultSet(const OnlineKit::RecordSearchOutput& output) const
{
    auto set = std::make_unique<StatsResultSet>();
    const int32_t columnCount = m_oQuery.GetColumnCount(0);
    const StatsReadRequest::Column* columns = m_oQuery.GetColumns(0);
    if (!output.m_aRecords.empty()) {
        for (int32_t i = 0; i < columnCount; ++i)
            set->AddColumn(StatsResultColumn(i, columns[i].m_iColumnId, columns[i].m_sName, 0));
    }
    set->SetTableId(m_iTableId);
    set->Reserve(uint32_t(output.m_aRecords.size()));
    const bool playerTable = m_pTable->IsPlayerTable();
    const size_t fieldCount = m_oSearchInput.m_aFieldNames.size();
    for (const OnlineKit::Record& record : output.m_aRecords) {
        StatsResultRow& row = set->AddRow();
        row.m_aValues.resize(size_t(columnCount));
        // Rows of other tables have no owner and carry the table id in its place.
        if (!playerTable) row.m_uiPlayerId = uint64_t(int64_t(m_iTableId));
        // A record with fewer fields than asked for leaves the rest empty; more are ignored.
        const size_t count = std::min(fieldCount, record.size());
        // Fields are told apart by position: with 4 columns on a player table there are 7, where 0
        // to 3 are values, 4 the rank, 5 the owner and 6 the name.
        for (size_t k = 0; k < count; ++k) {
            const OnlineKit::RecordField& field = record[k];
            if (playerTable && k == fieldCount - 1) {
                if (field.m_iType != OnlineKit::kRecordText) continue;
                row.m_sName.clear();
                for (char c : field.m_sText) {
                    // The name ends at a zero byte or after 32 characters, whichever comes first.
                    if (c == 0 || row.m_sName.size() == 32) break;
                    // The step through uint8_t keeps bytes above 127 from being sign-extended:
                    // 0xE9 becomes 0x00E9, not 0xFFE9.
                    row.m_sName.push_back(char16_t(uint8_t(c)));
                }
            } else if (playerTable && k == fieldCount - 2) {
                if (field.m_iType == OnlineKit::kRecordInt) row.m_uiPlayerId = uint64_t(int64_t(field.m_iInt));
            } else if (playerTable && k == fieldCount - 3) {
                if (field.m_iType == OnlineKit::kRecordInt) row.m_iRank = field.m_iInt;
            } else if (k < size_t(columnCount)) {
                ConvertField(field, row.m_aValues[k], *m_pTable);
            }
        }
    }
    return set;
}

// The one place that answers the handler, so it is called from the frame step and not from a kit
// reply.
void CGS_Stats::Update(float frameTime)
{
    GameSpy::GS_TaskLock lock(*this);
    if (!IsBusy()) return;
    if (m_oTimeout.IsRunning() && m_oTimeout.Advance(frameTime)) {
        m_oTimeout.Stop();
        m_pResult.reset();
        m_bDone = true;
    }
    if (!m_bDone) return;
    // The state is cleared before the handler is called; cleared afterwards, it would wipe out a
    // read the handler has just started.
    m_oTimeout.Stop();
    m_bDone = false;
    m_bPending = false;
    m_iTableId = 0;
    // The handler may start the next read from its call: the rows it gets are held here.
    std::unique_ptr<StatsResultSet> result = std::move(m_pResult);
    if (result)
        FinishRequest(0, result.get(), true);
    else
        FinishRequest(-1, nullptr, false);
}

void CGS_Stats::ClearCountCache()
{
    GameSpy::GS_TaskLock lock(*this);
    m_oCountCache.Clear();
}

} // namespace NET
