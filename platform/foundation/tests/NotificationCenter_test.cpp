/*
 * Checks which observers a posted notification reaches, in what order, and how registrations end.
 * Observers append a string to a log local to the test, and the test compares the whole log after
 * each post, so a missing, extra or misplaced call shows up alike. The checks read the log
 * straight after posting, so they need delivery to finish before postNotificationName() returns.
 */
#include "ns/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notification_test {

using ns::Notification;
using ns::NotificationCenter;

class Listener : public ns::Object {
public:
    // Must be set before a notification arrives, because onChange() dereferences it unchecked.
    std::vector<std::string>* log = nullptr;
    void onChange(const Notification& n) { log->push_back("listener:" + n.name); }
};

TEST(NotificationCenter, DeliversInRegistrationOrderFilteredByNameAndSender) {
    auto center = NotificationCenter::defaultCenter();
    auto s1 = std::make_shared<ns::Object>();
    auto s2 = std::make_shared<ns::Object>();
    std::vector<std::string> log;
    // The label is copied into the returned lambda, since the parameter who is gone by the time a
    // post runs it; the log is shared by reference.
    auto note = [&](std::string who) {
        return [&log, who](const Notification& n) { log.push_back(who + ":" + n.name); };
    };
    center->addObserverForName("Changed", nullptr, note("any"));
    center->addObserverForName("Changed", s1, note("s1 only"));
    center->addObserverForName("", nullptr, note("every name"));
    center->addObserverForName("Other", nullptr, note("other"));

    center->postNotificationName("Changed", s1);
    EXPECT_EQ(log, (std::vector<std::string>{"any:Changed", "s1 only:Changed", "every name:Changed"}));
    log.clear();
    center->postNotificationName("Changed", s2);
    EXPECT_EQ(log, (std::vector<std::string>{"any:Changed", "every name:Changed"}));
    log.clear();
    // A post without a sender matches observers that name no sender, but not the one registered
    // for s1.
    center->postNotificationName("Changed");
    EXPECT_EQ(log, (std::vector<std::string>{"any:Changed", "every name:Changed"}));
}

TEST(NotificationCenter, CarriesSenderAndUserInfo) {
    auto center = NotificationCenter::defaultCenter();
    auto sender = std::make_shared<ns::Object>();
    Notification seen;
    center->addObserverForName("UserPhotoChangedNotification", nullptr, [&](const Notification& n) { seen = n; });
    center->postNotificationName("UserPhotoChangedNotification", sender, ns::Value::dictionary({{"size", 42}}));
    EXPECT_EQ(seen.object, sender);
    EXPECT_EQ(seen.userInfo["size"].intValue(), 42);
}

TEST(NotificationCenter, ChangesFromInsideACallbackAreSafe) {
    auto center = NotificationCenter::defaultCenter();
    std::vector<std::string> log;
    // Declared ahead of the lambda that captures them by reference; later is still unset when the
    // first observer is registered, but has its token before the post.
    NotificationCenter::ObserverToken self, later;
    self = center->addObserverForName("N", nullptr, [&](const Notification&) {
        log.push_back("self");
        center->removeObserver(self);
        center->removeObserver(later);
        center->addObserverForName("N", nullptr, [&](const Notification&) { log.push_back("added"); });
    });
    later = center->addObserverForName("N", nullptr, [&](const Notification&) { log.push_back("later"); });

    center->postNotificationName("N");
    EXPECT_EQ(log, std::vector<std::string>{"self"});  // removed ones are skipped, added ones wait
    // The log is not cleared, so "self" is from the first post and "added" is the second post's
    // single delivery.
    center->postNotificationName("N");
    EXPECT_EQ(log, (std::vector<std::string>{"self", "added"}));
}

TEST(NotificationCenter, TargetObserverIsHeldWeaklyAndRemovable) {
    auto center = NotificationCenter::defaultCenter();
    std::vector<std::string> log;
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<Listener>();
    a->log = b->log = &log;
    center->addObserver(a, &Listener::onChange, "Changed");
    center->addObserver(std::weak_ptr<ns::Object>(b), "Changed",
                        [&log](const Notification&) { log.push_back("b block"); });
    center->addObserver(b, &Listener::onChange, "Other");

    std::weak_ptr<Listener> weakA = a;
    // Drops the sole strong reference, so the post below must pass over this registration.
    a.reset();
    EXPECT_TRUE(weakA.expired());  // not kept alive by the centre
    center->postNotificationName("Changed");
    EXPECT_EQ(log, std::vector<std::string>{"b block"});

    // Removal by object and name ends the "Changed" block but leaves b's "Other" registration,
    // which the call without a name then removes.
    center->removeObserver(b.get(), "Changed");
    log.clear();
    center->postNotificationName("Changed");
    center->postNotificationName("Other");
    EXPECT_EQ(log, std::vector<std::string>{"listener:Other"});

    center->removeObserver(b.get());
    log.clear();
    center->postNotificationName("Other");
    EXPECT_TRUE(log.empty());
}

}  // namespace notification_test
