/*
 * Checks views that cover or open over others, and picture views that zoom, by sending taps at
 * window coordinates and reading the resulting frames and state. The coordinates are chosen so
 * that a tap lands on one known target, such as a control, bare panel or the space outside it.
 * Time is advanced after a tap so that fades, slides and the wait for a second tap can finish
 * before the state is read. Views under test report through delegates that the tests own and
 * inspect.
 */
#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/ImageScrollView.h"
#include "app/widgets/PopView.h"
#include "app/widgets/ScrollImageView.h"
#include "ui/Button.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace pop_views_test {

// Gives each test a key window. The window is a member initialiser, so it exists before SetUp()
// runs.
struct PopViews : widgets_testing::WidgetsTest {
    ui::WindowPtr window = ui::Window::create();
    void SetUp() override {
        // The override replaces the base version, so the base set-up has to be called by hand; it
        // runs before the window becomes key.
        widgets_testing::WidgetsTest::SetUp();
        window->makeKeyAndVisible();
    }
};

TEST_F(PopViews, PopOverShowsWithArrowAndClosesOnAnyTap) {
    auto pop = PopView::createWithFrame({160, 70, 150, 90});
    // The frame passed in places the panel; the view itself fills the screen, so that it also
    // receives taps outside the panel.
    EXPECT_EQ(pop->frame(), (cg::Rect{0, 0, 320, 568}));
    pop->contentView()->setBackgroundColor(ui::Color::darkGrayColor());
    pop->setArrowPosition({120, 0});
    // Panel x 160 plus arrow position 120 gives 280, and the arrow is 15 wide. Its base at 71
    // reaches one point into the panel, whose top is at 70.
    const cg::Rect arrow = pop->arrowLayer()->path().pathBoundingBox();
    EXPECT_NEAR(arrow.minX(), 280, 1e-6);
    EXPECT_NEAR(arrow.maxX(), 295, 1e-6);
    EXPECT_NEAR(arrow.maxY(), 71, 1e-6);
    EXPECT_NEAR(arrow.minY(), 70 - 7 - 2.5, 1e-3);
    EXPECT_EQ(pop->arrowLayer()->superlayer(), pop->layer().get());

    pop->showPopView();
    EXPECT_EQ(pop->window(), window.get());
    EXPECT_EQ(pop->alpha(), 1);  // the model value; on screen it fades in
    // The arrow takes the panel's background colour, so the two look like one shape.
    EXPECT_TRUE(*pop->arrowLayer()->fillColor() == ui::Color::darkGrayColor());
    ui::testing::advance(0.4);
    // Shown again: to the front, from alpha 0.
    auto other = ui::View::createWithFrame({0, 0, 10, 10});
    window->addSubview(other);
    pop->showPopView();
    EXPECT_EQ(window->subviews().back(), pop);
    ui::testing::advance(0.4);

    // A control on the panel keeps its tap (its owner closes the pop-over).
    int picked = 0;
    auto entry = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // In panel coordinates; in the window the button spans y 120 to 160, so the tap at (200, 140)
    // hits it and the one at (200, 90) does not.
    entry->setFrame({0, 50, 150, 40});
    entry->addTarget([&] { ++picked; }, ui::ControlEventTouchUpInside);
    pop->contentView()->addSubview(entry);
    ui::testing::tapAt({200, 140});
    ui::testing::advance(0.4);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(pop->window(), window.get());

    ui::testing::tapAt({200, 90});  // on the panel, where no control takes it
    ui::testing::advance(0.4);
    EXPECT_EQ(pop->window(), nullptr);
    // The same pop-over can be shown again after closing. The next tap lies outside the panel, to
    // cover the other way to close it.
    pop->showPopView();
    ui::testing::advance(0.4);
    ui::testing::tapAt({20, 400});
    ui::testing::advance(0.4);
    EXPECT_EQ(pop->window(), nullptr);
}

// Supplies the drawer's content and its three rectangles: open, closed, and the handle while open.
// Open and closed share the bottom edge at 400, so the content grows upwards.
struct Drawer : PopViewControlDelegate {
    ui::ViewPtr content = ui::View::createWithFrame({});
    ui::ViewPtr viewForPopover(PopViewControl&) override { return content; }
    cg::Rect rectForViewShow(PopViewControl&) override { return {0, 100, 320, 300}; }
    cg::Rect rectForViewHide(PopViewControl&) override { return {0, 370, 320, 30}; }
    cg::Rect rectForHandleHideViewEvent(PopViewControl&) override { return {0, 100, 320, 30}; }
};

TEST_F(PopViews, DrawerOpensClosesAndLetsTouchesThrough) {
    int below = 0;
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, 200, 320, 50});
    button->addTarget([&] { ++below; }, ui::ControlEventTouchUpInside);
    window->addSubview(button);
    auto drawer = PopViewControl::createWithFrame({0, 0, 320, 400}, false);
    auto d = std::make_shared<Drawer>();
    drawer->setDelegate(d);
    auto arrow = ui::ImageView::createWithFrame({150, 375, 14, 8});
    drawer->setDrawerArrow(arrow);
    window->addSubview(drawer);
    // The first subview is the rearmost, so the handle lies above the content and gets the tap.
    EXPECT_EQ(drawer->subviews().front(), d->content);
    EXPECT_EQ(d->content->frame(), (cg::Rect{0, 370, 320, 30}));
    EXPECT_EQ(drawer->toggleControl()->frame(), (cg::Rect{0, 370, 320, 30}));
    ASSERT_TRUE(arrow->image());
    // Kept to compare by identity: opening has to swap the image and closing has to bring this
    // same one back.
    const auto closedArrow = arrow->image();

    // The drawer's frame covers y 0 to 400 and so this point too, but while closed it takes
    // touches only on its handle.
    ui::testing::tapAt({160, 225});  // closed: the tap reaches the button below
    EXPECT_EQ(below, 1);
    drawer->setIsShow(false);  // the current state: nothing
    EXPECT_EQ(arrow->image(), closedArrow);

    ui::testing::tapAt({160, 385});  // the handle opens it
    EXPECT_TRUE(drawer->isShow());
    ui::testing::advance(0.4);
    EXPECT_EQ(d->content->frame(), (cg::Rect{0, 100, 320, 300}));
    EXPECT_EQ(drawer->toggleControl()->frame(), (cg::Rect{0, 100, 320, 30}));
    EXPECT_NE(arrow->image(), closedArrow);
    ui::testing::tapAt({160, 225});  // open: the drawer covers the button
    EXPECT_EQ(below, 1);
    // The handle moved up with the content to y 100 to 130, so closing needs a different point
    // from opening.
    ui::testing::tapAt({160, 110});
    ui::testing::advance(0.4);
    EXPECT_FALSE(drawer->isShow());
    EXPECT_EQ(arrow->image(), closedArrow);
}

TEST_F(PopViews, BakedZoomRebuildsAtTheNewSize) {
    auto view = ScrollImageView::createWithFrame({0, 0, 320, 568});
    view->setImage(widgets_testing::solidImage(640, 400, 0, 0, 255));
    // The 640 x 400 picture is fitted to the width: 400 * 320 / 640 = 200. The zoom limit of 2
    // then leads back to the full 640.
    EXPECT_EQ(view->w(), 320);
    EXPECT_EQ(view->h(), 200);
    // 640 * 1.37 = 876.8, cut to 876.
    EXPECT_EQ(view->kMinWidth(), int(640 * (548 / 400.0)));
    EXPECT_EQ(view->kMaxWidth(), 640);
    auto scroll = view->scrollView();
    EXPECT_EQ(scroll->frame(), (cg::Rect{0, 0, 320, 548}));
    EXPECT_NEAR(scroll->maximumZoomScale(), 2, 1e-9);
    EXPECT_EQ(scroll->viewWithTag(100)->frame(), (cg::Rect{0, 0, 320, 200}));

    auto small = ScrollImageView::createWithFrame({0, 0, 320, 568});
    small->setImage(widgets_testing::solidImage(200, 100, 0, 0, 255));
    // A picture narrower than the view keeps its own width and is not enlarged.
    EXPECT_EQ(small->w(), 200);

    scroll->setContentOffset({10, 0});
    // Ending a zoom at 1.5 builds a new scroll view with the size multiplied in: 320 * 1.5 = 480
    // and 200 * 1.5 = 300. Its zoom scale starts again at 1, and its limit drops to 640 / 480, so
    // the largest width stays 640 however often this happens.
    view->scrollViewDidEndZooming(*scroll, nullptr, 1.5);
    EXPECT_NE(view->scrollView(), scroll);
    // The test's own pointer keeps the old scroll view alive, so its removal can be checked.
    EXPECT_EQ(scroll->superview(), nullptr);
    EXPECT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->w(), 480);
    EXPECT_EQ(view->h(), 300);
    EXPECT_EQ(view->scrollView()->contentSize(), (cg::Size{480, 300}));
    EXPECT_EQ(view->scrollView()->zoomScale(), 1);
    ui::testing::advance(0.4);
    // The old offset is carried over, and is read after time has passed.
    EXPECT_EQ(view->scrollView()->contentOffset(), (cg::Point{10, 0}));
    EXPECT_NEAR(view->scrollView()->maximumZoomScale(), 640 / 480.0, 1e-9);

    // The screen closes on a tap.
    auto root = ui::ViewController::create();
    ui::setRootViewController(*window, root);
    auto screen = ScrollImageViewController::createWithImage(widgets_testing::solidImage(100, 100, 0, 0, 0),
                                                             {0, 100, 320, 300});
    EXPECT_EQ(screen->contentView()->frame(), (cg::Rect{0, 100, 320, 300}));
    root->presentViewController(screen, false);
    ui::testing::advance(1);
    ui::testing::tapAt({160, 50});
    ui::testing::advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    auto edit = EditImageView::createWithFrame({0, 0, 60, 60});
    // The 20-point badge is centred on the top right corner: 50 + 10 = 60 and -10 + 10 = 0.
    EXPECT_EQ(edit->deleteImageView()->frame(), (cg::Rect{50, -10, 20, 20}));
    EXPECT_TRUE(edit->deleteImageView()->isHidden());
    edit->setIsDone(false);
    EXPECT_FALSE(edit->deleteImageView()->isHidden());
    edit->setTag(3);
    // The tag is passed on to the badge; the view's own tag stays 0.
    EXPECT_EQ(edit->tag(), 0);
    EXPECT_EQ(edit->deleteImageView()->tag(), 3);
}

struct Viewer : UIImageScrollViewDelegate {
    int singles = 0;
    void viewWasSingleTaped() override { ++singles; }
};

TEST_F(PopViews, ZoomLimitsAndDoubleTaps) {
    struct Case {
        double pictureWidth;
        double maxZoom, minZoom, zoom;
    };
    // A width of 160 fills the 320 points at zoom 2, with double that as maximum and half as
    // minimum. A width of 70 would need about 4.57, beyond the maximum of 4, and is shown at 1.
    for (const Case& c : {Case{70, 4, 0.5, 1}, Case{160, 4, 1, 2}, Case{320, 2, 0.5, 1}}) {
        SCOPED_TRACE(c.pictureWidth);
        auto v = ImageScrollView::createWithFrame({0, 0, 320, 480});
        auto picture = ui::ImageView::createWithImage(widgets_testing::solidImage(std::size_t(c.pictureWidth), 100, 0, 0, 0));
        v->showImage(picture);
        EXPECT_NEAR(v->maximumZoomScale(), c.maxZoom, 1e-6);
        EXPECT_NEAR(v->minimumZoomScale(), c.minZoom, 1e-6);
        EXPECT_NEAR(v->zoomScale(), c.zoom, 1e-6);
    }

    auto viewer = std::make_shared<Viewer>();
    auto v = ImageScrollView::createWithFrame({0, 0, 320, 480});
    v->setImageScrollDelegate(viewer);
    window->addSubview(v);
    v->showImage(ui::ImageView::createWithImage(widgets_testing::solidImage(160, 240, 0, 0, 0)));
    // Showing a second picture must not add a second pair of tap recognisers, or one tap would be
    // handled twice.
    v->showImage(ui::ImageView::createWithImage(widgets_testing::solidImage(160, 240, 0, 0, 0)));
    std::size_t taps = 0;
    // The cast picks out tap recognisers from whatever others the scroll view has.
    for (const auto& g : v->gestureRecognizers()) taps += std::dynamic_pointer_cast<ui::TapGestureRecognizer>(g) != nullptr;
    EXPECT_EQ(taps, 2u);
    ui::testing::advance(0.1);
    EXPECT_TRUE(v->isFitted());
    EXPECT_NEAR(v->zoomScale(), 2, 1e-6);

    ui::testing::tapAt({160, 240});
    ui::testing::advance(0.1);
    // A single tap is held back until no second one can follow: not yet reported after 0.1
    // seconds, reported by 0.3.
    EXPECT_EQ(viewer->singles, 0);
    ui::testing::advance(0.2);
    EXPECT_EQ(viewer->singles, 1);
    ui::testing::advance(0.5);  // so that the next tap starts a new gesture

    // With no time between them the two taps make a double tap: zoom goes from the fitted 2 to the
    // maximum 4, and no single tap is reported. The next pair goes back to 2.
    ui::testing::tapAt({160, 240});
    ui::testing::tapAt({160, 240});
    ui::testing::advance(0.6);
    EXPECT_EQ(viewer->singles, 1);
    EXPECT_FALSE(v->isFitted());
    EXPECT_NEAR(v->zoomScale(), 4, 1e-6);
    ui::testing::advance(0.5);
    ui::testing::tapAt({160, 240});
    ui::testing::tapAt({160, 240});
    ui::testing::advance(0.6);
    EXPECT_TRUE(v->isFitted());
    EXPECT_NEAR(v->zoomScale(), 2, 1e-6);
    EXPECT_EQ(viewer->singles, 1);
}

}  // namespace pop_views_test
