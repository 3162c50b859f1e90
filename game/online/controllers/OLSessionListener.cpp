#include "game/online/controllers/OLSessionListener.h"

#include <algorithm>
#include <utility>

#include "libs/onlinelib/OnlineSessionBase.h"

OLSessionListener::OLSessionListener(ONLINE::OnlineSessionBase* session, std::initializer_list<int32_t> events,
                                     int32_t* tally, Refill refill)
    : m_pSession(session), m_events(events), m_pTally(tally), m_refill(std::move(refill))
{
    m_bHearing = m_pSession && m_pSession->AddObserver(this);
}

OLSessionListener::~OLSessionListener() { StopHearing(); }

void OLSessionListener::StopHearing()
{
    if (m_bHearing) m_pSession->RemoveObserver(this);
    m_bHearing = false;
    m_pSession = nullptr;
}

void OLSessionListener::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!m_pSession || source != static_cast<IObject*>(m_pSession)) return;
    if (event == ONLINE::OnlineSessionBase::kEventSessionClosed) {
        StopHearing();
        return;
    }
    if (std::find(m_events.begin(), m_events.end(), event) == m_events.end()) return;
    ++m_iRefills;
    if (m_pTally) ++*m_pTally;
    if (m_refill) m_refill();
}
