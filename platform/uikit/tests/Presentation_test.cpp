#include <gtest/gtest.h>

#include <cmath>

#include "ControllersTestSupport.h"
#include "UIKitTestSupport.h"
#include "ca/Layer.h"
#include "ui/Testing.h"
#include "ui/NavigationController.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace presentation_test {

using controllers_test::Log;
using controllers_test::logging;
using ui::testing::advance;

struct PresentationFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    Log log;
    std::shared_ptr<controllers_test::LoggingController> a = logging("A", &log), m = logging("M", &log);
    PresentationFixture() {
        ui::setRootViewController(*window, a);
        log.clear();
    }
    bool presenterInWindow() const { return a->view()->window() == window.get(); }
};

TEST_F(PresentationFixture, OverStylesKeepThePresenterUnderTheirView) {
    struct Case {
        ui::ModalPresentationStyle style;
        bool keeps;
    };
    for (const Case& c : {Case{ui::ModalPresentationStyle::FullScreen, false},
                          Case{ui::ModalPresentationStyle::FormSheet, false},
                          Case{ui::ModalPresentationStyle::OverFullScreen, true},
                          Case{ui::ModalPresentationStyle::OverCurrentContext, true}}) {
        const int n = static_cast<int>(c.style);
        log.clear();
        m->setModalPresentationStyle(c.style);
        a->presentViewController(m, true);
        advance(0.5);
        EXPECT_EQ(presenterInWindow(), c.keeps) << n;
        // Sheets take the whole screen on a phone.
        EXPECT_EQ(m->view()->frame(), window->bounds()) << n;
        if (c.keeps) {
            // Under the presented view, and it does not hear itself disappear.
            auto& subs = window->subviews();
            auto under = std::find(subs.begin(), subs.end(), a->view());
            auto over = std::find(subs.begin(), subs.end(), m->view());
            EXPECT_LT(under, over) << n;
            EXPECT_TRUE(a->isVisible()) << n;
            EXPECT_EQ(log, (Log{"M willAppear", "M didAppear"})) << n;
        } else {
            EXPECT_FALSE(a->isVisible()) << n;
        }
        a->dismissViewControllerAnimated(true);
        advance(0.5);
        EXPECT_TRUE(presenterInWindow()) << n;
        EXPECT_EQ(a->view()->frame(), window->bounds()) << n;
        EXPECT_EQ(m->viewIfLoaded()->superview(), nullptr) << n;
        EXPECT_TRUE(a->isVisible()) << n;
        if (c.keeps) {
            EXPECT_EQ(log.size(), 4u) << n;  // M's four calls only
        }
    }
}

TEST_F(PresentationFixture, AChildDismissesWhatItsContainerPresentedOrElseTheContainer) {
    auto nav = ui::NavigationController::createWithRootViewController(a);
    ui::setRootViewController(*window, nav);
    // A child's presentation is the container's, and so is the dismissal.
    a->presentViewController(m, false);
    ASSERT_EQ(nav->presentedViewController(), m);
    a->dismissViewControllerAnimated(false);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(m->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(nav->view()->window(), window.get());

    // A child of a presented container that presents nothing dismisses its container.
    auto root = logging("R", &log);
    ui::setRootViewController(*window, root);
    root->presentViewController(nav, false);
    a->dismissViewControllerAnimated(false);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(nav->viewIfLoaded()->superview(), nullptr);
}

TEST_F(PresentationFixture, TransitionStylesRunOnTheVirtualClock) {
    auto midway = [&](ui::ModalTransitionStyle style, bool dismissing) {
        m->setModalTransitionStyle(style);
        if (dismissing) {
            a->presentViewController(m, false);
            m->dismissViewControllerAnimated(true);
        } else {
            a->presentViewController(m, true);
        }
        advance(0.1);
        // What the screen shows now.
        auto layer = m->view()->layer()->presentationLayer();
        auto host = a->view()->layer()->presentationLayer();
        struct {
            double y, opacity;
            bool hostTurned, turned;
        } mid{layer->frame().origin.y, layer->opacity(), !host->transform().isIdentity(),
              !layer->transform().isIdentity()};
        advance(1);
        if (dismissing) {
            EXPECT_EQ(m->viewIfLoaded()->superview(), nullptr);
            EXPECT_TRUE(presenterInWindow());
        } else {
            EXPECT_EQ(m->view()->frame().origin.y, 0);
            EXPECT_DOUBLE_EQ(m->view()->alpha(), 1);
            EXPECT_TRUE(m->view()->layer()->transform().isIdentity());
            EXPECT_FALSE(presenterInWindow());
            a->dismissViewControllerAnimated(false);
        }
        EXPECT_TRUE(a->view()->layer()->transform().isIdentity());
        EXPECT_FALSE(a->view()->isHidden());
        return mid;
    };
    for (bool dismissing : {false, true}) {
        auto cover = midway(ui::ModalTransitionStyle::CoverVertical, dismissing);
        EXPECT_GT(cover.y, 0) << dismissing;
        EXPECT_LT(cover.y, 568) << dismissing;
        auto fade = midway(ui::ModalTransitionStyle::CrossDissolve, dismissing);
        EXPECT_EQ(fade.y, 0) << dismissing;
        EXPECT_GT(fade.opacity, 0.05) << dismissing;
        EXPECT_LT(fade.opacity, 0.95) << dismissing;
        // The presenter turns first when coming in; the presented view when going.
        auto flip = midway(ui::ModalTransitionStyle::FlipHorizontal, dismissing);
        EXPECT_EQ(flip.hostTurned, !dismissing) << dismissing;
        EXPECT_EQ(flip.turned, dismissing) << dismissing;
    }
}

}  // namespace presentation_test
