// An online page's hearing of its match's session: only the notices it names refill it, each
// counted for the page and for its kind; the session's closing and the page's end both stop
// the hearing, so a page gone is never told of a notice again.
#include "game/online/controllers/OLSessionListener.h"

#include <gtest/gtest.h>

#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace ol_session_listener_test {

using S = ONLINE::OnlineSessionBase;

struct Match {
    ONLINE::OnlineManagerBase manager;
    ONLINE::OnlineSessionBase session{&manager};
};

TEST(OLSessionListener, OnlyTheNoticesNamedFromTheSessionHeardRefillThePage)
{
    struct Case {
        int32_t event;
        bool refills;
    } cases[] = {
        {S::kEventPlayerJoined, true}, {S::kEventMatchDataChanged, true}, {S::kEventPlayerLeft, false},
        {S::kEventPlayerChanged, false}, {S::kEventChatLine, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Match match;
        int32_t tally = 5;
        int32_t called = 0;
        OLSessionListener listener(&match.session, {S::kEventPlayerJoined, S::kEventMatchDataChanged}, &tally,
                                   [&] { ++called; });
        ASSERT_TRUE(listener.IsHearing());
        match.session.Notify(c.event, 0);
        EXPECT_EQ(called, c.refills ? 1 : 0);
        EXPECT_EQ(listener.GetRefillCount(), called);
        EXPECT_EQ(tally, 5 + called) << "the kind's count goes on from where it was";
        // The same notice from another object is not the session's.
        IObject other;
        listener.OnNotify(&other, c.event, 0);
        EXPECT_EQ(called, c.refills ? 1 : 0);
    }
}

TEST(OLSessionListener, TheSessionsClosingAndThePagesEndBothStopTheHearing)
{
    Match match;
    const size_t before = match.session.GetObserverCount();
    int32_t called = 0;
    {
        OLSessionListener listener(&match.session, {S::kEventPlayerLeft}, nullptr, [&] { ++called; });
        EXPECT_EQ(match.session.GetObserverCount(), before + 1);
        EXPECT_EQ(listener.GetSession(), &match.session);
    }
    EXPECT_EQ(match.session.GetObserverCount(), before) << "a page that ended is no longer an observer";
    match.session.Notify(S::kEventPlayerLeft, 0);
    EXPECT_EQ(called, 0);

    OLSessionListener listener(&match.session, {S::kEventPlayerLeft}, nullptr, [&] { ++called; });
    match.session.Close();
    EXPECT_FALSE(listener.IsHearing());
    EXPECT_EQ(listener.GetSession(), nullptr) << "the page reads from no session once it closed";
    EXPECT_EQ(match.session.GetObserverCount(), before);
    match.session.Notify(S::kEventPlayerLeft, 0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(listener.GetRefillCount(), 0);

    // Without a session nothing is heard, and the page's end has nothing to drop.
    OLSessionListener alone(nullptr, {S::kEventPlayerLeft}, nullptr, [&] { ++called; });
    EXPECT_FALSE(alone.IsHearing());
    EXPECT_EQ(alone.GetSession(), nullptr);
}

} // namespace ol_session_listener_test
