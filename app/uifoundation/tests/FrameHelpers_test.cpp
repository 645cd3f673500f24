/*
 * Checks the view geometry helpers, a plain view class and a button that carries an extra point.
 * The setter test is table driven: each row changes one part of a fresh view's frame and compares
 * the whole resulting rectangle, so a side effect on another part fails too. The getter test reads
 * the same start frame, and the class tests build a view from a frame and look at its initial
 * state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/uifoundation/CustomButton.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelUIView.h"

namespace frame_helpers_test {

TEST(ZelFrame, SettersChangeOnePartOfTheFrame) {
    struct Row {
        const char* name;
        std::function<void(ui::View&)> change;
        cg::Rect expected;
    };
    // Expected rectangles are {x, y, width, height}, all starting from {10, 20, 100, 40}. Edge and
    // centre setters move the view and keep its size: right = 300 gives x = 300 - 100 = 200, and
    // centerY = 100 gives y = 100 - 40 / 2 = 80.
    const Row rows[] = {
        {"left", [](ui::View& v) { ZelFrame::setLeft(v, 5); }, {5, 20, 100, 40}},
        {"top", [](ui::View& v) { ZelFrame::setTop(v, 7); }, {10, 7, 100, 40}},
        {"right", [](ui::View& v) { ZelFrame::setRight(v, 300); }, {200, 20, 100, 40}},
        {"bottom", [](ui::View& v) { ZelFrame::setBottom(v, 100); }, {10, 60, 100, 40}},
        // Widening keeps the left edge, not the centre.
        {"width", [](ui::View& v) { ZelFrame::setWidth(v, 150); }, {10, 20, 150, 40}},
        {"height", [](ui::View& v) { ZelFrame::setHeight(v, 10); }, {10, 20, 100, 10}},
        {"size",
         [](ui::View& v) {
             ZelFrame::setSize(v, {30, 30});
         },
         {10, 20, 30, 30}},
        {"origin",
         [](ui::View& v) {
             ZelFrame::setOrigin(v, {-4, 0});
         },
         {-4, 0, 100, 40}},
        {"centerX", [](ui::View& v) { ZelFrame::setCenterX(v, 50); }, {0, 20, 100, 40}},
        {"centerY", [](ui::View& v) { ZelFrame::setCenterY(v, 100); }, {10, 80, 100, 40}},
    };
    for (const auto& row : rows) {
        // A new view for each row keeps one change from leaking into the next.
        auto view = ui::View::createWithFrame({10, 20, 100, 40});
        row.change(*view);
        EXPECT_EQ(view->frame(), row.expected) << row.name;
    }
}

TEST(ZelFrame, GettersReadTheFrameAndCentre) {
    auto view = ui::View::createWithFrame({10, 20, 100, 40});
    EXPECT_EQ(ZelFrame::left(*view), 10);
    EXPECT_EQ(ZelFrame::top(*view), 20);
    EXPECT_EQ(ZelFrame::right(*view), 110);
    EXPECT_EQ(ZelFrame::bottom(*view), 60);
    EXPECT_EQ(ZelFrame::width(*view), 100);
    EXPECT_EQ(ZelFrame::height(*view), 40);
    EXPECT_EQ(ZelFrame::size(*view), (cg::Size{100, 40}));
    EXPECT_EQ(ZelFrame::origin(*view), (cg::Point{10, 20}));
    EXPECT_EQ(ZelFrame::centerX(*view), 60);
    EXPECT_EQ(ZelFrame::centerY(*view), 40);
}

TEST(ZelUIView, IsAPlainViewWithTheFrame) {
    auto view = ZelUIView::createWithFrame({1, 2, 3, 4});
    EXPECT_EQ(view->frame(), (cg::Rect{1, 2, 3, 4}));
    EXPECT_TRUE(view->subviews().empty());
}

TEST(CustomButton, CarriesASecondCentre) {
    auto button = CustomButton::createWithFrame({0, 0, 10, 10});
    EXPECT_EQ(button->otherCenter(), (cg::Point{0, 0}));
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    button->setOtherCenter({12.5, -3});
    EXPECT_EQ(button->otherCenter(), (cg::Point{12.5, -3}));
    // The button's real centre stays at half of 10 x 10, whatever the second centre is set to.
    EXPECT_EQ(button->center(), (cg::Point{5, 5}));
}

}  // namespace frame_helpers_test
