// The co-driver's listeners: told in subscription order, moved or detached by their links.
#include <gtest/gtest.h>

#include <vector>

#include "game/overprints/CodriverComponent.h"
#include "game/overprints/CodriverNotification.h"

namespace {

// Logs the listener and the notification's kind as one number, so a single list checks both who
// heard what and in which order: listener 2 hearing kind 2 (pacenotes) logs 22.
struct Heard : CodriverListener {
    Heard(std::vector<int>* log, int who) : log(log), who(who) {}
    void OnCodriverNotification(const CodriverNotification& notification) override
    {
        log->push_back(who * 10 + notification.GetKind());
    }
    std::vector<int>* log;
    int who;
};

TEST(CodriverComponent, ListenersHearEveryNotificationInSubscriptionOrder)
{
    std::vector<int> log;
    Heard first(&log, 1), second(&log, 2);
    SubscriberHelper<CodriverListener> firstLink(&first), secondLink(&second);
    CodriverComponent codriver, other;
    // The second listener subscribes first, so the expected 22 before 12 can come only from the
    // order of subscription, not from that of construction.
    codriver.Subscribe(secondLink);
    codriver.Subscribe(firstLink);
    EXPECT_GE(codriver.GetPublisher().Capacity(), 8u);
    codriver.Publish(CodriverNotification(CodriverNotification::kPacenotes));
    codriver.Publish(CodriverNotification(CodriverNotification::kDamages));
    EXPECT_EQ(log, (std::vector<int>{22, 12, 21, 11}));
    log.clear();
    other.Subscribe(secondLink); // moved, not shared
    codriver.Publish(CodriverNotification(CodriverNotification::kRace));
    EXPECT_EQ(log, (std::vector<int>{14}));
    // With this link gone the first component has no listener left: its race notification logs
    // nothing, and only the other's split time arrives, as 23.
    firstLink.Detach();
    log.clear();
    codriver.Publish(CodriverNotification(CodriverNotification::kRace));
    other.Publish(CodriverNotification(CodriverNotification::kSplitTime));
    EXPECT_EQ(log, (std::vector<int>{23}));
}

} // namespace
