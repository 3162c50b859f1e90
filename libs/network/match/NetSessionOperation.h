// One long-running action of the match maker (create, search, join, start, end, leave, the
// clock, arbitration): a small state machine started by the match maker and ticked from its
// frame step while the match maker is in the state the action belongs to.
#pragma once
#include <cstdint>
#include <string>

namespace NET {

class NetMatchMakerBase;

class NetSessionOperation {
public:
    enum Step : int32_t { kNeverStarted = 252, kIdle = 254, kFailing = 255 };

    explicit NetSessionOperation(NetMatchMakerBase* matchMaker, const char* name = "UnnamedTask")
        : m_pMatchMaker(matchMaker), m_sName(name)
    {
    }
    virtual ~NetSessionOperation() = default;
    NetSessionOperation(const NetSessionOperation&) = delete;
    NetSessionOperation& operator=(const NetSessionOperation&) = delete;

    virtual void OnStart() {}
    virtual void OnStop() {}
    virtual void OnAbort() {}
    virtual void UpdateStep(float dt) = 0;
    // Reports the stored failure once, then stops.
    virtual void OnFailed();

    void Start();
    void Stop();
    void Abort();
    // The failure is reported by the next tick.
    void Fail(int32_t code, int32_t subcode);
    void FailNow(int32_t code, int32_t subcode);
    void Tick(float dt);

    bool IsRunning() const { return m_bRunning; }
    int32_t GetStep() const { return m_iStep; }
    void SetStep(int32_t step) { m_iStep = step; }
    int32_t GetResultCode() const { return m_iResultCode; }
    int32_t GetResultSubcode() const { return m_iResultSubcode; }
    const std::string& GetName() const { return m_sName; }

protected:
    NetMatchMakerBase* m_pMatchMaker;
    int32_t m_iResultCode = 0;
    int32_t m_iResultSubcode = 0;
    std::string m_sName;
    int32_t m_iStep = kNeverStarted;
    bool m_bRunning = false;
};

} // namespace NET
