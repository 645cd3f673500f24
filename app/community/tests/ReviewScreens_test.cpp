// The review screens against the sample back end: the review home's calls,
// paging and bottom button, deletion and report; writing a review with its
// limit, photos and submit; the follow-up; the review detail; the nickname
// screen.
#include "CommunityTestSupport.h"
#include "app/community/AddReviewViewController.h"
#include "app/community/AdditionalReviewController.h"
#include "app/community/ReviewDetailViewController.h"
#include "app/community/ReviewHomeViewController.h"
#include "app/community/ReviewPhotoGalleryController.h"
#include "app/profile/UserNickViewController.h"
#include "app/shell/FunctionProxy.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "ns/Settings.h"
#include "ui/StringDrawing.h"
#include "ui/SavedPhotosAlbum.h"

namespace community_testing {

namespace {

// The same flight under two sets of names, such as flightNo and pflynum or deptCityCode and
// pbegaddress, so code that reads either set finds it.
ns::Value journey(const std::string& flightNo) {
    return ns::Value::dictionary({{"flightNo", ns::Value(flightNo)},
                                  {"flightDate", "2026-11-18"},
                                  {"deptCityCode", "CAN"},
                                  {"destCityCode", "PEK"},
                                  {"activityId", 5202950},
                                  {"pflynum", ns::Value(flightNo)},
                                  {"pflydate", "2026-11-18"},
                                  {"pbegaddress", "CAN"},
                                  {"pendaddress", "PEK"}});
}

// Builds a reply the way the handlers take it: code and data inside presp. A nil pdata leaves the
// key out, while an empty dictionary puts an empty one in, and the deletion test needs both forms.
ns::Value envelope(const ns::Value& pdata, long code = 0) {
    ns::Value presp = ns::Value::dictionary({{"perrcode", ns::Value(code)}});
    if (!pdata.isNil()) presp.set("pdata", pdata);
    return ns::Value::dictionary({{"presp", presp}});
}

}  // namespace

// Helpers open the review home and the writing screen with their data set before the push.
// openHome() logs in and openWriting() does not, so a writing test that needs a session logs in
// itself.
class ReviewScreensTest : public CommunityTest {
protected:
    // The session and the journey must be there before the push, because the home sends its first
    // two calls as it opens. Those calls are already recorded when this returns.
    std::shared_ptr<ReviewHomeViewController> openHome(const std::string& flightNo) {
        logIn();
        auto home = ReviewHomeViewController::create();
        home->setDataDic(journey(flightNo));
        push(home);
        return home;
    }
    std::shared_ptr<AddReviewViewController> openWriting(const ns::Value& items) {
        auto screen = AddReviewViewController::create();
        // Not the story flight: what a test publishes must not change another's replies.
        ns::Value dic = journey("MU5101");
        // The writing screen builds its score rows from flightItems inside pdata, so the items go
        // in by the same path.
        dic.set("pdata", ns::Value::dictionary({{"flightItems", items}}));
        screen->setDataDic(dic);
        push(screen);
        return screen;
    }
    // The album picker's navigation controller, presented over the stack.
    ui::ViewControllerPtr presentedPicker() const {
        // The picker may have been presented by the navigation controller or by the screen on top
        // of it, so both are asked. The result is null when neither shows anything.
        auto shown = nav->presentedViewController();
        if (!shown && top()) shown = top()->presentedViewController();
        return shown;
    }
    // Runs the callbacks in the order a user would cause them. The length limit and the counter
    // are applied in the change callback, so setting the text alone would test neither.
    static void typeInto(ReviewWritingViewController& s, const std::string& text) {
        s.textViewDidBeginEditing(*s.textView());
        s.textView()->setText(text);
        s.textViewDidChange(*s.textView());
    }
};

TEST_F(ReviewScreensTest, TheHomeAsksWithTheJourneysKeysOnlyAndShowsTheFlightsScores) {
    auto home = openHome("CZ3101");
    const auto init = sent("API_MYJOURNEY_GETINITREVIEW");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["type"].intValue(), 0);
    // The journey's ticket status is no part of this call, and the key must be missing, not just
    // empty.
    EXPECT_FALSE(init[0].contains("tktStatus"));
    EXPECT_EQ(init[0]["dept"].stringValue(), "CAN");
    const auto detail = sent("API_MYJOURNEY_GETREVIEWDETAIL");
    ASSERT_EQ(detail.size(), 1u);
    // The opening call asks with page 0 and size 0. The pages pulled afterwards start at 2.
    EXPECT_EQ(detail[0]["pageNum"].intValue(), 0);
    EXPECT_EQ(detail[0]["pageSize"].intValue(), 0);
    EXPECT_DOUBLE_EQ(detail[0]["screenWidth"].doubleValue(), 320);
    EXPECT_FALSE(detail[0].contains("type"));

    EXPECT_FALSE(home->tableView()->isHidden());
    EXPECT_EQ(home->scoreLabel()->text(), "4.3");
    EXPECT_DOUBLE_EQ(home->starsView()->score(), 4.3);
    // The score's description shows whole: its font shrinks to the width.
    const ui::Label& description = *home->desLabel();
    EXPECT_EQ(description.text(), "超过82%的同航线航班");
    EXPECT_LE(ui::sizeWithFont(description.text(), *description.fontForDrawing()).width, description.frame().size.width);
    EXPECT_EQ(home->reviewsView()->subviews().size(), 5u);
    EXPECT_EQ(home->sectionTitle(0), "我的点评 (暂无)");
    // 23 is the total the server reports. The list holds the first ten, as the next line checks.
    EXPECT_EQ(home->sectionTitle(1), "大家的图文点评 (23)");
    EXPECT_EQ(home->otherComment().count(), 10u);
    EXPECT_EQ(home->addBtn()->titleForState(ui::ControlStateNormal), "立即点评");
    // journey() has no pdata, so finding the total here shows that the home stores the reply in
    // its own dictionary.
    EXPECT_EQ(home->dataDic()["pdata"]["commentNum"].stringValue(), "23");
    shot("review-home");
}

TEST_F(ReviewScreensTest, PullingUpAsksPageTwoThenThreeAndAReappearanceStartsOver) {
    auto home = openHome("CZ3101");
    home->getLaterData();
    settle();
    home->getLaterData();
    settle();
    const auto detail = sent("API_MYJOURNEY_GETREVIEWDETAIL");
    ASSERT_EQ(detail.size(), 3u);
    // The second request is for page 2, as page 0 on opening already brought the first ten
    // reviews. Page 1 is not asked for by that number.
    EXPECT_EQ(detail[1]["pageNum"].intValue(), 2);
    EXPECT_EQ(detail[2]["pageNum"].intValue(), 3);
    // Three answers together give the 23 reviews of the total, appended and not replaced.
    EXPECT_EQ(home->otherComment().count(), 23u);

    // Appearing again loads from the start: the list drops back to ten and the page count with it.
    // Without that reset the next pull would ask for page 4 and leave a gap.
    home->viewDidAppear(false);
    settle();
    EXPECT_EQ(home->otherComment().count(), 10u);
    home->getLaterData();
    settle();
    EXPECT_EQ(sent("API_MYJOURNEY_GETREVIEWDETAIL").back()["pageNum"].intValue(), 2);
}

TEST_F(ReviewScreensTest, TheBottomButtonFollowsTheReviewState) {
    // The flight number picks the state the sample server answers with. States 0 and 1 share a
    // title, and in state 0 the footer with the button is hidden.
    struct Case {
        const char* flight;
        long flag;
        const char* title;
        bool footerHidden;
    } cases[] = {
        {"HU7601", 0, "立即点评", true},
        {"CZ3101", 1, "立即点评", false},
        {"MU583", 2, "追加点评", false},
        {"CA1831", 3, "已追加点评", false},
    };
    for (const auto& c : cases) {
        auto home = openHome(c.flight);
        EXPECT_EQ(home->flag(), c.flag) << c.flight;
        EXPECT_EQ(home->addBtn()->titleForState(ui::ControlStateNormal), c.title) << c.flight;
        EXPECT_EQ(home->footerView()->isHidden(), c.footerHidden) << c.flight;
        EXPECT_EQ(home->noReviewShow(), c.flag == 0) << c.flight;
        if (c.flag == 0) {
            // The notice for a flight without reviews is looked for after the section header has
            // been asked for, so the test makes that call itself.
            home->tableViewViewForHeaderInSection(*home->tableView(), 1);
            EXPECT_TRUE(home->noReview());
        }
        if (c.flag == 3) {
            // In state 3 the addition has been written already, so a touch must open nothing.
            home->buttonClick();
            ui::testing::advance(0.5);
            EXPECT_EQ(top(), home);
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // Before the first reply: the first title, and a touch does nothing.
    useClosedPort();
    auto waiting = openHome("CZ3101");
    // -100 means that no reply has come yet. It lies outside the states 0 to 3, so it cannot be
    // taken for a flight without reviews.
    EXPECT_EQ(waiting->flag(), -100);
    // This first title differs by one character from the one a reply sets, which shows that no
    // reply has touched the button.
    EXPECT_EQ(waiting->addBtn()->titleForState(ui::ControlStateNormal), "立刻点评");
    waiting->buttonClick();
    ui::testing::advance(0.5);
    EXPECT_EQ(top(), waiting);
    EXPECT_TRUE(waiting->tableView()->isHidden());
}

TEST_F(ReviewScreensTest, WritingAsksForANicknameFirstOrShowsTheRefusal) {
    // MU5101: a nickname first; after it is saved the writing screen opens.
    auto home = openHome("MU5101");
    // The touch leads to the nickname screen in place of the writing screen.
    home->buttonClick();
    ui::testing::advance(0.5);
    auto nick = std::dynamic_pointer_cast<UserNickViewController>(top());
    ASSERT_TRUE(nick);
    nick->nickField()->setText("云端漫步");
    nick->save();
    settle();
    // The save has been answered by now. The added time lets the nickname screen close and the
    // writing screen come in, and the settle after it takes in that screen's own work.
    ui::testing::advance(1.5);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<AddReviewViewController>(top()));
    EXPECT_EQ(sent("API_UPDATENICKNAME").back()["nickname"].stringValue(), "云端漫步");
    // The new name is also written to the local user, so it is known without asking the server
    // again.
    EXPECT_EQ(LocalDataManager::getActiveUser()->nickName, "云端漫步");
    nav->popToRootViewControllerAnimated(false);

    struct Case {
        const char* flight;
        const char* message;
    } cases[] = {{"MU5183", "请飞行结束后再评价吧"}, {"HU7601", "航班尚未起飞，请飞行结束后再来点评"}};
    for (const auto& c : cases) {
        auto refused = openHome(c.flight);
        // Called directly, because the footer with the button is hidden for HU7601 and there is
        // nothing to touch.
        refused->goToAddReview();
        EXPECT_EQ(alertText(), c.message) << c.flight;
        EXPECT_EQ(top(), refused);
        dismissAlerts();
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(ReviewScreensTest, TheNicknameScreenRefusesAnEmptyOrRejectedName) {
    logIn();
    auto nick = UserNickViewController::create();
    push(nick);
    // An empty name is stopped on the device: the alert is there without settling and no call is
    // recorded.
    nick->save();
    EXPECT_EQ(alertText(), "请输入昵称");
    dismissAlerts();
    EXPECT_TRUE(sent("API_UPDATENICKNAME").empty());
    // This name does go to the server, which refuses it. The screen stays open so another can be
    // entered.
    nick->nickField()->setText("admin");
    nick->save();
    settle();
    EXPECT_EQ(alertText(), "未能设置用户昵称");
    EXPECT_EQ(top(), nick);
}

TEST_F(ReviewScreensTest, ADeleteCountsOnlyWithCodeAndStatusZeroAndARefusalSaysWhy) {
    auto home = openHome("HU7601");
    // Opening the home has already made one such call, so reloads are counted from here.
    const std::size_t before = sent("API_MYJOURNEY_GETREVIEWDETAIL").size();
    // Status 0 together with an error code: the status alone would pass for a success, so the code
    // has to be checked as well.
    ns::Value refused = envelope(ns::Value::dictionary({{"status", 0}}), 1001);
    // The inner dictionary is taken out, given its message and put back, so the change is sure to
    // be in the reply that is tested.
    ns::Value presp = refused["presp"];
    presp.set("perrmsg", "该点评不能删除");
    refused.set("presp", presp);
    // Success needs code 0 and a status that is present and 0. An empty pdata with code 0 counts
    // as a failure. The server's own message, if there is one, takes the place of the general one.
    struct Case {
        ns::Value reply;
        bool reloads;
        const char* alert;
    } cases[] = {
        {envelope(ns::Value::dictionary({{"status", 0}})), true, ""},
        {envelope(ns::Value::dictionary({{"status", 1}})), false, "删除失败"},
        {envelope(ns::Value(), 1001), false, "删除失败"},
        {envelope(ns::Value::emptyDictionary(), 1001), false, "删除失败"},
        {envelope(ns::Value::emptyDictionary()), false, "删除失败"},
        {refused, false, "该点评不能删除"},
    };
    // Goes up by one for the single success in the list, so a reload after any of the refusals
    // would show in the count.
    std::size_t expected = before;
    for (const auto& c : cases) {
        home->deleteReviewSuccess(c.reply);
        settle();
        if (c.reloads) ++expected;
        EXPECT_EQ(sent("API_MYJOURNEY_GETREVIEWDETAIL").size(), expected) << c.reply.description();
        EXPECT_EQ(alertText(), c.alert) << c.reply.description();
        dismissAlerts();
    }
}

TEST_F(ReviewScreensTest, DeletingTheAdditionSendsItsOwnIdWithTypeOne) {
    auto home = openHome("CA1831");
    ASSERT_TRUE(home->myComment().isDictionary());
    // The action is named by a string, as a cell would send it, and gets the whole review, from
    // which the right id has to be picked.
    home->performNamedCellAction("deleteAdditionReview:", home->myComment());
    EXPECT_EQ(alertText(), "是否删除该条点评？");
    // Button 1 confirms. The delete call does not go out before that.
    alerts().back()->clickButtonAtIndex(1);
    settle();
    // The list has been loaded again in between, and the review is still there to be deleted in
    // turn.
    home->performNamedCellAction("deleteReview:", home->myComment());
    alerts().back()->clickButtonAtIndex(1);
    settle();
    const auto deletes = sent("API_MYJOURNEY_DELETEREVIEW");
    ASSERT_EQ(deletes.size(), 2u);
    // 6202 is the id of the addition and 6201 that of the review itself. Sending the wrong one, or
    // the wrong type with it, would delete the other text.
    EXPECT_EQ(deletes[0]["topicId"].stringValue(), "6202");
    EXPECT_EQ(deletes[0]["type"].intValue(), 1);
    EXPECT_EQ(deletes[1]["topicId"].stringValue(), "6201");
    EXPECT_EQ(deletes[1]["type"].intValue(), 0);
}

TEST_F(ReviewScreensTest, TheReportPageCarriesTheSessionOnlyOnASecureProductHost) {
    // The local http host gives an address without the session; the https product host gets it as
    // sid. Values are percent-encoded, so $$ becomes %24%24 and the & in 80&1 becomes %26 and
    // cannot start a new parameter. A topic of "null" or an empty session gives no address at all.
    struct Case {
        const char* host;
        const char* topic;
        const char* sid;
        std::optional<std::string> address;
    } cases[] = {
        {"http://127.0.0.1:8600/web", "8001", "10086$$a1",
         std::string("http://127.0.0.1:8600/web/ZelAd/pages/exposure.do?topicId=8001")},
        {"https://m.zelvane.com/web", "8001", "10086$$a1",
         std::string("https://m.zelvane.com/web/ZelAd/pages/exposure.do?topicId=8001&sid=10086%24%24a1")},
        {"https://m.zelvane.com/web", "80&1", "s", std::string("https://m.zelvane.com/web/ZelAd/pages/exposure.do?topicId=80%261&sid=s")},
        {"https://m.zelvane.com/web", "null", "10086$$a1", std::nullopt},
        {"https://m.zelvane.com/web", "8001", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // The host is read while the address is built, so each case sets its own just before the
        // call.
        ns::Settings::shared()->setOverride("api.webHost", ns::Value(c.host));
        EXPECT_EQ(ReviewHomeViewController::reportAddress(c.topic, c.sid), c.address) << c.host << " " << c.topic;
    }
}

TEST_F(ReviewScreensTest, OthersReviewsAreReportedOncePerAppearanceTheOwnNever) {
    auto home = openHome("MU583");
    // isSelf is text here, "1" for the user's own review. No sheet may open for it.
    home->performNamedCellAction("report:", ns::Value::dictionary({{"isSelf", "1"}, {"topicId", 6501}}));
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    const ns::Value other = ns::Value::dictionary({{"isSelf", "0"}, {"topicId", 8002}});
    home->performNamedCellAction("report:", other);
    chooseInSheet("举报");
    ui::testing::advance(0.5);
    auto web = std::dynamic_pointer_cast<ActivitiesWebViewController>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "举报");
    // A second report before the home appears again opens nothing.
    home->reportIMPL(other);
    ui::testing::advance(0.5);
    EXPECT_EQ(top(), web);
}

TEST_F(ReviewScreensTest, OpeningALongReviewIsKeptInTheList) {
    auto home = openHome("CZ3101");
    // The row is given its index and section, which tell the home the place to update: index 0 in
    // section 1 is the first of the other reviews.
    ns::Value row = home->otherComment()[0];
    row.set("index", ns::Value(0));
    row.set("section", ns::Value(1));
    row.set("isExtended", ns::Value(true));
    home->arrowClicked(row);
    EXPECT_TRUE(home->otherComment()[0]["isExtended"].boolValue());
    // The index and the section belong to the message, not to the review, so they must not stay
    // behind in the list.
    EXPECT_FALSE(home->otherComment()[0].contains("index"));
    // The neighbouring row stays closed, so the change went to one review and not to the whole
    // list.
    EXPECT_FALSE(home->otherComment()[1]["isExtended"].boolValue());
}

TEST_F(ReviewScreensTest, ATappedPhotoOpensTheReviewsPhotosAtItsPageToSwipeThrough) {
    auto home = openHome("CZ3101");
    ns::Value row;
    // Looks for a review with three pictures, so there is a page on either side of the one opened.
    // If several match, the last is used.
    for (const auto& r : home->otherComment().asArray())
        if (r["bigImgs"].count() == 3) row = r;
    ASSERT_TRUE(row.isDictionary());
    // The index counts from 0 and the title from 1, so index 1 opens as "2/3".
    row.set("selectIndex", ns::Value(1));
    home->performNamedCellAction("showPhoto:", row);
    ui::testing::advance(1);
    auto gallery = std::dynamic_pointer_cast<ReviewPhotoGalleryController>(top());
    ASSERT_TRUE(gallery);
    ASSERT_EQ(gallery->bigURLs().size(), 3u);
    EXPECT_EQ(gallery->title(), "2/3");
    const double width = gallery->view()->bounds().width();
    // One page width to the right is page 1. Checking the offset shows that the scroller really
    // moved and not just the title.
    EXPECT_NEAR(gallery->scroller()->scroller()->contentOffset().x, width, 0.5);
    // The picture arrives some time after the page, so this waits up to ten seconds for it. The
    // page view may not exist yet, hence the first half of the condition.
    ns::Clock::runUntil([&] { return gallery->pageView(1) && gallery->pageView(1)->image(); }, 10);
    EXPECT_TRUE(gallery->pageView(1)->image());

    // Swiping left brings in the page on the right, the last of the three.
    ui::testing::swipe(*gallery->scroller(), ui::testing::SwipeDirection::Left, 200);
    ui::testing::advance(1);
    EXPECT_EQ(gallery->title(), "3/3");
    ns::Clock::runUntil([&] { return gallery->pageView(2)->image() != nullptr; }, 10);
    EXPECT_TRUE(gallery->pageView(2)->image());
    shot("review-gallery");
}

TEST_F(ReviewScreensTest, TheTextKeeps399CharactersAndTheCounterCountsAsTyped) {
    auto screen = openWriting(ns::Value::emptyArray());
    // 399 letters and one more make 400, and the last is cut off. The counter reads 399/400, so
    // the number after the slash is never reached.
    typeInto(*screen, std::string(399, 'a') + "b");
    EXPECT_EQ(ns::utf16Length(screen->textView()->text()), 399u);
    EXPECT_EQ(screen->wordLabel()->text(), "399/400");
    typeInto(*screen, std::string(500, 'c'));
    // A paste far over the limit ends at the same length as one character too many.
    EXPECT_EQ(screen->characterCount(), 399);
    EXPECT_EQ(screen->wordLabel()->text(), "399/400");
    EXPECT_EQ(screen->wordLabel()->textColor(), ui::Color::redColor());
    // Chinese characters count one each.
    std::string han;
    // 450 characters are 1350 bytes in UTF-8. Being cut to 399 shows that the limit counts
    // characters and not bytes.
    for (int i = 0; i < 450; ++i) han += "好";
    typeInto(*screen, han);
    EXPECT_EQ(screen->characterCount(), 399);
    // A return ends editing and is not inserted.
    EXPECT_EQ(screen->textViewShouldChangeTextInRange(*screen->textView(), {0, 0}, "\n"), false);
}

TEST_F(ReviewScreensTest, TheScoreRowsFollowTheItemsAndTheSubmitCarriesThem) {
    // The item with id 1000 is the overall score and gets a row of its own at the top. The others
    // are listed below it.
    auto screen = openWriting(ns::Value::array({ns::Value::dictionary({{"id", 1000}, {"title", "总体评价"}}),
                                                ns::Value::dictionary({{"id", 1001}, {"title", "准点"}}),
                                                ns::Value::dictionary({{"id", 1002}, {"title", "服务"}})}));
    ASSERT_EQ(screen->starArray().size(), 3u);
    EXPECT_EQ(screen->starArray()[0]->frame().origin.y, 22);
    // The items start at 67, as the second half shows, and each takes 30: the second of them
    // stands at 67 + 30 = 97.
    EXPECT_EQ(screen->starArray()[2]->frame().origin.y, 97);
    // The two items below the overall row push the text down by 2 × 30 = 60.
    EXPECT_EQ(screen->textView()->frame().origin.y, 99 + 60);
    // The stars start at 120 and are 25 wide. 120 + 75 + 5 = 200 lies just inside the fourth star,
    // so the score becomes 4.
    screen->starArray()[0]->handleTouchAt(120 + 25 * 3 + 5);
    const ns::Value params = screen->reviewParams();
    EXPECT_EQ(params["content"].stringValue(), "");
    EXPECT_EQ(params["flightNo"].stringValue(), "MU5101");
    EXPECT_EQ(params["dept"].stringValue(), "CAN");
    // What has not been given is left out of the call: no cabin and no picture keys.
    EXPECT_FALSE(params.contains("cabin"));
    EXPECT_FALSE(params.contains("sImageKeys"));
    ASSERT_EQ(params["items"].count(), 3u);
    EXPECT_EQ(params["items"][0]["id"].stringValue(), "1000");
    EXPECT_DOUBLE_EQ(params["items"][0]["starScore"].doubleValue(), 4);
    // The touch goes into starScore. The score field beside it still reads "0".
    EXPECT_EQ(params["items"][0]["score"].stringValue(), "0");
    EXPECT_EQ(params["items"][1]["title"].stringValue(), "准点");
    EXPECT_DOUBLE_EQ(params["items"][1]["starScore"].doubleValue(), 0);

    // No overall item: no overall row, the items still start below the band.
    auto plain = openWriting(ns::Value::array({ns::Value::dictionary({{"id", 1001}, {"title", "准点"}})}));
    ASSERT_EQ(plain->starArray().size(), 1u);
    EXPECT_EQ(plain->starArray()[0]->frame().origin.y, 67);
}

TEST_F(ReviewScreensTest, AlbumPhotosLandInTheOrderTheirRepliesComeAndOneFailureShowsOnce) {
    // With no server each of the three real uploads fails. The successful replies are then fed in
    // by hand, in an order the test controls.
    useClosedPort();
    auto screen = openWriting(ns::Value::emptyArray());
    // Three different widths, so the pictures are distinct objects that can be told apart in the
    // slots.
    const std::vector<ui::ImagePtr> pictures = {picture(40, 30), picture(50, 30), picture(60, 30)};
    screen->uploadPhoto(0);
    chooseInSheet("相册");
    ASSERT_TRUE(presentedPicker());
    // The real picker is closed again and its result is handed to the screen directly, so nothing
    // has to be picked from an album.
    presentedPicker()->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);
    screen->albumPickerDidFinishPicking(pictures);
    settle();
    // Three uploads failed, but one alert is shown for the whole pick.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alertText(), "上传图片失败");
    dismissAlerts();
    EXPECT_EQ(screen->successNum(), 0);

    // The index in a reply says which picked picture it belongs to, while the slot goes by
    // arrival. Reply 2 comes first, so slot 0 shows the third picture.
    for (long index : {2L, 0L, 1L})
        screen->uploadImageSuccess(ns::Value::dictionary(
            {{"pstatus", "1"}, {"index", ns::Value(std::to_string(index))},
             {"originalImageName", ns::Value("k" + std::to_string(index))}}));
    ASSERT_EQ(screen->photoArray().count(), 3u);
    const long order[] = {2, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->photoArray()[i]["selectedImage"].objectAs<ui::Image>(), pictures[std::size_t(order[i])]);
        EXPECT_EQ(screen->photoViewArray()[i]->image(), pictures[std::size_t(order[i])]);
        EXPECT_TRUE(screen->slotHoldsPhoto(long(i)));
    }
    EXPECT_EQ(screen->successNum(), 3);

    // The browser removes the middle one: the third moves up, slot 2 offers "add".
    ns::Value remaining = ns::Value::array({screen->photoArray()[0], screen->photoArray()[2]});
    screen->updatePhotoViewsDelelet(remaining, screen->photoArray()[1]);
    EXPECT_EQ(screen->photoViewArray()[1]->image(), pictures[1]);
    EXPECT_EQ(screen->photoViewArray()[2]->image(), ui::Image::imageNamed("photo.png"));
    EXPECT_FALSE(screen->photoViewArray()[2]->isHidden());
    // The count goes down with the removal, so it goes on matching the photos held.
    EXPECT_EQ(screen->successNum(), 2);
    // The keys follow the slots and not the order of picking, and small and big pictures share the
    // same keys.
    EXPECT_EQ(screen->reviewParams()["sImageKeys"], ns::Value::array({"k2", "k1"}));
    EXPECT_EQ(screen->reviewParams()["bImageKeys"], screen->reviewParams()["sImageKeys"]);
}

TEST_F(ReviewScreensTest, PickedPhotosUploadForRealAndTheReviewIsPublished) {
    // The uploads and the review go to the sample server in this test, so a session is needed.
    logIn();
    auto screen = openWriting(ns::Value::emptyArray());
    screen->uploadPhoto(0);
    chooseInSheet("相册");
    ASSERT_TRUE(presentedPicker());
    presentedPicker()->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);
    screen->albumPickerDidFinishPicking({picture(40, 30), picture(50, 30)});
    settle();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(screen->photoArray().count(), 2u);
    // Two photos fill slots 0 and 1, and slot 2 is on show to take another.
    EXPECT_FALSE(screen->photoViewArray()[2]->isHidden());
    typeInto(*screen, "第一次坐这趟航班");
    shot("review-add");
    screen->addReview();
    settle();
    const auto published = sent("API_MYJOURNEY_PULISHREVIEW");
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0]["sImageKeys"].count(), 2u);
    EXPECT_EQ(published[0]["content"].stringValue(), "第一次坐这趟航班");
    // A published review closes its screen, unlike the refused one in the next test.
    EXPECT_NE(top(), screen);
}

TEST_F(ReviewScreensTest, ARefusedReviewShowsTheReasonAndKeepsEverything) {
    auto screen = AddReviewViewController::create();
    ns::Value dic = journey("CA1501");
    screen->setDataDic(dic);
    push(screen);
    // A reply without an index, as for a single photo. It gives the review the key k0, which must
    // outlast the refusal.
    screen->uploadImageSuccess(ns::Value::dictionary({{"pstatus", "1"}, {"originalImageName", "k0"}}));
    typeInto(*screen, "好");
    screen->addReview();
    settle();
    EXPECT_EQ(alertText(), "航班尚未落地，暂时不能点评");
    dismissAlerts();
    EXPECT_EQ(top(), screen);
    // Sent again with nothing entered anew. The second call shows that the screen still accepts a
    // submit and still has the photo's key.
    screen->addReview();
    settle();
    dismissAlerts();
    const auto published = sent("API_MYJOURNEY_PULISHREVIEW");
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1]["sImageKeys"], ns::Value::array({"k0"}));
}

TEST_F(ReviewScreensTest, TheFollowUpNeedsATextOfAtMost59AndSavesACameraPicture) {
    auto screen = AdditionalReviewController::create();
    screen->setDataDic(ns::Value::dictionary({{"topicId", 7101}}));
    push(screen);
    EXPECT_EQ(screen->wordLabel()->text(), "0/60");
    // No text yet, so this attempt ends in an alert. The single call counted at the end confirms
    // that it sent nothing.
    screen->addReview();
    EXPECT_EQ(alertText(), "请填写点评内容");
    dismissAlerts();
    // Sixty letters typed and 59 kept, one less than the number the counter shows after its slash.
    typeInto(*screen, std::string(59, 'a') + "b");
    EXPECT_EQ(screen->characterCount(), 59);

    // The album may already hold pictures, so the test compares with its size beforehand.
    const std::size_t album = ui::SavedPhotosAlbum::albumFiles().size();
    auto picker = ui::ImagePickerController::create();
    // The picture goes two ways: a copy is saved in the album and the picture itself is uploaded,
    // which fills slot 0 and opens slot 1.
    screen->imagePickerControllerDidFinishPickingImage(*picker, picture(80, 60), {});
    settle();
    EXPECT_EQ(ui::SavedPhotosAlbum::albumFiles().size(), album + 1);
    EXPECT_EQ(screen->photoArray().count(), 1u);
    EXPECT_FALSE(screen->photoViewArray()[1]->isHidden());

    screen->addReview();
    settle();
    const auto sentAdd = sent("API_MYJOURNEY_PULISHADDITIONREVIEW");
    ASSERT_EQ(sentAdd.size(), 1u);
    // The follow-up is tied to the review by that review's topicId, the one value the screen was
    // given.
    EXPECT_EQ(sentAdd[0]["topicId"].intValue(), 7101);
    EXPECT_EQ(sentAdd[0]["sImageKeys"].count(), 1u);
    EXPECT_NE(top(), screen);
}

TEST_F(ReviewScreensTest, TheDetailClosesWhenItsOnlyReviewIsDeleted) {
    logIn();
    auto detail = ReviewDetailViewController::create();
    detail->setData(ns::Value::dictionary({{"topicId", 6401}, {"isSelf", "1"}, {"content", "好"},
                                           {"additionComment", ns::Value::dictionary({{"topicId", 6402}, {"content", "补"}})}}));
    // The reload after the deletion asks for this flight. The detail closes once that answer is
    // in, so the flight must be one that brings no own review back.
    ns::Value flight = journey("ZZ9999");
    detail->setDataDic(flight);
    auto home = ReviewHomeViewController::create();
    // The home goes underneath first, so there is a known screen to come back to.
    push(home);
    push(detail);
    EXPECT_FALSE(detail->reviewCell()->isHidden());
    detail->performNamedCellAction("deleteAdditionReview:", detail->data());
    alerts().back()->clickButtonAtIndex(1);
    settle();
    const auto deletes = sent("API_MYJOURNEY_DELETEREVIEW");
    ASSERT_EQ(deletes.size(), 1u);
    // The addition's own id from the nested dictionary, not 6401 of the review around it.
    EXPECT_EQ(deletes[0]["topicId"].stringValue(), "6402");
    EXPECT_EQ(deletes[0]["type"].intValue(), 1);
    const auto reload = sent("API_MYJOURNEY_GETREVIEWDETAIL");
    ASSERT_FALSE(reload.empty());
    // The home below can make the same call, so the last one is looked at. It carries the detail's
    // flight and asks for ten rows, where the home's opening call asks with 0.
    EXPECT_EQ(reload.back()["flightNo"].stringValue(), "ZZ9999");
    EXPECT_EQ(reload.back()["pageSize"].intValue(), 10);
    ui::testing::advance(1);
    EXPECT_EQ(top(), home);
}

TEST_F(ReviewScreensTest, TheJourneyDetailReachesTheReviewHomeByName) {
    // The screen is made from its class name as text and filled by property name, so renaming the
    // class or dataDic would break callers without a compile error.
    auto screen = FunctionProxy::makeScreen("ReviewHomeViewController");
    ASSERT_TRUE(std::dynamic_pointer_cast<ReviewHomeViewController>(screen));
    screen->setValueForKey("dataDic", journey("CZ3101"));
    EXPECT_EQ(std::dynamic_pointer_cast<ReviewHomeViewController>(screen)->dataDic()["flightNo"].stringValue(), "CZ3101");
    // The row's cell class has to be found by its name as well.
    EXPECT_TRUE(ns::Class::named("MyFlightReviewCell"));
}

}  // namespace community_testing
