// The community builders: the parameters each sends, through the community
// service, to the sample back end.

#include <gtest/gtest.h>

#include <functional>

#include "app/testing/ServicesTest.h"
#include "ZelCore/Network/CommunityService.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"

namespace community_builders_test {

using service_testing::RecordingDelegate;
using services_testing::ServicesTest;
using H = ZelRequestHandler;
using D = ZelRequestHandler::Delegate;

// Remembers whether a community service carried the call.
class CommunityDelegate : public RecordingDelegate {
    ZEL_OBJECT(CommunityDelegate, RecordingDelegate)
public:
    // Runs only when a call ends well, so community stays false after a failure. The base class
    // must still be called, since the test reads its record through joined().
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        // The cast gives null for a service of another class, so the flag is true only for a
        // CommunityService.
        community = static_cast<bool>(std::dynamic_pointer_cast<CommunityService>(service));
        RecordingDelegate::serviceDidFinishLoad(service);
    }
    bool community = false;
};

}  // namespace community_builders_test

ZEL_DEFINE_CLASS(community_builders_test::CommunityDelegate)

namespace community_builders_test {

// Same members with equal values, whatever their order.
bool sameMembers(const ns::Value& a, const ns::Value& b) {
    // Equal counts plus each key of a found in b make the key sets equal, so one pass over a is
    // enough. Anything but a dictionary on either side fails before asDictionary() is reached.
    if (!a.isDictionary() || !b.isDictionary() || a.count() != b.count()) return false;
    for (const auto& [key, value] : a.asDictionary())
        if (!b.contains(key) || b[key] != value) return false;
    return true;
}

// Sends the rows of a table one at a time and compares the "rparams" that were posted with those
// the row expects. A new builder needs a row here to be covered.
TEST_F(ServicesTest, EachCommunityBuilderSendsItsParametersThroughTheCommunityService) {
    // A client identifier longer than one character must exist first; without it invoke would
    // queue the call and have a re-install sent ahead of it, which breaks the count of one posted
    // request.
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("10086002")));
    // Latitude comes first in Location. The two values differ, so a swap would show, and both are
    // exact in binary, so they can be compared for equality.
    const H::Location here{39.5, 116.25};
    const std::optional<std::string> none;
    using V = ns::Value;
    // send holds one builder call with only the delegate left open; api and rparams are what
    // should have been posted for it.
    struct Case {
        const char* api;
        std::function<void(const D&)> send;
        ns::Value rparams;
    };
    // Some rows share an API so that both sides of a choice are run: image key absent or given,
    // "view" left out or sent, order defaulted or given, index 0 as 1 and 4 as 5, checkArea with
    // type 1 and 2. Lambdas that use here or none capture them by reference, which holds because
    // both outlive the loop.
    const Case cases[] = {
        {"API_SNS_AREALIST", [](const D& d) { H::getAreaList(3, d, 0); }, V::dictionary({{"type", 3}})},
        {"API_SNS_ADDTOPIC", [&](const D& d) { H::addTopic(12, "好", here, none, d, 0); },
         V::dictionary(
             {{"areaid", 12}, {"content", "好"}, {"origin", "iphone"}, {"longitude", 116.25}, {"latitude", 39.5}})},
        {"API_SNS_ADDTOPIC", [&](const D& d) { H::addTopic("PEK", "好", here, std::string("k1"), "首都机场", d, 0); },
         V::dictionary({{"areaid", "PEK"},
                        {"content", "好"},
                        {"origin", "iphone"},
                        {"longitude", 116.25},
                        {"latitude", 39.5},
                        {"location", "首都机场"},
                        {"imgkey", "k1"}})},
        {"API_SNS_AREATOPICLIST", [](const D& d) { H::getAreaTopicList(12, 20, 501, d, 0); },
         V::dictionary({{"areaid", 12}, {"pagesize", 20}, {"from", 501}, {"order", "id desc"}})},
        {"API_SNS_AREATOPICLIST", [&](const D& d) { H::getAreaTopicList("PEK", 20, 0, none, d, 0); },
         V::dictionary({{"areaid", "PEK"}, {"pagesize", 20}, {"index", 1}, {"order", "id"}})},
        {"API_SNS_AREATOPICLIST", [](const D& d) { H::getAreaTopicList("PEK", 20, 4, std::string("hot"), d, 0); },
         V::dictionary({{"areaid", "PEK"}, {"pagesize", 20}, {"index", 5}, {"order", "hot"}})},
        {"API_SNS_TOPICDETAIL", [](const D& d) { H::getTopicDetail(77, false, d, 0); }, V::dictionary({{"id", 77}})},
        {"API_SNS_TOPICDETAIL", [](const D& d) { H::getTopicDetail(77, true, d, 0); },
         V::dictionary({{"id", 77}, {"view", 1}})},
        {"API_SNS_ADDREPLY", [&](const D& d) { H::addReply(77, 8, "赞", here, none, d, 0); },
         V::dictionary({{"tid", 77}, {"tuid", 8}, {"content", "赞"}, {"longitude", 116.25}, {"latitude", 39.5}})},
        {"API_SNS_REPLYREPLY", [&](const D& d) { H::replyReply(77, 8, 90, 9, "同意", here, std::string("k2"), d, 0); },
         V::dictionary({{"tid", 77},
                        {"tuid", 8},
                        {"rid", 90},
                        {"ruid", 9},
                        {"content", "同意"},
                        {"longitude", 116.25},
                        {"latitude", 39.5},
                        {"imgkey", "k2"}})},
        {"API_SNS_TOPICREPLYLIST", [](const D& d) { H::getTopicReplyListPageSizeFromId(77, 10, 300, d, 0); },
         V::dictionary({{"tid", 77}, {"pagesize", 10}, {"from", 300}, {"order", "id desc"}})},
        {"API_SNS_TOPICREPLYLIST", [](const D& d) { H::getTopicReplyListPageSizeIndex(77, 10, 0, d, 0); },
         V::dictionary({{"tid", 77}, {"pagesize", 10}, {"index", 1}})},
        {"API_SNS_APPROVAL", [](const D& d) { H::approval(77, d, 0); }, V::dictionary({{"id", 77}})},
        {"API_SNS_ADDFAVORITE", [](const D& d) { H::addFavorite(77, d, 0); }, V::dictionary({{"id", 77}})},
        {"API_SNS_REMOVEFAVORITE", [](const D& d) { H::removeFavorite(77, d, 0); }, V::dictionary({{"id", 77}})},
        {"API_SNS_MYTOPICLIST", [](const D& d) { H::getMyTopicList(15, 0, d, 0); },
         V::dictionary({{"pagesize", 15}, {"from", 0}, {"order", "id desc"}})},
        {"API_SNS_FAVORITELIST", [](const D& d) { H::getFavoriteList(15, 40, d, 0); },
         V::dictionary({{"pagesize", 15}, {"from", 40}, {"order", "id desc"}})},
        {"API_SNS_REPLYMELIST", [](const D& d) { H::getReplyMeList(15, 40, d, 0); },
         V::dictionary({{"pagesize", 15}, {"from", 40}, {"order", "id desc"}})},
        {"API_SNS_SENDMESSAGE", [](const D& d) { H::sendMessage(8, "你好", d, 0); },
         V::dictionary({{"receiveuid", 8}, {"content", "你好"}})},
        {"API_SNS_MESSAGEINDEX", [](const D& d) { H::getMessageIndex(d, 0); },
         V::dictionary({{"dummy_key", "dummy_value"}})},
        {"API_SNS_MESSAGELIST", [](const D& d) { H::getMessageList(8, d, 0); }, V::dictionary({{"suid", 8}})},
        {"API_SNS_FIRST_USE", [](const D& d) { H::checkFirstUse(d, 0); },
         V::dictionary({{"dummy_key", "dummy_value"}})},
        {"API_SNS_CHECK_AREA", [](const D& d) { H::checkArea(1, "PEK", "SHA", d, 0); },
         V::dictionary({{"from", "PEK"}, {"type", 1}, {"to", "SHA"}})},
        {"API_SNS_CHECK_AREA", [](const D& d) { H::checkArea(2, "PEK", "SHA", d, 0); },
         V::dictionary({{"from", "PEK"}, {"type", 2}})},
        {"API_SNS_DELREPLY", [](const D& d) { H::delreply(90, d, 0); }, V::dictionary({{"id", 90}})},
        {"API_SNS_DELTOPIC", [](const D& d) { H::deltopic(77, d, 0); }, V::dictionary({{"id", 77}})},
        {"API_SNS_GETTOPALL", [&](const D& d) { H::getTopAll(2, 20, 0, none, d, 0); },
         V::dictionary({{"atype", 2}, {"pagesize", 20}, {"index", 0}, {"order", "id"}})},
        {"API_SNS_REPORTTOPIC", [](const D& d) { H::reporttopic(77, 3, d, 0); },
         V::dictionary({{"id", 77}, {"rtype", 3}})},
    };
    for (const auto& c : cases) {
        // Rows can share an API name, so the expected parameters label the failing one.
        SCOPED_TRACE(c.rparams.description());
        // Drops the earlier rows' requests, so that the size check below counts this call alone.
        requests.clear();
        // Each row gets a fresh delegate, so no record or community flag carries over from the
        // last one.
        auto d = CommunityDelegate::create();
        c.send(d);
        ASSERT_TRUE(runUntilSettled({d}));
        // One start and one finish in this order, with no failure and no second ending.
        EXPECT_EQ(d->joined(), "start finish");
        EXPECT_TRUE(d->community);
        const auto sent = posted();
        // This has to be an ASSERT: sent[0] is read next and does not exist when nothing was
        // posted.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].apiName, c.api);
        // Only "rparams" is compared, so the identifiers that invoke puts beside it don't affect
        // the result.
        EXPECT_TRUE(sameMembers(sent[0].envelope["rparams"], c.rparams)) << sent[0].envelope["rparams"].description();
    }
}

}  // namespace community_builders_test
