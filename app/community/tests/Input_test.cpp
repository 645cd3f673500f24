// The writing screen: the counter and the send rules, the photo's size and
// the photo sheet, photo first then text with its key, a failed or refused
// send that gives the button back with everything kept, the place from the
// first fix, the unsent post kept, and the tool bar of forward and letters.
#include <gmock/gmock.h>

#include "CommunityTestSupport.h"
#include "app/community/CommunityViews.h"
#include "app/community/InputController.h"
#include "cl/LocationManager.h"

namespace community_testing {

// Records each code it is given, in order. Comparing the whole list with {0} therefore checks the
// code and also that the screen reported once.
class InputFinished : public InputControlDelegate {
public:
    void inputDidFinished(std::int32_t f) override { got.push_back(f); }
    std::vector<std::int32_t> got;
};

// Every test starts without a position fix, without a stored draft and with its own login. Tests
// make a screen with editor(), fill it with write() and send with send(), then look at the calls
// made and at what the recorder got.
class InputTest : public CommunityTest {
protected:
    void SetUp() override {
        CommunityTest::SetUp();
        // No fix unless a test gives one.
        cl::LocationManager::setRoute(std::vector<cl::RoutePoint>{});
        // The draft is static and outlives its screen, so text left by one test would turn up in
        // the next test's editor.
        InputController::setNewThreadCache("");
        logIn("10086$$input");  // its comments stay out of the other tests' sessions
    }
    void TearDown() override {
        // An empty optional, unlike the empty route in SetUp, which stands for a device that gets
        // no fix. It is set before the base class tears down.
        cl::LocationManager::setRoute(std::nullopt);
        CommunityTest::TearDown();
    }
    // The tests use type 0 for a new post, 1 for a forward, 2 for a comment, 3 for a reply to a
    // comment and 4 for a letter. Topic, reply and area are set whatever the type, before the
    // push, so one helper serves all five.
    std::shared_ptr<InputController> editor(std::int32_t type, long topicId = 5011, long areaType = 0) {
        auto e = InputController::create();
        e->setContentType(type);
        e->setTopic(topic(ns::Value::dictionary({{"id", topicId}, {"user", ns::Value::dictionary({{"id", 10477}})}})));
        e->setReply(reply(ns::Value::dictionary({{"id", 88}, {"user", ns::Value::dictionary({{"id", 10555}})}})));
        e->setTopicArea(area("PEK", "首都国际机场", areaType));
        e->setDelegate(finished);
        push(e);
        // Clears whatever alert the opening may have raised, so a later alertText() reads the one
        // the test caused.
        dismissAlerts();
        return e;
    }
    // The counter and the button follow the change callback, so the test calls it itself after
    // setting the text.
    static void write(InputController& e, const std::string& text) {
        e.textView()->setText(text);
        e.textViewDidChange(*e.textView());
    }
    // Settling lets a whole chain finish, such as the upload, its answer and the text call that
    // follows from it.
    void send(InputController& e) {
        e.sendAction();
        settle();
    }
    // Held by the fixture, so the recorder can still be read after the screen that reported to it
    // has closed.
    std::shared_ptr<InputFinished> finished = std::make_shared<InputFinished>();
};

TEST_F(InputTest, TheCounterAndTheSendRules) {
    // The counter shows 500 less the characters: 501 letters give -1, and 好, three bytes in UTF-8,
    // counts as one and gives 499. Empty text alone turns the button off; too long or blank text
    // is refused on sending. Spaces and a tab count as blank, but a lone line break goes out.
    struct Case {
        std::string text;
        std::string counter;
        bool enabled;
        std::string alert;  // empty: the comment goes out
    } cases[] = {
        {"", "500", false, ""},
        {std::string(500, 'a'), "0", true, ""},
        {std::string(501, 'a'), "-1", true, "内容不能超过500字"},
        {" \t ", "497", true, "内容不能为空"},
        {"\n", "499", true, ""},
        {"好", "499", true, ""},
    };
    for (const auto& c : cases) {
        auto e = editor(2);
        write(*e, c.text);
        EXPECT_EQ(e->counterLabel()->text(), c.counter) << c.text;
        EXPECT_EQ(e->sendButton()->isEnabled(), c.enabled) << c.text;
        // The empty row ends here, as there is nothing to send. Its editor stays on the stack
        // under the next one.
        if (!c.enabled) continue;
        // Earlier rows have sent comments too, so the check is on the growth: one more if the text
        // goes out, none if it is refused.
        const size_t before = sent("API_SNS_ADDREPLY").size();
        send(*e);
        if (c.alert.empty()) {
            EXPECT_EQ(sent("API_SNS_ADDREPLY").size(), before + 1) << c.text;
            EXPECT_EQ(sent("API_SNS_ADDREPLY").back()["content"].stringValue(), c.text);
        } else {
            EXPECT_EQ(alertText(), c.alert);
            EXPECT_EQ(sent("API_SNS_ADDREPLY").size(), before) << c.text;
        }
        dismissAlerts();
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(InputTest, ACommentGoesOutWithTheTopicAndItsAuthorAndTheScreenCloses) {
    auto e = editor(2);
    EXPECT_EQ(e->title(), "评论");
    write(*e, "国际转国内要重新托运。");
    send(*e);
    ASSERT_EQ(sent("API_SNS_ADDREPLY").size(), 1u);
    const ns::Value p = sent("API_SNS_ADDREPLY").front();
    // The topic's id and its author's id, both as set in editor().
    EXPECT_EQ(p["tid"].integerValue(), 5011);
    EXPECT_EQ(p["tuid"].integerValue(), 10477);
    // Without a photo the key is left out altogether, not sent empty.
    EXPECT_FALSE(p["imgkey"].exists());
    EXPECT_EQ(finished->got, (std::vector<std::int32_t>{0}));
    EXPECT_NE(top(), e);

    auto r = editor(3);
    EXPECT_EQ(r->title(), "回复评论");
    write(*r, "谢谢");
    send(*r);
    // Comments and replies share the call name; the reply is the last one out.
    ASSERT_FALSE(sent("API_SNS_REPLYREPLY").empty());
    // A reply is addressed by the comment's id and that comment's author, 88 and 10555 from
    // editor(), where a comment carries the topic's.
    EXPECT_EQ(sent("API_SNS_REPLYREPLY").back()["rid"].integerValue(), 88);
    EXPECT_EQ(sent("API_SNS_REPLYREPLY").back()["ruid"].integerValue(), 10555);
}

TEST_F(InputTest, APhotoGoesUpFirstAndTheTextFollowsWithItsKey) {
    auto e = editor(0);
    EXPECT_EQ(e->title(), "新建帖子");
    e->setImage(picture(1280, 960));
    write(*e, "T3的夕阳");
    send(*e);
    // order() lists calls by the name they go out under, so the name is taken from the service's
    // own table instead of being written out here.
    const std::string addTopic = ZelService::apiEntry("API_SNS_ADDTOPIC")["name"].stringValue();
    // The text needs the key from the upload's answer, so it cannot go first. The full comparison
    // also rules out any further call.
    EXPECT_EQ(order(), (std::vector<std::string>{"upload", addTopic}));
    // The session rides in a header: addresses end up in logs.
    const ns::URLRequest upload = requests().front();
    EXPECT_EQ(upload.URL().find("rsid"), std::string::npos) << upload.URL();
    EXPECT_EQ(upload.valueForHTTPHeaderField("rsid").value_or(""), "10086$$input");
    ASSERT_EQ(sent("API_SNS_ADDTOPIC").size(), 1u);
    const ns::Value p = sent("API_SNS_ADDTOPIC").front();
    EXPECT_EQ(p["imgkey"].stringValue(), "topic_320_240.png");
    EXPECT_EQ(p["areaid"].stringValue(), "PEK");
    EXPECT_EQ(p["content"].stringValue(), "T3的夕阳");
    EXPECT_EQ(finished->got, (std::vector<std::int32_t>{0}));
    // A post that has gone out must not come back as a draft in the next editor.
    EXPECT_EQ(InputController::newThreadCache(), "");
}

TEST_F(InputTest, AFailedUploadSendsNoTextAndGivesTheButtonBackWithEverythingKept) {
    auto e = editor(2);
    e->setImage(picture(300, 200));
    write(*e, "有图");
    // The port closes after the screen has opened, so sending is the step that fails.
    useClosedPort();
    send(*e);
    dismissAlerts();
    EXPECT_TRUE(sent("API_SNS_ADDREPLY").empty());
    EXPECT_TRUE(e->sendButton()->isEnabled());
    EXPECT_EQ(e->textView()->text(), "有图");
    EXPECT_TRUE(e->attachedImage());
    // The delegate hears nothing about a failed send. The screen stays on top with its text and
    // photo, so the user can try again.
    EXPECT_TRUE(finished->got.empty());
    EXPECT_EQ(top(), e);
}

TEST_F(InputTest, AnUploadAnsweredWithoutAKeySaysSoAndSendsNoText) {
    auto e = editor(0);
    e->setImage(picture(300, 200));
    write(*e, "安检很快");
    e->sendButton()->setEnabled(false);  // as while the upload runs
    // A made-up answer goes straight to the handler, marked by its service type as the upload's.
    // It holds an entry but no key, so checking for an empty answer would not catch it.
    auto upload = ZelService::create();
    upload->setServiceType(307);
    upload->setData(ns::Value::dictionary({{"nokey", 1}}));
    e->serviceDidFinishLoad(upload);
    settle();
    EXPECT_EQ(alertText(), "图片上传失败，请重试");
    dismissAlerts();
    EXPECT_TRUE(sent("API_SNS_ADDTOPIC").empty());
    EXPECT_TRUE(e->sendButton()->isEnabled());
    EXPECT_EQ(e->textView()->text(), "安检很快");
    EXPECT_TRUE(e->attachedImage());
}

TEST_F(InputTest, ARefusedCommentSaysWhyAndTheButtonComesBack) {
    // 5099 is a topic whose comments the sample server refuses, so the call does go out and the
    // refusal comes back as an answer.
    auto e = editor(2, 5099);
    write(*e, "还能评论吗");
    send(*e);
    EXPECT_EQ(alertText(), "该话题已关闭评论");
    EXPECT_TRUE(e->sendButton()->isEnabled());
    EXPECT_TRUE(finished->got.empty());
    EXPECT_EQ(top(), e);
}

// Width alone decides. 1280 by 960 is halved to 640 by 480, 600 by 900 stays as it is although it
// is taller than 640, and a width of exactly 640 is left alone.
TEST_F(InputTest, PhotosAreReducedTo640PointsWide) {
    struct Case {
        double w, h, outW, outH;
    } cases[] = {{1280, 960, 640, 480}, {600, 900, 600, 900}, {640, 100, 640, 100}};
    for (const auto& c : cases) {
        auto out = InputController::reducedImage(picture(c.w, c.h));
        ASSERT_TRUE(out);
        EXPECT_DOUBLE_EQ(out->size().width, c.outW) << c.w;
        EXPECT_DOUBLE_EQ(out->size().height, c.outH) << c.w;
    }
}

// For a new post the area's type decides: 0 gives no removal button and 1 gives one. Comments and
// replies have it even with area type 0.
TEST_F(InputTest, ThePhotoSheetOffersRemovalOnlyForCommentsAndAirportAreas) {
    struct Case {
        std::int32_t type;
        long areaType;
        bool removal;
    } cases[] = {{0, 0, false}, {0, 1, true}, {2, 0, true}, {3, 0, true}};
    for (const auto& c : cases) {
        auto e = editor(c.type, 5011, c.areaType);
        e->setImage(picture(100, 100));
        e->showPhotoSheet();
        const auto titles = sheetTitles();
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "删除照片") != titles.end(), c.removal)
            << c.type << "/" << c.areaType;
        if (c.removal) {
            chooseInSheet("删除照片");
            EXPECT_FALSE(e->attachedImage());
        } else if (!titles.empty()) {
            chooseInSheet("取消");
        }
        // The sheet may hang on the editor or on the navigation controller, so both are cleared
        // before the next case.
        for (const auto& p : {e->presentedViewController(), nav->presentedViewController()})
            if (p) p->dismissViewControllerAnimated(false);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(InputTest, TheFirstFixFillsInTheNearestPlaceAndATapWithAListHeldAsksNothing) {
    // A route with a single point at time 0, so there is one fix to react to.
    cl::LocationManager::setRoute(std::vector<cl::RoutePoint>{{0, {40.08, 116.58}}});
    auto e = editor(0);
    ui::testing::advance(1);
    settle();
    ASSERT_TRUE(e->positionKnown());
    ASSERT_EQ(sent("API_TAXI_GETGPSADDRESSLIST").size(), 1u);
    EXPECT_EQ(e->placeLabel()->text(), "北京首都国际机场T3航站楼");
    // The fix was at 40.08, so the location held is no longer the raw fix once the place has been
    // filled in.
    EXPECT_NEAR(e->location().x, 40.052, 1e-5);
    EXPECT_EQ(e->addressList().asArray().size(), 3u);
    // The list is already there, so asking again must not call the server. The count stays at one.
    e->getGPSAddressList(true);
    settle();
    EXPECT_EQ(sent("API_TAXI_GETGPSADDRESSLIST").size(), 1u);

    // A chosen place goes out with the post.
    e->selectedAddress(e->addressList().asArray()[1]);
    write(*e, "出发层");
    send(*e);
    ASSERT_EQ(sent("API_SNS_ADDTOPIC").size(), 1u);
    // The first place had been filled in by itself. The post carries the second one, so the choice
    // replaced it.
    EXPECT_EQ(sent("API_SNS_ADDTOPIC").front()["location"].stringValue(), "首都机场T3航站楼出发层");
}

TEST_F(InputTest, WithoutAFixTheBarSaysThePlaceIsUnknown) {
    auto e = editor(0);
    e->getGPSAddressList(true);
    // Read without settling: the alert comes at once, since there is no position to ask the server
    // about.
    EXPECT_EQ(alertText(), "无法获取当前位置");
    EXPECT_TRUE(sent("API_TAXI_GETGPSADDRESSLIST").empty());
    EXPECT_EQ(e->placeLabel()->text(), "所在位置");
}

TEST_F(InputTest, AnUnsentPostIsKeptForTheNextEditorButNotAComment) {
    auto e = editor(0);
    write(*e, "还没写完");
    // Leaving the screen without sending is what stores the text.
    nav->popToRootViewControllerAnimated(false);
    settle();
    EXPECT_EQ(InputController::newThreadCache(), "还没写完");
    auto again = editor(0);
    EXPECT_EQ(again->textView()->text(), "还没写完");
    // Four characters restored, 500 - 4 = 496, so the counter takes in text that was not typed in
    // this editor.
    EXPECT_EQ(again->counterLabel()->text(), "496");
    nav->popToRootViewControllerAnimated(false);
    settle();
    // The second post editor was left unsent as well, so the draft is still stored. An empty
    // comment field shows that comments do not read it.
    EXPECT_EQ(editor(2)->textView()->text(), "");
}

TEST_F(InputTest, ForwardAndLettersGetTheToolBarAndSendNothing) {
    // Both types lack the place bar, and the second bar comes with a forward but not with a
    // letter.
    struct Case {
        std::int32_t type;
        std::string title;
        bool secondBar;
    } cases[] = {{1, "转发", true}, {4, "新建私信", false}};
    for (const auto& c : cases) {
        auto e = editor(c.type);
        EXPECT_EQ(e->title(), c.title);
        ASSERT_TRUE(e->firstBar());
        EXPECT_EQ(bool(e->secondBar()), c.secondBar);
        EXPECT_FALSE(e->placeBar());
        write(*e, "你好");
        EXPECT_EQ(e->counterLabel()->text(), "498");
        // The two characters count down from 500 on the tool bar as well, so both counters have to
        // be updated together.
        EXPECT_EQ(e->toolBarCounter()->text(), "498");
        // Counts calls of every kind, so sending may not set off an upload or any other request
        // either.
        const size_t before = requests().size();
        send(*e);
        EXPECT_EQ(requests().size(), before);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

}  // namespace community_testing
