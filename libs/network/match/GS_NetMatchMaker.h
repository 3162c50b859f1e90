// The match maker bound to the online service: the session object reporting the match,
// the kit's datagrams on the game socket, the service's ids, and the statistics outcome.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "libs/genericlib/Functor.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/service/IGS_Task.h"

namespace NET {

class UGNetAddress;

class IArbitrationService;
class GS_WriteStatsHelper;
class StatsWriteRequest;

class CGS_NetMatchMaker : public NetMatchMakerBase {
public:
    class ArbitrationTask;

    CGS_NetMatchMaker();
    ~CGS_NetMatchMaker() override;

    void Update(float dt) override;
    int32_t StartHosting() override;
    void ClearMatch() override;
    // Arbitration runs for a full login (or a match without the service owner) once a
    // competition service is given; without one races start unarbitrated.
    bool UsesArbitration() override;
    void StartArbitration() override;
    void UpdateOperations(float dt) override;
    void HandleMessage(uint64_t senderId, const uint8_t* message, uint32_t length) override;
    void CreateExtraOperations() override;
    void DeleteExtraOperations() override;
    // Not owned; set before Initialise.
    // The service the races' arbitration asks; given after the match maker is initialised,
    // its arbitration is made again over it (not while a race is being arbitrated).
    void SetArbitrationService(IArbitrationService* service);
    ArbitrationTask* GetArbitrationTask() { return m_pArbitration.get(); }
    bool MayStartWithoutArbitration() override;
    void ApplyLocalProfile() override;

    bool OnRawPacket(const UGNetAddress* sender, const uint8_t* bytes, uint32_t length);
    // The statistics write's outcome: -2 nothing to tell, -1 failed, 0 accepted. The
    // writer sets it on the service thread; the frame step tells the listener.
    int32_t GetStatsWritten() const { return m_iStatsWritten.load(); }
    void SetStatsWritten(int32_t result) { m_iStatsWritten = result; }
    // Writes the race's statistics with the arbitrated players' records; the listener
    // hears the outcome (OnStatsWritten) at a frame step after the service answered.
    void WriteSessionStats(const StatsWriteRequest& request);
    void FlushStatsWritten();
    SessionReference GetSessionReference() const;

private:
    ZUN::GRetFunctorC<CGS_NetMatchMaker, bool, const UGNetAddress*, const uint8_t*, uint32_t> m_oRawPacket{
        this, &CGS_NetMatchMaker::OnRawPacket};
    void OnArbitrationSessionIdMessage(uint64_t senderId, const uint8_t* message, uint32_t length);
    void OnArbitrationPlayerDataMessage(uint64_t senderId, const uint8_t* message, uint32_t length);

    std::unique_ptr<CGS_Session> m_pOwnedSession;
    std::unique_ptr<ArbitrationTask> m_pArbitration;
    IArbitrationService* m_pArbitrationService = nullptr;
    std::atomic<int32_t> m_iStatsWritten{-2};
    // The last statistics write, told when this match maker goes.
    SharedHandle<GameSpy::IGS_Task> m_oStatsTask;
    bool m_bObserving = false;
};

} // namespace NET
