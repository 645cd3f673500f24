/*
 * Reachability answers are driven here by setting overrides and by the simulateNetwork hook, then
 * read back as flags, as a status and as a radio technology. Objects are queried again after the
 * settings change, so an answer has to follow the current settings and not the moment the object
 * was made. When the hook and the settings disagree, the hook decides. Change posts arrive through
 * the event loop, so the notifier test has to turn the loop before it can count them.
 */
#include "ns/Reachability.h"

#include <gtest/gtest.h>

#include "ns/Clock.h"
#include "ns/NotificationCenter.h"
#include "ns/RadioAccess.h"
#include "ns/Settings.h"

namespace reachability_test {

// The local flags carry no WWAN bit, so a comparison for equality also proves that a cellular
// radio setting does not leak into a loopback answer.
constexpr sc::ReachabilityFlags kLocal =
    sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsIsLocalAddress | sc::kReachabilityFlagsIsDirect;

TEST(Reachability, RadioKindDecidesStatusFlagsAndTechnology) {
    // The API host of the shipped settings is on loopback, so the internet
    // counts as reachable whatever interfaces this machine has.
    struct Case {
        // Either a short kind or a full technology name. A full name comes back unchanged, while a
        // short one is given a fixed technology: "3g" reads back as WCDMA and "2g" as Edge.
        const char* radio;
        sc::ReachabilityFlags flags;
        sc::NetworkStatus status;
        ct::RadioKind kind;
        // Empty for "wifi" and "none", which have no cellular technology to report.
        std::optional<std::string> technology;
    } cases[] = {
        {"wifi", sc::kReachabilityFlagsReachable, sc::NetworkStatus::ReachableViaWiFi, ct::RadioKind::WiFi, {}},
        {"lte", sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsIsWWAN, sc::NetworkStatus::ReachableViaWWAN,
         ct::RadioKind::LTE, ct::CTRadioAccessTechnologyLTE},
        {"3g", sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsIsWWAN, sc::NetworkStatus::ReachableViaWWAN,
         ct::RadioKind::ThreeG, ct::CTRadioAccessTechnologyWCDMA},
        {"2g", sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsIsWWAN, sc::NetworkStatus::ReachableViaWWAN,
         ct::RadioKind::TwoG, ct::CTRadioAccessTechnologyEdge},
        {"CTRadioAccessTechnologyHSDPA", sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsIsWWAN,
         sc::NetworkStatus::ReachableViaWWAN, ct::RadioKind::ThreeG, ct::CTRadioAccessTechnologyHSDPA},
        {"CTRadioAccessTechnologyGPRS", sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsIsWWAN,
         sc::NetworkStatus::ReachableViaWWAN, ct::RadioKind::TwoG, ct::CTRadioAccessTechnologyGPRS},
        {"none", 0, sc::NetworkStatus::NotReachable, ct::RadioKind::None, {}},
    };
    // Both objects are made once, before the loop, so each row also checks that an existing object
    // follows a changed radio setting.
    auto internet = sc::Reachability::reachabilityForInternetConnection();
    auto zero = sc::Reachability::reachabilityWithAddress("0.0.0.0");
    ASSERT_TRUE(zero);
    for (const auto& c : cases) {
        ns::Settings::shared()->setOverride("network.radio", c.radio);
        // Starts nonzero so that the "none" row, which expects 0, passes only if getFlags really
        // writes its result.
        sc::ReachabilityFlags flags = 99;
        EXPECT_TRUE(internet->getFlags(&flags));
        EXPECT_EQ(flags, c.flags) << c.radio;
        EXPECT_EQ(zero->flags(), c.flags) << c.radio;
        EXPECT_EQ(internet->currentReachabilityStatus(), c.status) << c.radio;
        EXPECT_EQ(ct::currentRadioKind(), c.kind) << c.radio;
        EXPECT_EQ(ct::TelephonyNetworkInfo().currentRadioAccessTechnology(), c.technology) << c.radio;
    }
}

TEST(Reachability, LoopbackAlwaysReachableUnlessTheNetworkIsForcedOff) {
    // Moving the API host off loopback and the radio to cellular means that local flags can come
    // only from the host being asked about.
    ns::Settings::shared()->setOverride("network.apiHost", "api.example.invalid");
    ns::Settings::shared()->setOverride("network.radio", "lte");
    // Besides the usual spellings this covers another address of the 127 block, a bracketed IPv6
    // literal, and a name in capitals with a trailing dot.
    for (const char* host : {"localhost", "127.0.0.1", "127.8.9.10", "::1", "[::1]", "LOCALHOST."}) {
        auto r = sc::Reachability::reachabilityWithHostName(host);
        EXPECT_EQ(r->flags(), kLocal) << host;  // and never via WWAN
        EXPECT_EQ(r->currentReachabilityStatus(), sc::NetworkStatus::ReachableViaWiFi) << host;
    }
    EXPECT_EQ(sc::Reachability::reachabilityWithAddress("::1")->flags(), kLocal);
    // Only numeric addresses are taken: a host name, or an octet above 255 such as 300, gives no
    // object at all.
    EXPECT_FALSE(sc::Reachability::reachabilityWithAddress("example.com"));
    EXPECT_FALSE(sc::Reachability::reachabilityWithAddress("300.1.2.3"));

    // Forced off by the setting, and by the hook (which wins over it).
    ns::Settings::shared()->setOverride("network.forceNoNetwork", true);
    EXPECT_TRUE(sc::Reachability::isNetworkForcedOff());
    EXPECT_EQ(sc::Reachability::reachabilityWithHostName("localhost")->flags(), 0u);
    EXPECT_EQ(sc::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus(),
              sc::NetworkStatus::NotReachable);
    // The setting still says forced off here, so a false answer shows that the hook is looked at
    // first.
    sc::Reachability::simulateNetwork(false);
    EXPECT_FALSE(sc::Reachability::isNetworkForcedOff());
    EXPECT_EQ(sc::Reachability::reachabilityWithHostName("localhost")->flags(), kLocal);
    // An empty value removes the override, which leaves the hook as the only thing that can force
    // the network off below.
    ns::Settings::shared()->setOverride("network.forceNoNetwork", ns::Value());
    sc::Reachability::simulateNetwork(true);
    EXPECT_EQ(sc::Reachability::reachabilityWithAddress("127.0.0.1")->flags(), 0u);
}

TEST(Reachability, NotifierPostsOnlyRealChanges) {
    auto r = sc::Reachability::reachabilityForInternetConnection();
    std::vector<sc::NetworkStatus> seen;
    // The handler asks the notification's own object for its status, so it records the state at
    // delivery time.
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        sc::kReachabilityChangedNotification, r, [&](const ns::Notification& n) {
            seen.push_back(std::static_pointer_cast<sc::Reachability>(n.object)->currentReachabilityStatus());
        });
    ASSERT_TRUE(r->startNotifier());

    sc::Reachability::simulateNetwork(true);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return seen.size() == 1; }, 5));
    EXPECT_EQ(seen.back(), sc::NetworkStatus::NotReachable);

    // Passing nullopt lifts the forced state set above; otherwise the status would stay
    // NotReachable whatever the radio is.
    sc::Reachability::simulateNetwork(std::nullopt, "lte");
    ASSERT_TRUE(ns::Clock::runUntil([&] { return seen.size() == 2; }, 5));
    EXPECT_EQ(seen.back(), sc::NetworkStatus::ReachableViaWWAN);

    // Another LTE name: the same flags, no post.
    sc::Reachability::simulateNetwork(std::nullopt, ct::CTRadioAccessTechnologyLTE);
    // The condition is never true, so the loop turns for the whole 0.1 s and an unwanted post
    // would have time to arrive.
    ns::Clock::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(seen.size(), 2u);

    // The observer stays registered until the end, so the silence after this change comes from the
    // stopped notifier and not from a missing listener.
    r->stopNotifier();
    sc::Reachability::simulateNetwork(true);
    ns::Clock::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(seen.size(), 2u);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace reachability_test
