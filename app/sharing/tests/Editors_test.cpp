// The share editors: the text editor, the share-mode choice, the watermark
// camera, the brush editor and the nearby picture panel.

#include "SharingTestSupport.h"
#include "app/sharing/BrushViewController.h"
#include "app/sharing/CameraModelSelectViewController.h"
#include "app/sharing/CustomImagePickerController.h"
#include "app/sharing/MultiPeerImageView.h"
#include "app/sharing/ShareDetailViewController.h"
#include "ui/Button.h"
#include "ui/GraphicsContext.h"
#include "ui/Label.h"

namespace editors_test {

// A share delegate that records what it is handed; answersPlatform off
// makes it one without shareWithPlatform.
class RecordingShareDelegate : public ShareDelegate {
public:
    // Read at each call, so a test can switch it off after SetUp and an editor that already holds
    // the delegate meets the new answer.
    bool answersPlatform = true;
    // One list for all methods, in order of arrival. The tests compare it as a whole, so an extra,
    // missing or swapped call fails. What was handed over is kept apart, in text and image.
    std::vector<std::string> calls;
    std::string text;
    ui::ImagePtr image;
    bool setShareContent(const std::string& t) override {
        text = t;
        calls.push_back("content");
        return true;
    }
    bool updateShareImage(const ui::ImagePtr& i) override {
        image = i;
        calls.push_back("image");
        return true;
    }
    bool shareWithPlatform(const std::string& p) override {
        // Refuses before recording, so a refused attempt leaves no entry and the list shows just
        // what the editor did instead.
        if (!answersPlatform) return false;
        calls.push_back("platform:" + p);
        return true;
    }
    // The comma operator runs push_back first, drops its void result and returns true. The five
    // methods below work the same way.
    bool shareToSinaWeibo() override { return calls.push_back("sina"), true; }
    bool shareToTencentWeibo() override { return calls.push_back("tqq"), true; }
    bool shareToQQZone() override { return calls.push_back("qzone"), true; }
    bool shareToWeixin() override { return calls.push_back("weixin"), true; }
    bool shareToWeixinFriends() override { return calls.push_back("friends"), true; }
    bool shareSMSData() override { return calls.push_back("sms"), true; }
};

class Editors : public sharing_testing::SharingTest {
protected:
    void SetUp() override {
        SharingTest::SetUp();
        // Kept for the whole test because the checks compare the pointer, not the pixels: the same
        // image object must come out at the other end.
        picture = ui::Image::imageNamed("share_imge.png");
        delegate = std::make_shared<RecordingShareDelegate>();
    }
    // Puts a ready text editor on top of the navigation stack. The target goes in twice, as the
    // number plat and as the text platformStr, since the delegate may refuse the text and leave
    // the choice to the number.
    std::shared_ptr<ShareDetailViewController> editor(long plat, const std::string& platform) {
        auto e = ShareDetailViewController::create();
        e->setTitle("分享航班");
        e->setShareDictionary(ns::Value::dictionary(
            {{"sharecontent", "原来的话"}, {"plat", plat}, {"platformStr", platform}}));
        e->setShareImage(picture);
        nav->pushViewController(e, false);
        e->setDelegate(delegate);
        // Callers look at the text view and its focus as soon as this returns, so the UI first
        // gets half a second of test time.
        ui::testing::advance(0.5);
        return e;
    }
    ui::ImagePtr picture;
    std::shared_ptr<RecordingShareDelegate> delegate;
};

TEST_F(Editors, TheTextEditorHandsBackPictureTextAndPlatform) {
    auto e = editor(3, "微信分享");
    EXPECT_EQ(e->textView()->text(), "原来的话");
    EXPECT_TRUE(e->textView()->isFirstResponder());
    EXPECT_EQ(e->thumbnail()->image(), picture);
    // A pasted text with line breaks goes in; a typed line break sends.
    EXPECT_EQ(e->textViewShouldChangeTextInRange(*e->textView(), {0, 0}, "第一行\n第二行"), std::optional<bool>(true));
    // Emptied so that the send below covers a share without text. The delegate's text starts out
    // empty too, so it is the "content" entry in calls that proves the text was handed over.
    e->textView()->setText("");
    // False keeps the line break out of the text view. The same call does the sending; the test
    // never calls send() itself.
    EXPECT_EQ(e->textViewShouldChangeTextInRange(*e->textView(), {0, 0}, "\n"), std::optional<bool>(false));
    // Picture first, then text, then platform. The delegate accepted the platform, so no index
    // method follows, although index 3 has one ("weixin" in the next test).
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"image", "content", "platform:微信分享"}));
    EXPECT_EQ(delegate->text, "");
    EXPECT_EQ(delegate->image, picture);
    // Sending does not pop the editor.
    EXPECT_EQ(nav->topViewController(), e);
}

TEST_F(Editors, WithoutShareWithPlatformTheIndexChooses) {
    delegate->answersPlatform = false;
    // Index 6 lies just past the last known target; its empty name stands for no third call. Each
    // case passes the platform text "x", so only the index can make the difference.
    const std::vector<std::pair<long, std::string>> cases = {{0, "sina"}, {1, "tqq"}, {2, "qzone"}, {3, "weixin"},
                                                             {4, "friends"}, {5, "sms"}, {6, ""}};
    for (const auto& [plat, call] : cases) {
        // The delegate is shared by all passes, so the entries of the pass before must go first.
        delegate->calls.clear();
        auto e = editor(plat, "x");
        e->send();
        std::vector<std::string> expected{"image", "content"};
        // For index 6 the list stays at image and content: both are handed over even when no
        // target follows.
        if (!call.empty()) expected.push_back(call);
        EXPECT_EQ(delegate->calls, expected) << plat;
        // Takes the editor off again so that each pass starts from the same stack.
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(Editors, BackFromTheEditorCallsNothing) {
    auto e = editor(0, "新浪微博分享");
    // An unsaved change makes the check stricter: leaving must not hand over the edited text
    // either.
    e->textView()->setText("改过的");
    e->back();
    ui::testing::advance(1);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(Editors, TheModesLeadToTheirEditors) {
    auto modes = CameraModelSelectViewController::create();
    modes->setShareDelegate(delegate);
    // One dictionary serves all the routes below. Only sharetype changes between them, and that
    // value decides where button 1 leads.
    auto dict = ns::Value::dictionary({{"sharecontent", "行程分享"},
                                       {"screenimage", std::static_pointer_cast<ns::Object>(picture)},
                                       {"sharetype", "1"},
                                       {"plat", 0},
                                       {"platformStr", "新浪微博分享"},
                                       {"sharedata", ns::Value::emptyDictionary()}});
    modes->setShareDictionary(dict);
    nav->pushViewController(modes, false);
    ui::testing::advance(0.5);
    EXPECT_EQ(modes->title(), "分享模式");
    ASSERT_TRUE(ui::testing::findViewWithText("拍照分享－我的分享我做主", modes->view().get()));
    // Searches the pager's direct subviews, skips those that are not buttons and returns null if
    // no tag fits. The calls below dereference the result at once, so the pager must hold buttons
    // with tags 0 and 1.
    auto button = [&](long tag) {
        for (const auto& v : modes->pager()->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->tag() == tag) return b;
        return std::shared_ptr<ui::Button>();
    };
    // A flight share's screenshot goes to the text editor.
    modes->chooseMode(*button(1));
    ui::testing::advance(0.6);
    auto text = std::dynamic_pointer_cast<ShareDetailViewController>(nav->topViewController());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->title(), "分享航班");
    // The dictionary's screenimage arrives as the editor's share image, the same object and not a
    // copy.
    EXPECT_EQ(text->shareImage(), picture);
    nav->popViewControllerAnimated(false);
    // A trip share (any type but "1") goes to the brush editor with the share text.
    for (const char* type : {"0", "7"}) {
        dict.set("sharetype", type);
        // Handed over again after the change, so the result does not depend on whether the screen
        // shares storage with dict.
        modes->setShareDictionary(dict);
        modes->chooseMode(*button(1));
        ui::testing::advance(0.6);
        auto brush = std::dynamic_pointer_cast<BrushViewController>(nav->topViewController());
        ASSERT_TRUE(brush) << type;
        // The text changes its key on the way: it goes in as sharecontent and the brush editor
        // gets it as weibo.
        EXPECT_EQ(brush->shareDictionary()["weibo"].stringValue(), "行程分享");
        EXPECT_EQ(brush->platformStr(), "新浪微博分享");
        // Back to the mode screen, so that the next choice starts from there again.
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.6);
    }
    // The photo share presents the camera with the share dictionary.
    dict.set("sharetype", "1");
    modes->setShareDictionary(dict);
    modes->chooseMode(*button(0));
    ui::testing::advance(1);
    // The camera is presented and not pushed, so it is looked up over the mode screen and not on
    // the navigation stack.
    auto camera = std::dynamic_pointer_cast<CustomImagePickerController>(presentedOver(modes));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->shareDictionary()["sharetype"].stringValue(), "1");
    camera->dismissViewControllerAnimated(false);
}

TEST(CameraTexts, DurationsAndTheThirdColumn) {
    // 155 minutes are 2 hours with 35 left over. A remainder of zero drops the minutes (120 gives
    // 2小时), while the hours stay even at zero (45 gives 0小时45分).
    EXPECT_EQ(CustomImagePickerController::durationText(155), "2小时35分");
    EXPECT_EQ(CustomImagePickerController::durationText(120), "2小时");
    EXPECT_EQ(CustomImagePickerController::durationText(45), "0小时45分");
    EXPECT_EQ(CustomImagePickerController::durationText(59), "0小时59分");
    EXPECT_EQ(CustomImagePickerController::durationText(0), "0小时");
    auto trip = CustomImagePickerController::flightTexts(
        ns::Value::dictionary({{"sharetype", "0"}, {"sharedata", ns::Value::dictionary({{"pflynum", "CA1501"}})}}));
    // The share data has neither ontime nor flightDuration: the third column falls back to dashes
    // and the duration to that of zero minutes.
    EXPECT_EQ(trip.third, "--");
    EXPECT_EQ(trip.duration, "0小时");
    EXPECT_FALSE(trip.flightShare);
    auto flight = CustomImagePickerController::flightTexts(ns::Value::dictionary(
        {{"sharetype", "1"}, {"sharedata", ns::Value::dictionary({{"ontime", "92%"}, {"flightDuration", "2小时"}})}}));
    EXPECT_EQ(flight.third, "92%");
    // Here the duration is already text and comes through unchanged.
    EXPECT_EQ(flight.duration, "2小时");
}

TEST_F(Editors, TheCameraCombinesThePictureWithTheTemplateShown) {
    // Collects the pictures in a list, so a picture delivered twice would show in the count.
    struct Receiver : CustomImagePickerControllerDelegate {
        std::vector<ui::ImagePtr> photos;
        void cameraPhoto(const ui::ImagePtr& image) override { photos.push_back(image); }
    };
    auto receiver = std::make_shared<Receiver>();
    auto camera = CustomImagePickerController::create();
    camera->setShareDictionary(ns::Value::dictionary(
        {{"sharetype", "1"},
         {"sharedata", ns::Value::dictionary({{"pflycode", "HU7601"}, {"pairport1", "PEK"}, {"pairport2", "HGH"},
                                              {"ontime", "92%"}})}}));
    camera->setCustomDelegate(receiver);
    // Checked before the camera is selected, because everything after it needs the camera source.
    ASSERT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera));
    camera->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    camera->setShowsCameraControls(false);
    root->presentViewController(camera, false);
    ui::testing::advance(1);
    ASSERT_TRUE(camera->overlyView());
    ASSERT_TRUE(camera->contentView()) << "no preview view found";
    EXPECT_EQ(camera->contentView()->tag(), CustomImagePickerController::kPagerTag);
    EXPECT_EQ(camera->pageControl()->numberOfPages(), 4);
    EXPECT_TRUE(ui::testing::findViewWithText("航班号                日期              准点率",
                                              camera->contentView().get()));
    EXPECT_TRUE(ui::testing::findViewWithText("HU7601        " + std::string() + "        92%",
                                              camera->contentView().get()));
    // Template 3, then the picture.
    const double w = camera->contentView()->bounds().size.width;
    // Pages are one view width wide and count from zero, so an offset of 2 * w is page 2, the
    // third template.
    camera->contentView()->setContentOffset({2 * w, 0});
    EXPECT_EQ(camera->pageControl()->currentPage(), 2);
    // The album and back: the bar shows again on the same page.
    camera->album();
    EXPECT_TRUE(camera->overlyView()->isHidden());
    // Cancelling while the album is open leads back to the camera and shows the bar again; it does
    // not close the screen.
    camera->imagePickerControllerDidCancel(*camera);
    ui::testing::advance(1);
    EXPECT_FALSE(camera->overlyView()->isHidden());
    EXPECT_EQ(camera->sourceType(), ui::ImagePickerControllerSourceType::Camera);
    // Two switches cancel out, so the camera ends on the rear device.
    camera->switchCamera();
    camera->switchCamera();
    EXPECT_EQ(camera->cameraDevice(), ui::ImagePickerControllerCameraDevice::Rear);
    ui::ImagePickerMediaInfo info;
    info.originalImage = ui::Image::imageNamed("sharemodeltype1.jpg");
    camera->imagePickerControllerDidFinishPickingMediaWithInfo(*camera, info);
    ASSERT_EQ(receiver->photos.size(), 1U);
    // The result is as wide as the pager, not as wide as the picture handed in; half a point is
    // allowed for rounding.
    EXPECT_NEAR(receiver->photos[0]->size().width, w, 0.5);
    ui::testing::advance(1);
    // The test dismisses nothing itself: delivering the picture closes the camera.
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Editors, APictureWithoutThePagerGoesUnmarked) {
    struct Receiver : CustomImagePickerControllerDelegate {
        ui::ImagePtr photo;
        void cameraPhoto(const ui::ImagePtr& image) override { photo = image; }
    };
    auto receiver = std::make_shared<Receiver>();
    auto camera = CustomImagePickerController::create();
    // This camera is never presented, so the picture arrives without a pager on screen to combine
    // it with.
    camera->setIsSingle(true);
    camera->setCustomDelegate(receiver);
    ui::ImagePickerMediaInfo info;
    info.originalImage = picture;
    camera->imagePickerControllerDidFinishPickingMediaWithInfo(*camera, info);
    // Equal pointers: the picture is passed on as it is, not redrawn.
    EXPECT_EQ(receiver->photo, picture);
}

TEST_F(Editors, TheBrushDrawsErasesAndSharesTheCombinedPicture) {
    auto brush = BrushViewController::createWithImage(
        picture, ns::Value::dictionary({{"weibo", "行程文字"}, {"sharetype", "0"}}));
    // Index 5 is the SMS target, but the delegate accepts the platform text, so "sms" must not
    // appear in the calls below.
    brush->setPlatIndex(5);
    brush->setPlatformStr("短信分享");
    brush->setDelegate(delegate);
    nav->pushViewController(brush, false);
    ui::testing::advance(0.5);
    auto canvas = brush->canvas();
    EXPECT_EQ(canvas->currentSize(), 10);
    EXPECT_EQ(brush->slider()->maximumValue(), 40);
    brush->slider()->setValue(40);
    // The value was set from code, so the test calls the change handler itself to carry the new
    // size to the canvas.
    brush->sliderChanged();
    canvas->touchBegan({5, 5});
    canvas->touchMoved({20, 20}, {5, 5});
    ASSERT_EQ(canvas->arrayStrokes().size(), 1U);
    // The stroke has the slider's 40 and not the initial 10, since the size changed before the
    // touch began. Touching down and moving once gives one stroke of two points.
    EXPECT_EQ(canvas->arrayStrokes()[0].size, 40);
    EXPECT_EQ(canvas->arrayStrokes()[0].points.size(), 2U);
    // Past the bottom edge a moving touch adds nothing.
    const double h = canvas->bounds().size.height;
    // Both the new and the previous point lie below the edge, by 5 and 1, while x is within the
    // canvas, so only the height can rule them out.
    canvas->touchMoved({21, h + 5}, {20, h + 1});
    EXPECT_EQ(canvas->arrayStrokes()[0].points.size(), 2U);

    // Segment 1 turns erasing on: the list of strokes is emptied and the canvas shows its image
    // view. Segment 0 hides that view again.
    brush->segmentControlClickedAtIndex(1);
    EXPECT_TRUE(canvas->canEarse());
    EXPECT_TRUE(canvas->arrayStrokes().empty());
    ASSERT_TRUE(canvas->hasImageView());
    EXPECT_FALSE(canvas->imageView()->isHidden());
    // A move that ends where it started, with no touch down before it, has to be harmless while
    // erasing.
    canvas->touchMoved({5, 5}, {5, 5});
    brush->segmentControlClickedAtIndex(0);
    EXPECT_TRUE(canvas->imageView()->isHidden());

    brush->share();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"image", "content", "platform:短信分享"}));
    EXPECT_EQ(delegate->text, "行程文字");
    EXPECT_EQ(delegate->image, brush->screenImage());
    // Needed beside the comparison above, which two null pointers would also pass.
    ASSERT_TRUE(brush->screenImage());
    EXPECT_EQ(nav->topViewController(), brush);
    brush->back();
    ui::testing::advance(1);
}

TEST_F(Editors, NearbyPanelsStackAndCloseAlone) {
    auto first = MultiPeerImageView::createWithFrame({58, 134, 204, 300}, "小周的手机");
    auto second = MultiPeerImageView::createWithFrame({58, 134, 204, 300}, "");
    window->addSubview(first);
    window->addSubview(second);
    // The device name stands between two fixed pieces of text; an empty name leaves the two
    // joined.
    EXPECT_EQ(first->caption()->text(), "来自于小周的手机分享的图片");
    EXPECT_EQ(second->caption()->text(), "来自于分享的图片");
    first->setImage(picture);
    // Set a second time on purpose: a view added for each picture would show in the count of
    // subviews.
    first->setImage(ui::Image::imageNamed("share_bg.png"));
    ASSERT_EQ(first->subviews().size(), 4U);
    // The picture is the topmost subview. It leaves 20 points free above it and fills the rest of
    // the panel: 300 - 20 = 280.
    EXPECT_EQ(first->subviews().back()->frame(), (cg::Rect{0, 20, 204, 280}));
    first->close();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_NE(second->superview(), nullptr);
}

}  // namespace editors_test
