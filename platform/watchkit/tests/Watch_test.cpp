// The watch: scenes built from the interface description, the life cycle of
// presented sets, the flow layout, notices and the hand-off exchange.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ns/HandoffExchange.h"
#include "ns/Settings.h"
#include "ui/ScrollView.h"
#include "ui/Testing.h"
#include "watchkit/InterfaceDevice.h"
#include "watchkit/Storyboard.h"
#include "watchkit/Watch.h"

namespace watch_test {

// One list shared by every controller in a test. SetUp empties it, and tests empty it again midway
// so that a comparison covers only the steps after that point.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes its life cycle to the journal under className(), so subclasses that inherit these hooks
// appear under their own names.
class PageA : public watchkit::InterfaceController {
    ZEL_OBJECT(PageA, watchkit::InterfaceController)
public:
    std::shared_ptr<watchkit::InterfaceLabel> label;
    std::string seenInInit;
    // Looks at the outlet right after the base init returns, which is the earliest moment a
    // subclass could use it; "outlet" means that it was already connected by then.
    void init() override {
        InterfaceController::init();
        seenInInit = label ? "outlet" : "none";
    }
    void awakeWithContext(const ns::Value& context) override {
        // No context in these tests has an "n", so the expected entries end in a space, as in
        // "watch_test::Home awake ".
        journal().push_back(className() + " awake " + context["n"].stringValue());
        // All pages of a set may get the same context; only the one whose class name equals
        // "current" asks to be shown first.
        if (context["current"].stringValue() == className()) becomeCurrentPage();
    }
    void willActivate() override { journal().push_back(className() + " activate"); }
    void didDeactivate() override { journal().push_back(className() + " deactivate"); }
};

// Adds no behaviour; it exists so that a set can hold two pages the journal tells apart.
class PageB : public PageA {
    ZEL_OBJECT(PageB, PageA)
};

class Home : public PageA {
    ZEL_OBJECT(Home, PageA)
public:
    std::string action(const ns::Value& userInfo) { return userInfo["ActionKey"].stringValue(); }
    // Journals the action so that a test can see where the hand-off falls between awake and
    // activate. The second parameter is left untouched and the returned string is empty.
    std::string actionForUserActivity(const ns::Value& userInfo, ns::Value&) override {
        journal().push_back("home opened with " + action(userInfo));
        return {};
    }
};

// Does not derive from PageA, so it leaves no journal entries; what the glance test reads there
// comes from Home alone.
class Peek : public watchkit::InterfaceController {
    ZEL_OBJECT(Peek, watchkit::InterfaceController)
public:
    void willActivate() override { updateUserActivity("t.handoff", ns::Value::dictionary({{"ActionKey", "Peek"}})); }
};

class Notice : public watchkit::UserNotificationInterfaceController {
    ZEL_OBJECT(Notice, watchkit::UserNotificationInterfaceController)
public:
    std::shared_ptr<watchkit::InterfaceLabel> label;
    // The text is set before completion reports the custom interface. The label must be connected
    // by then, since it is used without a check.
    void didReceiveRemoteNotification(const ns::Value& payload, const Completion& completion) override {
        label->setText(payload["s"]["fn"].stringValue());
        completion(watchkit::NotificationInterfaceType::Custom);
    }
};

// A plain object rather than a controller: the table makes one per row, and the row type's builder
// connects its label.
class Row : public ns::Object {
    ZEL_OBJECT(Row, ns::Object)
public:
    std::shared_ptr<watchkit::InterfaceLabel> label;
};

}  // namespace watch_test

ZEL_DEFINE_CLASS(watch_test::PageA)
ZEL_DEFINE_CLASS(watch_test::PageB)
ZEL_DEFINE_CLASS(watch_test::Home)
ZEL_DEFINE_CLASS(watch_test::Peek)
ZEL_DEFINE_CLASS(watch_test::Notice)
ZEL_DEFINE_CLASS(watch_test::Row)

namespace watch_test {

using watchkit::Storyboard;
using watchkit::Watch;

// Watch and Storyboard keep static state across tests, so the fixture clears both before and after
// each one and registers the same scenes afresh.
class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ns::Settings::shared()->setOverride("screen.width", ns::Value(156));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(195));
        journal().clear();
        // The scenes below refer to their classes by string only; this loop calls classObject() on
        // each class and has no use for the pointers.
        for (const ns::Class* c : {&PageA::classObject(), &PageB::classObject(), &Home::classObject(),
                                   &Peek::classObject(), &Notice::classObject(), &Row::classObject()})
            (void)c;
        Watch::reset();
        Storyboard::clear();
        // One builder serves Home, PageA and PageB: it gets the base type, and the cast succeeds
        // for PageA and whatever derives from it.
        auto labelled = [](watchkit::InterfaceController& c, watchkit::InterfaceGroup& root) {
            auto label = watchkit::InterfaceLabel::create();
            root.addChild(label);
            if (auto* a = dynamic_cast<PageA*>(&c)) a->label = label;
        };
        Storyboard::addScene("watch_test::Home", labelled);
        Storyboard::addScene("watch_test::PageA", labelled);
        Storyboard::addScene("watch_test::PageB", labelled);
        Storyboard::addScene("watch_test::Peek", [](auto&, auto&) {});
        Storyboard::addScene("watch_test::Notice", [](watchkit::InterfaceController& c, watchkit::InterfaceGroup& root) {
            auto label = watchkit::InterfaceLabel::create();
            root.addChild(label);
            static_cast<Notice&>(c).label = label;
        });
        // "RowType" is the key a table passes to setNumberOfRows; the second string names the
        // class made for each row, which is what makes the static_cast to Row valid.
        Storyboard::addRowType("RowType", "watch_test::Row", [](ns::Object& row, watchkit::InterfaceGroup& group) {
            auto label = watchkit::InterfaceLabel::create();
            group.addChild(label);
            static_cast<Row&>(row).label = label;
        });
        Storyboard::setMainScene("watch_test::Home");
        Storyboard::setGlanceScene("watch_test::Peek");
        // "Delay" is matched against the category inside the payload's "aps" dictionary.
        Storyboard::setNotificationScene("Delay", "watch_test::Notice");
    }
    void TearDown() override {
        Watch::reset();
        Storyboard::clear();
    }
    // Two parts matter: aps.category picks the scene, and s.fn is the text that Notice puts in its
    // label.
    static ns::Value delayOfCA1501() {
        return ns::Value::dictionary({{"aps", ns::Value::dictionary({{"category", "Delay"}})},
                                      {"s", ns::Value::dictionary({{"fn", "CA1501"}})}});
    }
    // Gives null if the root controller is not a Home, so a wrong main scene shows up as a null
    // pointer.
    std::shared_ptr<Home> launch() {
        Watch::shared()->launchApp();
        return std::dynamic_pointer_cast<Home>(Watch::shared()->appRoot());
    }
};

TEST_F(WatchTest, OutletsAreConnectedBeforeTheControllersOwnInitGoesOn) {
    auto home = launch();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->seenInInit, "outlet");
    EXPECT_EQ(journal(), (std::vector<std::string>{"watch_test::Home awake ", "watch_test::Home activate"}));
}

TEST_F(WatchTest, APageSetOpensOnThePageThatAskedAndMovesActivationAlongSwipesAndClosing) {
    auto home = launch();
    journal().clear();
    const ns::Value ctx = ns::Value::dictionary({{"current", "watch_test::PageB"}});
    // Contexts pair with names by position. Both pages get the same one here, and it names PageB,
    // so the set should open on index 1 instead of 0.
    home->presentControllerWithNames({"watch_test::PageA", "watch_test::PageB"}, {ctx, ctx});
    auto watch = Watch::shared();
    ASSERT_EQ(watch->presentedPages().size(), 2u);
    EXPECT_EQ(watch->currentPageIndex(), 1);
    // Both pages wake before Home is deactivated, and only the page on show is activated; PageA
    // stays silent until it is swiped to.
    EXPECT_EQ(journal(), (std::vector<std::string>{"watch_test::PageA awake ", "watch_test::PageB awake ",
                                                   "watch_test::Home deactivate", "watch_test::PageB activate"}));
    journal().clear();
    watch->showPage(0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"watch_test::PageB deactivate", "watch_test::PageA activate"}));
    journal().clear();
    // No page set a title, so this is the one the screen supplies by itself.
    EXPECT_EQ(watch->screen()->closeTitle(), "取消");
    EXPECT_TRUE(watch->screen()->pressClose());
    EXPECT_TRUE(watch->presentedPages().empty());
    EXPECT_EQ(journal(), (std::vector<std::string>{"watch_test::PageA deactivate", "watch_test::Home activate"}));
    // The first screen is not presented: closing it does nothing.
    journal().clear();
    home->dismissController();
    EXPECT_TRUE(journal().empty());
}

TEST_F(WatchTest, ANameNoPageHasOpensTheFirstPageAndWristDownDeactivates) {
    auto home = launch();
    // Home is not in the set, so neither page calls becomeCurrentPage and the index stays at 0.
    const ns::Value ctx = ns::Value::dictionary({{"current", "watch_test::Home"}});
    home->presentControllerWithNames({"watch_test::PageA", "watch_test::PageB"}, {ctx, ctx});
    auto watch = Watch::shared();
    EXPECT_EQ(watch->currentPageIndex(), 0);
    journal().clear();
    // Only the current page hears of the wrist going down and up; an entry from PageB or Home
    // would break the comparison.
    watch->deactivate();
    watch->activate();
    EXPECT_EQ(journal(), (std::vector<std::string>{"watch_test::PageA deactivate", "watch_test::PageA activate"}));
}

TEST_F(WatchTest, TheFlowLayoutStacksShownObjectsAndSkipsHiddenOnes) {
    auto group = watchkit::InterfaceGroup::create();
    group->setSpacing(2);
    auto a = watchkit::InterfaceButton::create();
    auto b = watchkit::InterfaceButton::create();
    auto c = watchkit::InterfaceButton::create();
    a->setTitle("a");
    b->setTitle("b");
    // A fixed height that differs from the 36 the titled buttons get, so the sums below show which
    // object was counted.
    c->setHeight(10);
    for (auto& o : {a, b, c}) group->addChild(o);
    b->setHidden(true);
    // a takes 36, the spacing adds 2, so c starts at 38 and the total is 38 + 10 = 48. The hidden
    // b adds neither its height nor a second gap; if it counted, the total would be 86.
    group->layoutInFrame({0, 0, 100, 200});
    EXPECT_EQ(a->view()->frame(), (cg::Rect{0, 0, 100, 36}));
    EXPECT_EQ(c->view()->frame(), (cg::Rect{0, 38, 100, 10}));
    EXPECT_DOUBLE_EQ(group->fittingSize(100).height, 48);
    // Across, a relative width takes its share and a trailing object sits at the right.
    auto row = watchkit::InterfaceGroup::create();
    row->setLayout(watchkit::InterfaceGroup::Layout::Horizontal);
    row->setSpacing(0);
    auto left = watchkit::InterfaceButton::create();
    left->setTitle("l");
    left->setWidth(watchkit::Dimension::relative(0.25));
    auto right = watchkit::InterfaceButton::create();
    right->setTitle("r");
    right->setWidth(20);
    right->setHorizontalAlignment(watchkit::Alignment::Trailing);
    row->addChild(left);
    row->addChild(right);
    // The left button gets 0.25 * 100 = 25. The trailing one keeps its width of 20 and ends at the
    // right edge, so it starts at 100 - 20 = 80.
    row->layoutInFrame({0, 0, 100, 36});
    EXPECT_EQ(left->view()->frame(), (cg::Rect{0, 0, 25, 36}));
    EXPECT_EQ(right->view()->frame(), (cg::Rect{80, 0, 20, 36}));
}

// As on the watch, a group of relative height 1 fills the visible page and
// what follows it lies below, reached by scrolling.
TEST_F(WatchTest, AFullPageGroupFillsThePageAndWhatFollowsScrollsIntoView) {
    std::shared_ptr<watchkit::InterfaceGroup> card;
    std::shared_ptr<watchkit::InterfaceButton> after;
    // Takes the place of the PageB scene from SetUp for this test. The builder writes to the two
    // locals by reference, so it must run while the test body is still active.
    Storyboard::addScene("watch_test::PageB", [&](watchkit::InterfaceController&, watchkit::InterfaceGroup& root) {
        card = watchkit::InterfaceGroup::create();
        card->setHeight(watchkit::Dimension::relative(1));
        card->addChild(watchkit::InterfaceLabel::create());
        after = watchkit::InterfaceButton::create();
        after->setTitle("after");
        root.addChild(card);
        root.addChild(after);
    });
    auto home = launch();
    home->presentControllerWithNames({"watch_test::PageB"}, {ns::Value::emptyDictionary()});
    // The frames are read directly afterwards, so the layout has to be carried out first.
    Watch::shared()->screen()->view()->layoutIfNeeded();
    ASSERT_TRUE(card && after);
    // Expects the card's parent to be the root group's view and that view's parent to be the
    // scroll view; any other nesting gives null and ends the test at the assertion.
    auto* scroll = dynamic_cast<ui::ScrollView*>(card->view()->superview()->superview());
    ASSERT_TRUE(scroll);
    const double page = scroll->bounds().size.height;
    // Both rectangles are converted to the scroll view's coordinates, as their own bounds could
    // not be compared with each other.
    const cg::Rect cardRect = card->view()->convertRectToView(card->view()->bounds(), scroll);
    const cg::Rect afterRect = after->view()->convertRectToView(after->view()->bounds(), scroll);
    EXPECT_LE(cardRect.maxY(), page + 0.5);
    // The card may fall short of the page by up to a fifth, but it must not shrink to the height
    // of its label.
    EXPECT_GE(cardRect.size.height, page * 0.8);
    EXPECT_GE(afterRect.minY(), cardRect.maxY());
    ASSERT_GE(scroll->contentSize().height, afterRect.maxY());
    // Scrolled to the end, the button is on screen.
    scroll->setContentOffset({0, scroll->contentSize().height - page});
    const cg::Rect seen = after->view()->convertRectToView(after->view()->bounds(), scroll);
    // Compared with the scroll view's bounds and not with zero, because the bounds' origin moves
    // along with the content offset.
    EXPECT_GE(seen.minY(), scroll->bounds().minY());
    EXPECT_LE(seen.maxY(), scroll->bounds().maxY() + 0.5);
}

TEST_F(WatchTest, TableRowsAreRowControllersWithTheirOutletsAndTapsReachTheController) {
    auto table = watchkit::InterfaceTable::create();
    // Starts at -1, which is no row, so a handler that never ran cannot pass for a tap on row 0.
    long tapped = -1;
    table->setSelectionHandler([&tapped](watchkit::InterfaceTable&, long row) { tapped = row; });
    table->setNumberOfRows(3, "RowType");
    ASSERT_EQ(table->numberOfRows(), 3);
    auto row = std::dynamic_pointer_cast<Row>(table->rowControllerAtIndex(2));
    ASSERT_TRUE(row && row->label);
    // Three rows have the indexes 0 to 2; asking for one past the end gives null.
    EXPECT_FALSE(table->rowControllerAtIndex(3));
    table->selectRow(1);
    EXPECT_EQ(tapped, 1);
    table->setNumberOfRows(0, "RowType");
    EXPECT_EQ(table->numberOfRows(), 0);
}

TEST_F(WatchTest, TheActiveScreensActivityIsAdvertisedAndTheGlanceOpensTheAppWithIt) {
    auto watch = Watch::shared();
    watch->showGlance();
    auto advertised = ns::HandoffExchange::latest("group.ZelvanePro");
    ASSERT_TRUE(advertised);
    EXPECT_EQ(advertised->program, "watch");
    EXPECT_EQ(advertised->type, "t.handoff");
    EXPECT_EQ(advertised->userInfo["ActionKey"].stringValue(), "Peek");
    // The second argument names the program that is asking, and what it advertised itself is not
    // handed back to it.
    EXPECT_FALSE(ns::HandoffExchange::latest("group.ZelvanePro", "watch"));
    EXPECT_TRUE(watch->openFromGlance());
    // The app was not launched before, so opening from the glance wakes Home, hands it the
    // glance's activity and only then activates it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"watch_test::Home awake ", "home opened with Peek",
                                                   "watch_test::Home activate"}));
    // The glance has already been left, so there is nothing more to open from.
    EXPECT_FALSE(watch->openFromGlance());
}

TEST_F(WatchTest, ANoticeShowsItsCategorysSceneAndOtherCategoriesHaveNone) {
    auto watch = Watch::shared();
    ASSERT_TRUE(watch->showRemoteNotification(delayOfCA1501()));
    auto notice = std::dynamic_pointer_cast<Notice>(watch->notification());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->label->text(), "CA1501");
    EXPECT_EQ(watch->notificationType(), watchkit::NotificationInterfaceType::Custom);
    EXPECT_TRUE(notice->isActive());
    watch->dismissNotification();
    EXPECT_EQ(watch->showing(), Watch::Showing::App);
    // No scene is registered for "Other", so the notice is refused with false.
    EXPECT_FALSE(watch->showRemoteNotification(
        ns::Value::dictionary({{"aps", ns::Value::dictionary({{"category", "Other"}})}})));
}

// A notice longer than the screen keeps its actions after the text, not over it.
TEST_F(WatchTest, ANoticesActionsFollowItsTextAndALongTextScrollsToThem) {
    auto watch = Watch::shared();
    ASSERT_TRUE(watch->showRemoteNotification(delayOfCA1501()));
    auto notice = std::dynamic_pointer_cast<Notice>(watch->notification());
    ASSERT_TRUE(notice);
    // Zero means no limit on lines; with a limit the label could cut the text and never grow
    // taller than the screen.
    notice->label->setNumberOfLines(0);
    std::string text;
    for (int i = 0; i < 12; ++i) text += "您关注的航班CA1501因天气原因延误，";
    notice->label->setText(text);
    const auto root = watch->screen()->view();
    root->layoutIfNeeded();
    auto close = ui::testing::findViewWithText("关闭", root.get());
    ASSERT_TRUE(close);
    // Converting to a null view puts both frames in the same outermost coordinates, whatever views
    // lie between them.
    const cg::Rect textFrame = notice->label->view()->convertRectToView(notice->label->view()->bounds(), nullptr);
    const cg::Rect closeFrame = close->convertRectToView(close->bounds(), nullptr);
    EXPECT_GT(textFrame.size.height, root->bounds().size.height);
    EXPECT_GE(closeFrame.origin.y, textFrame.origin.y + textFrame.size.height);
    // The scroll that holds the text reaches the button.
    const ui::View* v = close.get();
    while (v && !dynamic_cast<const ui::ScrollView*>(v)) v = v->superview();
    ASSERT_TRUE(v);
    const auto* scroll = static_cast<const ui::ScrollView*>(v);
    const cg::Rect inScroll = close->convertRectToView(close->bounds(), scroll);
    // The button's lower edge must lie within the content height, or scrolling to the end would
    // still leave part of it out of reach.
    EXPECT_LE(inScroll.origin.y + inScroll.size.height, scroll->contentSize().height);
}

TEST_F(WatchTest, TheCacheTakesOnlyPicturesAndTimersCountInMinutesAndSeconds) {
    auto device = watchkit::InterfaceDevice::currentDevice();
    EXPECT_FALSE(device->addCachedImageWithData(ns::dataFromString("no picture"), "x"));
    EXPECT_EQ(watchkit::InterfaceDevice::screenSizeFor(38), (cg::Size{136, 170}));
    EXPECT_EQ(watchkit::InterfaceDevice::screenSizeFor(42), (cg::Size{156, 195}));
    // 65 is 1 * 60 + 5, and the seconds are padded to two digits.
    EXPECT_EQ(watchkit::InterfaceTimer::textFor(65), "1:05");
    // The sign is dropped: 3725 is 1 * 3600 + 2 * 60 + 5. From an hour on, the hours come first
    // and the minutes are padded too.
    EXPECT_EQ(watchkit::InterfaceTimer::textFor(-3725), "1:02:05");
}

}  // namespace watch_test
