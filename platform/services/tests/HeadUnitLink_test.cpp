// The head-unit link: the wire form pinned byte for byte, and the proxy
// talking to the simulated head unit over the accessory transport.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ea/AccessoryManager.h"
#include "ns/Clock.h"
#include "sdl/Protocol.h"
#include "sdl/Proxy.h"
#include "sdl/Requests.h"
#include "sdl/testing/HeadUnit.h"

namespace sdl_link_test {

using sdl::RPCMessage;

// Pins the 12 bytes ahead of the JSON and the 12-byte frame header. The JSON is 18 bytes long, so
// the payload is 30 and the size field of the header ends in 0x1E. The 1 and 5 passed to
// framesForMessage appear as the fourth and the last header byte.
TEST(SdlProtocol, ShowFrameByteForByte) {
    auto show = sdl::request("Show", ns::Value::dictionary({{"mainField1", "A"}}), 7);
    auto payload = sdl::encodeRPC(show);
    ASSERT_TRUE(payload);
    const std::string json = "{\"mainField1\":\"A\"}";
    ns::Data expected = {0x00, 0x00, 0x00, 0x0D,  // request, function 13
                         0x00, 0x00, 0x00, 0x07,  // correlation 7
                         0x00, 0x00, 0x00, static_cast<std::uint8_t>(json.size())};
    expected.insert(expected.end(), json.begin(), json.end());
    EXPECT_EQ(*payload, expected);
    auto frames = sdl::framesForMessage(sdl::ServiceType::RPC, 1, 5, *payload);
    ASSERT_EQ(frames.size(), 1u);
    const ns::Data bytes = sdl::encodeFrame(frames[0]);
    const ns::Data header(bytes.begin(), bytes.begin() + 12);
    EXPECT_EQ(header, (ns::Data{0x21, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(payload->size()),
                                0x00, 0x00, 0x00, 0x05}));
    auto back = sdl::decodeRPC(*payload);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Show");
    EXPECT_EQ(back->correlationID, 7);
    EXPECT_EQ(back->parameters["mainField1"].stringValue(), "A");
}

// A 4000-byte file with 20 bytes of JSON and the 12 bytes ahead of it makes 4032 bytes, which
// split into 1488, 1488 and 1056. The first frame carries none of that data.
TEST(SdlProtocol, LargePutFileGoesAsFirstAndConsecutiveFrames) {
    ns::Data bulk(4000, 0xAB);
    auto put = sdl::request("PutFile", ns::Value::dictionary({{"syncFileName", "x"}}), 2, bulk);
    auto payload = sdl::encodeRPC(put);
    auto frames = sdl::framesForMessage(sdl::ServiceType::RPC, 3, 9, *payload);
    ASSERT_EQ(frames.size(), 4u);  // first + 3 consecutive of at most 1488 bytes
    const ns::Data first = sdl::encodeFrame(frames[0]);
    const auto total = static_cast<std::uint32_t>(payload->size());
    // The 8-byte payload of the first frame announces what follows: the total size, 4032 or
    // 0x00000FC0, most significant byte first, then the number of consecutive frames, 3.
    EXPECT_EQ(first, (ns::Data{0x22, 0x07, 0x00, 0x03, 0, 0, 0, 8, 0, 0, 0, 9,
                               static_cast<std::uint8_t>(total >> 24), static_cast<std::uint8_t>(total >> 16),
                               static_cast<std::uint8_t>(total >> 8), static_cast<std::uint8_t>(total), 0, 0, 0, 3}));
    EXPECT_EQ(frames[1].header.frameInfo, 1);
    EXPECT_EQ(frames[2].header.frameInfo, 2);
    EXPECT_EQ(frames[3].header.frameInfo, 0);  // the last
    // Read back through the stream reader, byte by byte.
    sdl::FrameReader reader;
    sdl::MessageAssembler assembler;
    std::optional<sdl::Frame> whole;
    for (const auto& f : frames) {
        // Feeding single bytes makes the reader hold an incomplete frame across many calls, as a
        // slow transport would.
        for (std::uint8_t b : sdl::encodeFrame(f)) reader.append(&b, 1);
        bool bad = false;
        while (auto next = reader.nextFrame(&bad)) whole = assembler.add(*next, &bad);
        ASSERT_FALSE(bad);
    }
    // Each add overwrites whole, so it is set here only if the last frame completed the message.
    ASSERT_TRUE(whole);
    auto back = sdl::decodeRPC(whole->payload);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bulkData, bulk);
}

TEST(SdlProtocol, BrokenStreamsAreRefused) {
    bool bad = false;
    sdl::FrameReader reader;
    // The high half of the first byte is 7 where the frames above have 2; the reader has to refuse
    // it and raise bad instead of waiting for more bytes.
    const ns::Data wrongVersion = {0x71, 0x07, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    reader.append(wrongVersion.data(), wrongVersion.size());
    EXPECT_FALSE(reader.nextFrame(&bad));
    EXPECT_TRUE(bad);
    sdl::MessageAssembler assembler;
    sdl::Frame lone;
    // A consecutive frame with no first frame before it has no message to join.
    lone.header.frameType = sdl::FrameType::Consecutive;
    EXPECT_FALSE(assembler.add(lone, &bad));
    EXPECT_TRUE(bad);
    EXPECT_FALSE(sdl::decodeRPC(ns::Data{0, 0, 0x7F, 0x7F, 0, 0, 0, 1, 0, 0, 0, 0}));  // unknown function
    // The length field claims 9 bytes of JSON but one follows, so decoding has to fail and not
    // read beyond the buffer.
    EXPECT_FALSE(sdl::decodeRPC(ns::Data{0, 0, 0, 13, 0, 0, 0, 1, 0, 0, 0, 9, '{'}));  // JSON past the end
}

// Records callbacks as short strings in arrival order, so a test can check order and content
// together: "<" marks a response, "!" a notification, "lock" a lock-screen change. Only responses
// and notifications are added to messages, so its indexes lag behind those of events.
class Listener : public sdl::ProxyListener {
public:
    std::vector<std::string> events;
    std::vector<RPCMessage> messages;
    void onProxyOpened() override { events.push_back("opened"); }
    void onProxyClosed() override { events.push_back("closed"); }
    void onResponse(const RPCMessage& m) override {
        events.push_back("< " + m.name + " " + m.resultCode());
        messages.push_back(m);
    }
    void onNotification(const RPCMessage& m) override {
        events.push_back("! " + m.name);
        messages.push_back(m);
    }
    void onOnLockScreenNotification(const ns::Value& s) override {
        events.push_back("lock " + s["lockScreenStatus"].stringValue());
    }
};

// Waits for the condition with a limit of 5, so callers assert on the result and a missing event
// fails the test.
bool settle(const std::function<bool()>& done) { return ns::Clock::runUntil(done, 5); }

// The steps build on one another: each expected event has a fixed position in events, so a request
// added in the middle shifts the later indexes and the sizes that settle waits for.
TEST(SdlLink, HeadUnitRegistersTalksAndGoes) {
    // The proxy keeps only a weak reference, so the test has to hold the listener for its whole
    // run.
    auto listener = std::make_shared<Listener>();
    auto proxy = sdl::Proxy::buildProxyWithListener(listener);
    ASSERT_TRUE(proxy->isListening());
    sdl::testing::HeadUnitOptions options;
    options.manufacturer = "Delphi E&S";
    auto unit = sdl::testing::HeadUnit::createWithOptions(options);
    std::string error;
    ASSERT_TRUE(unit->connect(&error)) << error;
    ASSERT_TRUE(settle([&] { return !listener->events.empty(); }));
    EXPECT_EQ(listener->events[0], "opened");
    // The accessory is registered before the session is requested, so the list must have its entry
    // by the time "opened" arrives.
    ASSERT_EQ(ea::AccessoryManager::sharedAccessoryManager()->connectedAccessories().size(), 1u);
    EXPECT_EQ(ea::AccessoryManager::sharedAccessoryManager()->connectedAccessories()[0].manufacturer, "Delphi E&S");

    sdl::Registration r;
    r.appName = "云翼行记";
    proxy->sendRPC(sdl::registerAppInterface(r));
    ASSERT_TRUE(settle([&] { return listener->events.size() >= 2; }));
    EXPECT_EQ(listener->events[1], "< RegisterAppInterface SUCCESS");
    // messages[0] belongs to events[1], because "opened" brings no message.
    EXPECT_EQ(listener->messages[0]["vehicleType"]["make"].stringValue(), "Ford");
    EXPECT_EQ(listener->messages[0]["displayCapabilities"]["screenParams"]["resolution"]["resolutionWidth"].intValue(),
              800);
    EXPECT_EQ(unit->registration()["syncMsgVersion"]["majorVersion"].intValue(), 1);

    // A big file and the choice-set rules.
    proxy->sendRPC(sdl::request("PutFile", ns::Value::dictionary({{"syncFileName", "pic"}, {"persistentFile", true}}), 2,
                                ns::Data(5000, 1)));
    proxy->sendRPC(sdl::request("CreateInteractionChoiceSet",
                                ns::Value::dictionary({{"interactionChoiceSetID", 201},
                                                       {"choiceSet", ns::Value::array({sdl::choice("甲", 500)})}}),
                                3));
    // ID 201 is taken by the request above, so INVALID_ID is the expected answer.
    proxy->sendRPC(sdl::request("CreateInteractionChoiceSet",
                                ns::Value::dictionary({{"interactionChoiceSetID", 201},
                                                       {"choiceSet", ns::Value::array({sdl::choice("乙", 500)})}}),
                                4));
    // The ID is new here, which leaves the empty choice list as the reason for the refusal.
    proxy->sendRPC(sdl::request("CreateInteractionChoiceSet",
                                ns::Value::dictionary({{"interactionChoiceSetID", 202}, {"choiceSet", ns::Value::emptyArray()}}),
                                5));
    // "opened", the registration and these four answers make six.
    ASSERT_TRUE(settle([&] { return listener->events.size() >= 6; }));
    EXPECT_EQ(listener->events[2], "< PutFile SUCCESS");
    EXPECT_EQ(unit->file("pic")->size(), 5000u);
    EXPECT_EQ(listener->events[3], "< CreateInteractionChoiceSet SUCCESS");
    EXPECT_EQ(listener->events[4], "< CreateInteractionChoiceSet INVALID_ID");
    EXPECT_EQ(listener->events[5], "< CreateInteractionChoiceSet INVALID_DATA");

    // The interaction waits for the driver.
    proxy->sendRPC(sdl::request("PerformInteraction",
                                ns::Value::dictionary({{"initialText", "我的行程"},
                                                       {"interactionChoiceSetIDList", ns::Value::array({201})}}),
                                6));
    // The request arrives asynchronously, so the choice can be made only once the head unit holds
    // the interaction.
    ASSERT_TRUE(settle([&] { return unit->interaction().has_value(); }));
    EXPECT_TRUE(unit->choose("甲"));
    ASSERT_TRUE(settle([&] { return listener->events.size() >= 7; }));
    EXPECT_EQ(listener->messages.back()["choiceID"].intValue(), 500);

    // FULL without distraction gives OPTIONAL, and the one status yields two events: the
    // notification first, then the lock-screen change derived from it.
    unit->sendHMIStatus("FULL");
    ASSERT_TRUE(settle([&] { return listener->events.size() >= 9; }));
    EXPECT_EQ(listener->events[7], "! OnHMIStatus");
    EXPECT_EQ(listener->events[8], "lock OPTIONAL");

    unit->disconnect();
    ASSERT_TRUE(settle([&] { return listener->events.back() == "closed"; }));
    // linkClosed withdraws the accessory before it tells the listener, so the list is already
    // empty when "closed" is seen.
    EXPECT_TRUE(ea::AccessoryManager::sharedAccessoryManager()->connectedAccessories().empty());
    EXPECT_EQ(unit->files(), (std::set<std::string>{"pic"}));  // persistent
    // A request without a head unit is dropped, not queued.
    const auto sent = proxy->sentCount();
    proxy->sendRPC(sdl::request("Alert", ns::Value::emptyDictionary(), 9));
    EXPECT_EQ(proxy->sentCount(), sent);
}

TEST(SdlLink, NobodyListensAfterDispose) {
    auto listener = std::make_shared<Listener>();
    auto proxy = sdl::Proxy::buildProxyWithListener(listener);
    proxy->dispose();
    auto unit = sdl::testing::HeadUnit::createWithOptions({});
    std::string error;
    // dispose closed the accessory listener, so the attempt finds nobody to accept it; the limit
    // of 0.5 keeps the wait short.
    EXPECT_FALSE(unit->connect(&error, 0.5));
    // dispose does not call onProxyClosed, and no session was ever opened.
    EXPECT_TRUE(listener->events.empty());
}

}  // namespace sdl_link_test
