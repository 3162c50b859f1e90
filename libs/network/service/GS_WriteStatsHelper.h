// The statistics write at the end of a ranked race: a queued online task that turns the
// write request and the arbitrated players' records into the race's competition report,
// submits it, and tells the match maker whether the service accepted it (0) or not (-1).
#pragma once
#include <cstdint>
#include <map>

#include "libs/network/match/GS_Session.h"
#include "libs/network/service/IGS_Task.h"
#include "libs/network/statistics/StatsRequests.h"

namespace NET {

class CGS_NetMatchMaker;

class GS_WriteStatsHelper : public GameSpy::IGS_Task {
public:
    enum State : int32_t { kAccepted = 0, kSubmitting = 1, kFailed = 2 };

    // The tables a report draws its values from and the key its nicks go under; the online
    // layer sets them once from the statistics tables' description (-1: none yet, and a
    // report then carries no values).
    static void SetReportTables(int32_t gameTableId, int32_t playerTableId, int32_t nickKeyId);

    explicit GS_WriteStatsHelper(CGS_NetMatchMaker* owner) : m_pOwner(owner) {}

    // Copies the request and the players' records; the build happens on the service thread.
    // The flag is not used.
    void Submit(const StatsWriteRequest& request, bool reporting,
                const std::vector<CGS_Session::ArbitrationEntry>& players);
    // The match maker goes: the outcome is told to nobody.
    void Detach();

    void Complete() override {}
    int32_t Update() override;
    void OnServiceError() override;
    // A refused or unbuildable report fails the write alone: the match maker hears it, and
    // the player stays logged in to read the statistics. A lost connection ends the session
    // through the kit's presence error.
    bool FailureEndsSession() override { return false; }
    // The service's answer (0 accepted), on the service thread.
    void OnReportSubmitted(int32_t result);
    int32_t GetState();

private:
    bool BuildAndSubmitReport();
    void Tell(int32_t result);

    CGS_NetMatchMaker* m_pOwner;
    int32_t m_iState = kSubmitting;
    bool m_bActive = false;
    bool m_bBuildPending = false;
    StatsWriteRequest m_oRequest;
    std::map<uint64_t, CGS_Session::ArbitrationEntry> m_aPlayers;
};

} // namespace NET
