// The statistics reader over the online service: a read request becomes the kit's record
// search (and, for a new table or filter, a record count), and the rows come back to the
// requester on the main thread. Read, Update and ClearCountCache run on the main thread;
// UpdateTask and the kit's replies on "GSThread". Everything both touch is guarded by the
// task's (recursive) lock.
#pragma once
#include "libs/genericlib/RangeTimer.h"
#include <cstdint>
#include <memory>
#include <string>

#include "libs/network/service/IGS_Task.h"
#include "libs/network/statistics/NetStatsManagerBase.h"
#include "libs/network/statistics/StatsCountCache.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

class AtlasRuleset;
class AtlasTable;

// What the reader needs of the online service owner.
class IStatsService {
public:
    virtual ~IStatsService() = default;
    virtual bool IsLoggedIn() const = 0;
    // Null while the kit has no record storage.
    virtual OnlineKit::RecordStorage* GetRecordStorage() = 0;
};

class CGS_Stats : public CNetStatsManagerBase, public GameSpy::IGS_Task {
public:
    // Seconds of frame time a read may take.
    static constexpr float kTimeOut = 50.0f;
    // The service takes at most this many field names, and this many owner ids.
    static constexpr uint32_t kMaxFieldNames = 32;
    static constexpr uint32_t kMaxOwnerIds = 101;
    static constexpr size_t kMaxFilterLength = 3071;

    explicit CGS_Stats(IStatsService* service) : m_pService(service) {}
    ~CGS_Stats() override;

    // The process-wide table description every statistics reader and writer uses.
    static void SetRuleset(const AtlasRuleset* ruleset);
    static const AtlasRuleset* GetRuleset();

    bool Read(const StatsReadRequest& request, CStatsCallbackHandler* handler) override;
    void Update(float frameTime) override;
    void Initialise() override {}
    void Shutdown() override {}
    void ClearCountCache();

    // The task part, stepped on "GSThread".
    void Complete() override {}
    int32_t Update() override { return UpdateTask(); }
    int32_t UpdateTask();
    // The online session failed: the running read ends without rows at the next frame step
    // instead of waiting out its time-out, and a late reply to it is ignored.
    void OnServiceError() override;

    // The kit's replies to the running read (public for tests; the kit's handlers also
    // name the read they answer, and a reply to an earlier one is ignored).
    void OnSearchReply(int32_t result, const OnlineKit::RecordSearchOutput& output);
    void OnRecordCountReply(int32_t result, int32_t count);

    // For tests and diagnostics: what the running read asks of the kit.
    const OnlineKit::RecordSearchInput& GetSearchInput() const { return m_oSearchInput; }
    const OnlineKit::RecordCountInput& GetCountInput() const { return m_oCountInput; }
    const StatsCountCache& GetCountCache() const { return m_oCountCache; }

private:
    void OnSearchReply(uint32_t serial, int32_t result, const OnlineKit::RecordSearchOutput& output);
    void OnRecordCountReply(uint32_t serial, int32_t result, int32_t count);
    std::unique_ptr<StatsResultSet> BuildResultSet(const OnlineKit::RecordSearchOutput& output) const;
    static void ConvertField(const OnlineKit::RecordField& field, CStatField& value, const AtlasTable& table);
    bool RequestRecordCount();
    // The read ends without rows at the next frame step.
    void FailRead();

    IStatsService* m_pService;
    // The kit's handlers hold a weak reference: a reply after the reader went finds nothing.
    std::shared_ptr<CGS_Stats*> m_pAlive = std::make_shared<CGS_Stats*>(this);
    // Counts the reads, so that a late reply is told from the running read's.
    uint32_t m_uiReadSerial = 0;
    StatsReadRequest m_oQuery;
    OnlineKit::RecordSearchInput m_oSearchInput;
    OnlineKit::RecordCountInput m_oCountInput;
    uint32_t m_uiSearchRequest = 0;
    uint32_t m_uiCountRequest = 0;
    int32_t m_iTableId = 0;
    const AtlasTable* m_pTable = nullptr;
    std::unique_ptr<StatsResultSet> m_pResult;
    StatsCountCache m_oCountCache;
    // The running request's time-out, in seconds of update steps.
    RangeTimer m_oTimeout{0.0f, kTimeOut};
    bool m_bDone = false;
    bool m_bPending = false;
    // Rows the running read asked for and got, for the count's correction.
    int32_t m_iReturned = 0;
};

} // namespace NET
