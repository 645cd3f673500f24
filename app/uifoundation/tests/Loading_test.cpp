/*
 * Checks the loading overlay, the waiting overlay and the veils that RequestIndicator puts on a
 * view. The overlay tests show and hide the singletons directly or let a call do so through
 * ScreenDelegate, then compare the held call, the network indicator and presence on the window.
 * Because the singletons keep their state, tests that need a fresh layout or a clean start release
 * the instance first. onScreen also steps time forward, so its place among the checks matters.
 */
#include <cmath>
#include <optional>
#include <string>

#include "LoadingTestSupport.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIView+RequestIndicator.h"
#include "app/uifoundation/WaitingView.h"
#include "ns/Clock.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/ProgressView.h"
#include "ui/Testing.h"

namespace loading_test {

using loading_testing::LoadingTest;
using loading_testing::ScreenDelegate;

// The scaled frames are computed in floating point, hence a tolerance instead of equality.
void expectNear(const cg::Rect& a, const cg::Rect& b) {
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-6);
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-6);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-6);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-6);
}

// The pulse a dot carries, as (from, to), or none.
std::optional<std::pair<double, double>> pulse(const ui::ImageView& dot) {
    // The cast gives null both when the layer has no opacity animation and when it has one of
    // another kind; either counts as no pulse.
    auto a = std::dynamic_pointer_cast<ca::BasicAnimation>(dot.layer()->animationForKey("opacity"));
    if (!a) return std::nullopt;
    return std::make_pair(a->fromValue().doubleValue(), a->toValue().doubleValue());
}

TEST_F(LoadingTest, WhatEachLoadingStyleShows) {
    struct Case {
        std::optional<long> style;  // none: no call
        bool overlay;
        bool closeButton;
        bool endedByHiddenLoading = false;  // a call that only lit the indicator, ended the overlay's way
    };
    // Styles 0 and 3 light only the network indicator, style 1 adds the overlay, and style 2 adds
    // the close button as well. Showing without a call behaves like style 2. The last two rows
    // repeat 0 and 3 with the other way of ending.
    const Case cases[] = {
        {0, false, false},          {1, true, false},        {2, true, true},         {3, false, false},
        {std::nullopt, true, true}, {0, false, false, true}, {3, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style ? std::to_string(*c.style) : "nil");
        // A fresh instance for each row, so that no call or animation of the previous row can
        // influence it.
        LoadingView::releaseInstance();
        auto loading = LoadingView::getInstance();
        auto call = c.style ? idleCall(*c.style) : nullptr;

        loading->showLoadingWithService(call);
        EXPECT_TRUE(networkIndicatorOn());
        // The call is held even when no overlay appears, and null is held when there is none.
        EXPECT_EQ(loading->service(), call);
        EXPECT_EQ(loading->isLoading(), c.overlay);
        EXPECT_EQ(onScreen(*loading), c.overlay);
        if (c.overlay) {
            EXPECT_EQ(loading->closeButton()->isHidden(), !c.closeButton);
            // The middle dot runs opposite to its neighbours: it fades out while they fade in.
            EXPECT_EQ(pulse(*loading->dots()[0]), std::make_pair(0.0, 1.0));
            EXPECT_EQ(pulse(*loading->dots()[1]), std::make_pair(1.0, 0.0));
            EXPECT_EQ(pulse(*loading->dots()[2]), std::make_pair(0.0, 1.0));
        }

        // The end of the call, as the data sources end it.
        if (call && !c.overlay && !c.endedByHiddenLoading)
            loading->hiddenActivityIndicator();
        else
            loading->hiddenLoading(call);
        EXPECT_FALSE(networkIndicatorOn());
        EXPECT_FALSE(loading->service());
        EXPECT_FALSE(loading->isLoading());
        EXPECT_FALSE(pulse(*loading->dots()[0]));
        EXPECT_FALSE(onScreen(*loading));
        // The fade lowers the alpha, so it has to be back at 1 or the next showing would be
        // invisible.
        EXPECT_EQ(loading->alpha(), 1);
    }
}

TEST_F(LoadingTest, DotPulseRepeatsForEver) {
    auto a = std::dynamic_pointer_cast<ca::BasicAnimation>(LoadingView::getInstance()->opacityAnimation(0, 1));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->keyPath(), "opacity");
    EXPECT_DOUBLE_EQ(a->duration(), 0.3);
    EXPECT_TRUE(a->autoreverses());
    // The bound lies just below the largest float, about 3.4e38, so only a practically endless
    // count passes.
    EXPECT_GE(a->repeatCount(), 3.0e38);
    EXPECT_FALSE(a->isRemovedOnCompletion());
    EXPECT_EQ(a->fillMode(), ca::FillMode::Forwards);
}

TEST_F(LoadingTest, OverlayStaysUntilTheLastShownCallHasEnded) {
    auto loading = LoadingView::getInstance();
    auto first = idleCall(2);
    auto second = idleCall(2);
    loading->showLoadingWithService(first);
    loading->showLoadingWithService(second);
    EXPECT_EQ(loading->service(), second);
    // Showing a second call reuses the overlay that is already there instead of stacking another
    // on the window.
    EXPECT_EQ(window->subviews().size(), 1u);

    // A call the overlay never showed ends: nothing changes.
    loading->hiddenLoading(idleCall(0));
    // The most recent call ends first; the overlay has to fall back to the earlier one rather than
    // disappear.
    loading->hiddenLoading(second);
    EXPECT_TRUE(loading->isLoading());
    EXPECT_TRUE(networkIndicatorOn());
    EXPECT_TRUE(onScreen(*loading));
    // The close button now belongs to the call still running.
    EXPECT_EQ(loading->service(), first);

    // Ending the same call twice (adapter and delegate) counts once.
    loading->hiddenLoading(second);
    EXPECT_TRUE(onScreen(*loading));

    loading->hiddenLoading(first);
    EXPECT_FALSE(loading->isLoading());
    EXPECT_FALSE(networkIndicatorOn());
    EXPECT_FALSE(onScreen(*loading));
}

TEST_F(LoadingTest, HidingWithoutACallHidesWhateverIsShown) {
    auto loading = LoadingView::getInstance();
    // The styles differ on purpose: neither kind of overlay call may survive a hide that names no
    // call.
    auto first = idleCall(2), second = idleCall(1);
    loading->showLoadingWithService(first);
    loading->showLoadingWithService(second);
    loading->hiddenLoading();
    EXPECT_FALSE(loading->service());
    EXPECT_FALSE(onScreen(*loading));
    // The calls are forgotten: their ends change nothing.
    loading->showLoadingWithService(nullptr);
    loading->hiddenLoading(first);
    EXPECT_TRUE(onScreen(*loading));
}

TEST_F(LoadingTest, ShownAgainDuringTheFadeStaysShown) {
    auto loading = LoadingView::getInstance();
    auto first = idleCall(2), second = idleCall(2);
    loading->showLoadingWithService(first);
    loading->hiddenLoading(first);
    // A step of 0.2 is shorter than the 0.6 that onScreen uses to finish a fade, so the second
    // call arrives while the first one's fade is still under way.
    ui::testing::advance(0.2);
    loading->showLoadingWithService(second);
    // onScreen steps past the point where the old fade would have ended, so a leftover removal by
    // that fade would show up here.
    EXPECT_TRUE(onScreen(*loading));
    EXPECT_EQ(loading->alpha(), 1);
}

TEST_F(LoadingTest, CloseCancelsTheLatestShownCall) {
    auto firstDelegate = ScreenDelegate::create();
    auto secondDelegate = ScreenDelegate::create();
    // The overlay is not shown directly here: each delegate does it on hearing the start of its
    // call, so the second call becomes the latest.
    auto first = runningCall(2, firstDelegate);
    auto second = runningCall(2, secondDelegate);
    ASSERT_EQ(secondDelegate->joined(), "start");
    auto loading = LoadingView::getInstance();
    ASSERT_TRUE(onScreen(*loading));
    EXPECT_EQ(loading->service(), second);

    // The tap cancels the held call, its delegate hears the cancel and hides that call, and the
    // overlay turns to the one before. This is why a second tap reaches the first call.
    ui::testing::tap(*loading->closeButton());
    EXPECT_EQ(secondDelegate->joined(), "start cancel");
    EXPECT_EQ(firstDelegate->joined(), "start");
    EXPECT_TRUE(onScreen(*loading));
    EXPECT_EQ(loading->service(), first);

    ui::testing::tap(*loading->closeButton());
    EXPECT_EQ(firstDelegate->joined(), "start cancel");
    EXPECT_FALSE(onScreen(*loading));
    EXPECT_FALSE(loading->service());
    EXPECT_TRUE(ServiceQuence::getSharedInstance()->serviceArray().empty());
    // One cancel each, however long the connections linger.
    ui::testing::advance(1);
    EXPECT_EQ(firstDelegate->joined(), "start cancel");
    EXPECT_EQ(secondDelegate->joined(), "start cancel");
}

TEST_F(LoadingTest, CloseDropsTheWaitingCallsOnlyForAReinstallCallItStillHolds) {
    struct Case {
        const char* name;
        bool running;  // running: the delegate hides on its cancel, as the request adapter does
        long serviceType;
        bool dropped;
    };
    // What decides is whether the overlay still holds the call after cancelling it. A running call
    // is released by its delegate's hide, so the waiting calls stay even for type 1. An idle call
    // has no delegate to release it, and then type 1 drops the queue while type 59 keeps it.
    const Case cases[] = {
        {"re-install, hidden by its cancel", true, 1, false},
        {"re-install, still held after close", false, 1, true},
        {"other call, still held after close", false, 59, false},
    };
    auto queue = ServiceQueue::getIMDelegateInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lock covers the preparation only and is released before the tap, which may empty
            // the queue itself.
            std::lock_guard lock(queue->mutex());
            // The queue is a shared instance, so entries left by the previous row would falsify
            // the check at the end.
            queue->removeAllQueues();
            queue->addQueue(ServiceQueue::makeEntry(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                                                    ns::Value::emptyDictionary(), nullptr, 2));
        }
        auto delegate = ScreenDelegate::create();
        std::shared_ptr<ZelService> call;
        if (c.running) {
            call = runningCall(2, delegate, c.serviceType);
        } else {
            call = idleCall(2, c.serviceType);
            LoadingView::getInstance()->showLoadingWithService(call);
        }
        // For a running call the type was passed as the API number. This confirms that invoke
        // carried it over into the service type on which the row depends.
        ASSERT_EQ(call->serviceType(), c.serviceType);
        ui::testing::tap(*LoadingView::getInstance()->closeButton());
        EXPECT_FALSE(onScreen(*LoadingView::getInstance()));
        if (c.running) {
            EXPECT_EQ(delegate->joined(), "start cancel");
        }
        std::lock_guard lock(queue->mutex());
        // Exactly one entry was queued, so an empty queue means it was dropped.
        EXPECT_EQ(queue->queue().empty(), c.dropped);
    }
}

TEST_F(LoadingTest, CloseNeverLeavesTheVeilUpForACallThatIsNotRunning) {
    auto loading = LoadingView::getInstance();
    auto call = idleCall(2);  // cancelService has nothing to cancel
    // No delegate is attached, so no cancel event can hide the overlay; closing has to do that on
    // its own.
    loading->showLoadingWithService(call);
    ASSERT_TRUE(onScreen(*loading));
    ui::testing::tap(*loading->closeButton());
    EXPECT_FALSE(onScreen(*loading));
    EXPECT_FALSE(loading->service());
}

TEST_F(LoadingTest, CloseWithoutACallOnlyHides) {
    auto loading = LoadingView::getInstance();
    loading->showLoadingWithService(nullptr);
    ASSERT_TRUE(onScreen(*loading));
    // Without a call the close button must be there, being the user's way out of the overlay.
    ASSERT_FALSE(loading->closeButton()->isHidden());
    ui::testing::tap(*loading->closeButton());
    EXPECT_FALSE(onScreen(*loading));
    EXPECT_FALSE(networkIndicatorOn());
}

// Answers nothing of the protocol.
class SilentDelegate : public LoadingViewDelegate {};

// Counts the taps passed on, so a test can tell one notification from two.
class CountingDelegate : public LoadingViewDelegate {
public:
    void closeClicked() override { ++clicks; }
    int clicks = 0;
};

TEST_F(LoadingTest, WaitingViewCloseHidesAndTellsAnAnsweringDelegate) {
    auto waiting = WaitingView::getInstance();
    // This delegate does not override closeClicked, so hiding must not depend on an answer from
    // it.
    auto silent = std::make_shared<SilentDelegate>();
    waiting->setClosedelegate(silent);
    waiting->showLoading();
    ASSERT_TRUE(onScreen(*waiting));
    EXPECT_FALSE(waiting->closeButton()->isHidden());
    EXPECT_TRUE(networkIndicatorOn());
    ui::testing::tap(*waiting->closeButton());
    EXPECT_FALSE(waiting->isLoading());
    EXPECT_FALSE(networkIndicatorOn());
    EXPECT_FALSE(onScreen(*waiting));

    auto counting = std::make_shared<CountingDelegate>();
    waiting->setClosedelegate(counting);
    waiting->showLoading();
    // Shown twice but closed once: unlike the calls of LoadingView, repeated showings are not
    // counted, and a single tap hides the view and notifies once.
    waiting->showLoading();
    ASSERT_TRUE(onScreen(*waiting));
    ui::testing::tap(*waiting->closeButton());
    EXPECT_EQ(counting->clicks, 1);
    EXPECT_FALSE(onScreen(*waiting));

    // A delegate that went away is not told.
    waiting->showLoading();
    // Drops the test's own reference while the view is showing. The tap must then hide the view
    // without needing the delegate.
    counting.reset();
    ui::testing::tap(*waiting->closeButton());
    EXPECT_FALSE(onScreen(*waiting));
    // TearDown detaches only LoadingView, so this singleton is removed here.
    waiting->removeFromSuperview();
}

TEST_F(LoadingTest, LayoutScalesWithTheScreenWidthOnlyOnTallWideScreens) {
    struct Case {
        double w, h, sx, sy;
    };
    // On the first screen both factors are 375 / 320 = 1.171875: the height follows the width
    // ratio, not 667 / 568. The two screens that are 320 wide stay unscaled.
    const Case cases[] = {{375, 667, 375.0 / 320, 375.0 / 320}, {320, 568, 1, 1}, {320, 480, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        useScreen(c.w, c.h);
        // Both instances are rebuilt after the change of screen, so that their layout is made for
        // the new size.
        LoadingView::releaseInstance();
        WaitingView::releaseInstance();
        auto loading = LoadingView::getInstance();
        auto waiting = WaitingView::getInstance();
        // Both overlays must have the same layout, so they pass through the same checks.
        for (ui::View* overlay : {static_cast<ui::View*>(loading.get()), static_cast<ui::View*>(waiting.get())}) {
            const auto& panel = overlay == loading.get() ? loading->panel() : waiting->panel();
            const auto& dots = overlay == loading.get() ? loading->dots() : waiting->dots();
            const auto& close = overlay == loading.get() ? loading->closeButton() : waiting->closeButton();
            EXPECT_EQ(overlay->frame(), cg::Rect(0, 0, c.w, c.h));
            EXPECT_TRUE(overlay->clipsToBounds());
            EXPECT_TRUE(overlay->isUserInteractionEnabled());
            // On the 375 wide screen the panel lies at (53.90625, 281.25) and measures 288.28125
            // by 164.0625.
            expectNear(panel->frame(), cg::Rect(46 * c.sx, 240 * c.sy, 246 * c.sx, 140 * c.sy));
            // Placed from the right edge: its x is 320 - 51 = 269 unscaled and 375 - 59.765625 =
            // 315.234375 scaled.
            expectNear(close->frame(), cg::Rect(c.w - 51 * c.sx, 30 * c.sy, 19 * c.sx, 19 * c.sy));
            EXPECT_EQ(close->superview(), overlay);

            // Three equal dots, 20 (scaled) apart, centred in the panel.
            const double d = dots[0]->frame().size.width;
            const double g = 20 * c.sx;
            // The row is three dots and two gaps wide, and half of the remaining width lies before
            // it. In the unscaled panel of 246 the first dot starts at (206 - 3d) / 2.
            EXPECT_NEAR(dots[0]->frame().minX(), (panel->frame().size.width - (2 * g + 3 * d)) / 2, 1e-4);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(dots[i]->superview(), panel.get());
                EXPECT_NEAR(dots[i]->frame().minX() - dots[0]->frame().minX(), i * (d + g), 1e-4);
                EXPECT_EQ(dots[i]->frame().minY(), 0);
                EXPECT_EQ(dots[i]->frame().size.height, d);
            }
        }
    }
}

TEST(RequestIndicator, RequestVeilCoversTheViewOnce) {
    auto view = ui::View::createWithFrame(cg::Rect(0, 0, 300, 400));
    RequestIndicator::showRequestIndicator(*view, std::string("加载中"));
    // A second request while the veil is up adds none and leaves the first text in place, as the
    // label lookup below shows.
    RequestIndicator::showRequestIndicator(*view, std::nullopt);
    ASSERT_EQ(ui::testing::findViewsWithTag(RequestIndicator::kRequestVeilTag, view.get()).size(), 1u);
    auto veil = view->viewWithTag(RequestIndicator::kRequestVeilTag);
    EXPECT_EQ(veil->frame(), cg::Rect(0, 0, 300, 400));
    auto spinner =
        std::dynamic_pointer_cast<ui::ActivityIndicatorView>(veil->viewWithTag(RequestIndicator::kRequestSpinnerTag));
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    // Centred across the width of 300, and 20 above the middle of the height: 400 / 2 - 20 = 180.
    EXPECT_EQ(spinner->center(), cg::Point(150, 180));
    auto label = ui::testing::findViewWithText("加载中", veil.get());
    ASSERT_TRUE(label);
    // The label begins where the spinner ends. Its width is 320 even though this view is only 300
    // wide.
    EXPECT_EQ(label->frame(), cg::Rect(0, spinner->frame().maxY(), 320, 21));

    RequestIndicator::hideRequestIndicator(*view);
    EXPECT_FALSE(view->viewWithTag(RequestIndicator::kRequestVeilTag));
    EXPECT_FALSE(spinner->isAnimating());
    // Hiding with no veil left must do nothing.
    RequestIndicator::hideRequestIndicator(*view);
}

TEST(RequestIndicator, ProgressVeilTradesItsSpinnerForABarOnce) {
    auto view = ui::View::createWithFrame(cg::Rect(0, 0, 320, 480));
    // Without a veil these do nothing.
    RequestIndicator::setProgress(*view, 0.5f);
    RequestIndicator::setProgressRect(*view, cg::Rect(0, 0, 10, 10));
    EXPECT_FALSE(RequestIndicator::getProgressIndicator(*view));

    RequestIndicator::showProgressIndicator(*view, std::string("下载中"), cg::Rect(10, 20, 200, 100));
    // Neither the missing text nor the smaller rectangle of this second request may alter the veil
    // already shown, which the frame below confirms.
    RequestIndicator::showProgressIndicator(*view, std::nullopt, cg::Rect(0, 0, 50, 50));
    auto veil = RequestIndicator::getProgressIndicator(*view);
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->frame(), cg::Rect(10, 20, 200, 100));
    // The middle of the 200 by 100 veil is (100, 50): the spinner sits 20 above it and the label
    // 10 below.
    EXPECT_EQ(veil->viewWithTag(RequestIndicator::kProgressSpinnerTag)->center(), cg::Point(100, 30));
    EXPECT_EQ(veil->viewWithTag(RequestIndicator::kProgressLabelTag)->center(), cg::Point(100, 60));

    // The first progress value replaces the spinner with a bar at the same centre; until then the
    // veil shows only that something is running.
    RequestIndicator::setProgress(*view, 0.25f);
    auto bar = std::dynamic_pointer_cast<ui::ProgressView>(veil->viewWithTag(RequestIndicator::kProgressBarTag));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->progress(), 0.25f);
    EXPECT_EQ(bar->progressViewStyle(), ui::ProgressViewStyle::Bar);
    EXPECT_EQ(bar->frame().size.width, 160);
    EXPECT_EQ(bar->center(), cg::Point(100, 30));
    EXPECT_FALSE(veil->viewWithTag(RequestIndicator::kProgressSpinnerTag));

    RequestIndicator::setProgress(*view, 0.75f);
    EXPECT_EQ(ui::testing::findViewsWithTag(RequestIndicator::kProgressBarTag, veil.get()).size(), 1u);
    // Later values move the existing bar; a new one for each value would pile up under the same
    // tag.
    EXPECT_EQ(veil->viewWithTag(RequestIndicator::kProgressBarTag), bar);
    EXPECT_FLOAT_EQ(bar->progress(), 0.75f);

    // Resizing has to move the contents too. The new middle is (150, 100), which puts the bar at
    // 80 and the label at 110, with the same distances as before.
    RequestIndicator::setProgressRect(*view, cg::Rect(0, 0, 300, 200));
    EXPECT_EQ(veil->frame(), cg::Rect(0, 0, 300, 200));
    EXPECT_EQ(bar->center(), cg::Point(150, 80));
    EXPECT_EQ(veil->viewWithTag(RequestIndicator::kProgressLabelTag)->center(), cg::Point(150, 110));

    RequestIndicator::hideProgressIndicator(*view);
    EXPECT_FALSE(RequestIndicator::getProgressIndicator(*view));
}

}  // namespace loading_test
