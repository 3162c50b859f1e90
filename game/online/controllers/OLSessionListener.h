// How an online page hears its match's session while it is up: an observer of the session
// from the page's start, dropped when the session closes or the page ends. The notices the
// page names make it fill itself again; each refill is counted for the page and for the
// run's report.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "libs/genericlib/IObject.h"

namespace ONLINE {
class OnlineSessionBase;
}

class OLSessionListener : public IObject {
public:
    using Refill = std::function<void()>;

    // Hears `session` (null: nothing is heard). A notice among `events` calls `refill` and
    // counts one refill here and one in `tally` (the count over every page of a kind; null:
    // none kept).
    OLSessionListener(ONLINE::OnlineSessionBase* session, std::initializer_list<int32_t> events, int32_t* tally,
                      Refill refill);
    // Stops hearing the session.
    ~OLSessionListener() override;
    OLSessionListener(const OLSessionListener&) = delete;
    OLSessionListener& operator=(const OLSessionListener&) = delete;

    // The session heard; null once it closed or when there was none.
    ONLINE::OnlineSessionBase* GetSession() const { return m_pSession; }
    bool IsHearing() const { return m_bHearing; }
    int32_t GetRefillCount() const { return m_iRefills; }

    // The session's closing (3) ends the hearing; the events named refill; the rest and
    // other sources are let by.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

private:
    void StopHearing();

    ONLINE::OnlineSessionBase* m_pSession = nullptr;
    bool m_bHearing = false;
    std::vector<int32_t> m_events;
    int32_t* m_pTally = nullptr;
    Refill m_refill;
    int32_t m_iRefills = 0;
};
