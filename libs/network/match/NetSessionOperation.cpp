// The operation base: start, stop, abort, failure and the tick by step.
#include "libs/network/match/NetSessionOperation.h"

#include "libs/network/match/NetMatchMakerBase.h"

namespace NET {

// Stop leaves m_iStep alone, so an override or OnStop decides whether later ticks see kIdle.
void NetSessionOperation::OnFailed()
{
    m_pMatchMaker->ReportFailure(m_iResultCode, m_iResultSubcode);
    Stop();
}

void NetSessionOperation::Start()
{
    m_bRunning = true;
    // Cleared before OnStart, so a Fail made inside OnStart keeps its codes. m_iStep is not
    // touched here: the first step has to come from OnStart or SetStep.
    m_iResultCode = 0;
    m_iResultSubcode = 0;
    OnStart();
}

void NetSessionOperation::Stop()
{
    m_bRunning = false;
    OnStop();
}

void NetSessionOperation::Abort()
{
    // An abort runs both hooks, OnAbort first while IsRunning still holds.
    OnAbort();
    Stop();
}

void NetSessionOperation::Fail(int32_t code, int32_t subcode)
{
    m_iResultCode = code;
    m_iResultSubcode = subcode;
    m_iStep = kFailing;
}

void NetSessionOperation::FailNow(int32_t code, int32_t subcode)
{
    m_iResultCode = code;
    m_iResultSubcode = subcode;
    m_pMatchMaker->ReportFailure(code, subcode);
}

void NetSessionOperation::Tick(float dt)
{
    if (m_iStep == kIdle) return;
    if (m_iStep == kFailing) {
        OnFailed();
        return;
    }
    UpdateStep(dt);
}

} // namespace NET
