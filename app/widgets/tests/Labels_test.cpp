/*
 * Checks label views for where their text lands, how it moves and what they report or remember.
 * Expected positions are derived from the measured size of the text, so they don't depend on exact
 * font metrics. Moving labels are read through the presentation layer after time is advanced by
 * hand, since the model values stay put while an animation runs. Labels that react to touch or
 * focus are first placed in a key window, and small recording delegates keep what they were told.
 */
#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/ImageTextLabel.h"
#include "app/widgets/JHStatusTextView.h"
#include "app/widgets/UIImageView+Notice.h"
#include "app/widgets/UILabel+Scroll.h"
#include "app/widgets/ZWVerticalAlignLabel.h"
#include "app/widgets/ZelLabel.h"
#include "ns/UserDefaults.h"
#include "ui/StringDrawing.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace labels_test {

using Labels = widgets_testing::WidgetsTest;

TEST_F(Labels, VerticalAlignmentTable) {
    auto probe = ZWVerticalAlignLabel::createWithFrame({0, 0, 200, 60});
    probe->setText("准点率");
    // The qualified call bypasses the label's own override and yields the plain rectangle: its
    // size is the text's, its origin the unaligned position. dx and dy are the free space left
    // beside and below the text.
    const cg::Rect r = probe->ui::Label::textRectForBounds(probe->bounds(), 1);
    const double w = r.width(), h = r.height(), dx = 200 - w, dy = 60 - h;
    struct Case {
        std::vector<unsigned> types;
        cg::Point want;
    };
    // Read from the table: 11 gives x 0, 13 gives x dx, 10 gives y 0 and 12 gives y dy. 14 centres
    // whichever axis no edge has claimed, so alone it centres both. An unknown code or an empty
    // list leaves the plain origin.
    const Case cases[] = {
        {{12, 11}, {0, dy}},       {{10, 14}, {dx / 2, 0}},        {{14}, {dx / 2, dy / 2}},
        {{11, 14}, {0, dy / 2}},   {{13, 14}, {dx, dy / 2}},       {{12, 14}, {dx / 2, dy}},
        {{99}, r.origin},          {{}, r.origin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.empty() ? 0 : c.types[0]);
        // A new label per row, because an applied edge is remembered and would carry over into the
        // next row.
        auto label = ZWVerticalAlignLabel::createWithFrame({0, 0, 200, 60});
        label->setText("准点率");
        label->textAlign([&](ZWMaker& make) {
            for (unsigned t : c.types) make.addAlignType()(t);
        });
        const cg::Rect got = label->textRectForBounds(label->bounds(), 1);
        EXPECT_NEAR(got.minX(), c.want.x, 1e-9);
        EXPECT_NEAR(got.minY(), c.want.y, 1e-9);
        EXPECT_EQ(got.size, r.size);
    }
    // The chain hands the maker on; an edge applied once is remembered.
    auto label = ZWVerticalAlignLabel::createWithFrame({0, 0, 200, 60});
    label->setText("准点率");
    label->textAlign([](ZWMaker& make) { make.addAlignType()(12)->addAlignType()(11); });
    EXPECT_EQ(*label->typeArray(), (std::vector<unsigned>{12, 11}));
    // Called for its effect: working out the rectangle is what applies the edges, so the left one
    // is on record before the list changes.
    label->textRectForBounds(label->bounds(), 1);
    label->textAlign([](ZWMaker& make) { make.addAlignType()(14); });
    const cg::Rect centred = label->textRectForBounds(label->bounds(), 1);
    EXPECT_TRUE(label->hasLeft());
    EXPECT_NEAR(centred.minX(), r.minX(), 1e-9);  // only the vertical centre
    EXPECT_NEAR(centred.minY(), dy / 2, 1e-9);

    // The text is drawn where the rectangle says: ink only in the bottom rows.
    auto drawn = ZWVerticalAlignLabel::createWithFrame({0, 0, 200, 60});
    drawn->setText("准点率");
    drawn->setBackgroundColor(ui::Color::whiteColor());
    drawn->textAlign([](ZWMaker& make) { make.addAlignType()(12)->addAlignType()(11); });
    auto shot = ui::testing::renderImage(*drawn);
    // Dark pixels on the white background count as ink; the loop keeps the topmost row that has
    // some. Dividing by the scale turns that row back into points.
    const auto& px = *shot->CGImage();
    int top = 1000;
    for (std::size_t y = 0; y < px.height(); ++y)
        for (std::size_t x = 0; x < px.width(); ++x)
            if (px.pixelAt(x, y).r < 128) top = std::min(top, int(y));
    EXPECT_GE(top / shot->scale(), dy - 1);
}

TEST_F(Labels, MarqueeRunsOnTheVirtualClock) {
    auto label = ui::Label::createWithFrame({10, 0, 100, 20});
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setText("航班 CA1501 北京首都 - 上海虹桥 计划起飞 08:00 实际起飞 08:20");
    // Measured in a box 1000 wide, so that the label's own 100 points do not limit the result.
    const double tw = ui::sizeWithFont(label->text(), *label->font(), {1000, 20}).width;
    ASSERT_GT(tw, 200);
    Scroll::startScrollWithMaxWidth(*label, 200);
    // The label starts just beyond the 200-point span, at 10 + 200 = 210, and is widened to its
    // whole text.
    EXPECT_EQ(label->frame(), (cg::Rect{210, 0, tw, 20}));
    ui::testing::advance(2.5);
    auto shown = label->layer()->presentationLayer();
    // One run covers the text plus the span in 10 seconds at even speed. After 2.5 seconds a
    // quarter is done: a 400-point text would be at -(400 + 200) * 0.25 = -150.
    EXPECT_NEAR(shown->transform().m41, -(tw + 200) * 0.25, 1);
    ui::testing::advance(10);  // for ever: a quarter into the second run
    EXPECT_NEAR(label->layer()->presentationLayer()->transform().m41, -(tw + 200) * 0.25, 1);
    Scroll::stopScroll(*label);
    // Stopping drops the animated shift but does not restore the frame: x stays 210, not the
    // original 10.
    EXPECT_EQ(label->layer()->presentationLayer()->transform().m41, 0);
    EXPECT_EQ(label->frame().minX(), 210);

    auto fits = ui::Label::createWithFrame({10, 0, 100, 20});
    fits->setText("准点");
    // Text narrower than the span is left alone: same frame, no animation.
    Scroll::startScrollWithMaxWidth(*fits, 300);
    EXPECT_EQ(fits->frame(), (cg::Rect{10, 0, 100, 20}));
    ui::testing::advance(1);
    EXPECT_EQ(fits->layer()->presentationLayer()->transform().m41, 0);
}

// Records the types it is handed, in order, so a test sees both how often and with what value it
// was called.
struct Touched : TouchProtocol {
    std::vector<std::int64_t> types;
    void beTouched(std::int64_t type) override { types.push_back(type); }
};

TEST_F(Labels, SmallLabels) {
    auto badge = ImageTextLabel::createWithFrame({0, 0, 30, 14}, widgets_testing::solidImage(30, 14, 255, 0, 0));
    badge->updateTextLabel("特价");
    EXPECT_EQ(badge->textLabel()->text(), "特价");
    EXPECT_EQ(badge->textLabel()->font()->pointSize(), 9);
    // No text clears the label to an empty string, so the previous badge text does not linger.
    badge->updateTextLabel(std::nullopt);
    EXPECT_EQ(badge->textLabel()->text(), "");

    auto plain = ZelLabel::labelWithRect({0, 0, 50, 20}, 13);
    EXPECT_EQ(plain->font()->pointSize(), 13);
    EXPECT_TRUE(*plain->backgroundColor() == ui::Color::clearColor());

    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto touch = TouchLabel::createWithFrame({0, 100, 100, 30});
    auto heard = std::make_shared<Touched>();
    touch->setDelegate(heard);
    touch->setType(7);
    window->addSubview(touch);
    ui::testing::tap(*touch);
    EXPECT_EQ(heard->types, std::vector<std::int64_t>{7});

    auto slide = AnimationLabel::createWithFrame({0, 200, 120, 20});
    // The text waits just outside the right edge, at x equal to the width of 120; a shift of -120
    // brings it to 0.
    EXPECT_EQ(slide->textLabel()->frame().minX(), 120);
    slide->showAnimation();
    ui::testing::advance(1);
    EXPECT_NEAR(slide->textLabel()->layer()->presentationLayer()->transform().m41, -120, 1e-6);
}

TEST_F(Labels, StatusTextViewCountsDown) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto status = JHStatusTextView::createWithFrame({10, 80, 300, 150});
    struct Poster : JHStatusTextViewDelegate {
        std::vector<std::string> posted;
        void statusTextViewPostedMessage(JHStatusTextView&, const std::string& m) override { posted.push_back(m); }
    };
    auto poster = std::make_shared<Poster>();
    status->setDelegate(poster);
    window->addSubview(status);
    auto tv = status->textView();
    EXPECT_EQ(tv->text(), "Update your status");
    EXPECT_EQ(tv->font()->fontName(), "[z] Arista");
    EXPECT_EQ(status->characterCountLabel()->text(), "400");
    // The counter sits in the bottom right corner: 180 + 120 = 300 and 132 + 18 = 150.
    EXPECT_EQ(status->characterCountLabel()->frame(), (cg::Rect{180, 132, 120, 18}));

    // Return on the untouched placeholder sends nothing.
    ASSERT_TRUE(tv->becomeFirstResponder());
    EXPECT_FALSE(status->showingPlaceholder());
    EXPECT_EQ(tv->text(), "");
    tv->resignFirstResponder();
    EXPECT_TRUE(status->showingPlaceholder());
    EXPECT_EQ(tv->text(), "Update your status");

    ASSERT_TRUE(tv->becomeFirstResponder());
    struct Case {
        std::size_t length;
        std::string shown;
        ui::Color colour;
    };
    // The counter shows 400 minus the length. It is black from 20 up, orange from 19 down to 0 and
    // red below. Text over the limit is accepted and counted as negative. The order also checks
    // that the colour returns: orange to black, then red to orange.
    for (const Case& c : {Case{381, "19", ui::Color::orangeColor()}, Case{380, "20", ui::Color::blackColor()},
                          Case{401, "-1", ui::Color::redColor()}, Case{400, "0", ui::Color::orangeColor()}}) {
        SCOPED_TRACE(c.length);
        // The range spans the whole old text in UTF-16 units, so each length replaces the last
        // instead of adding to it.
        tv->replaceRange({0, ns::utf16Length(tv->text())}, std::string(c.length, 'a'));
        EXPECT_EQ(status->characterCountLabel()->text(), c.shown);
        EXPECT_TRUE(status->characterCountLabel()->textColor() == c.colour);
    }
    tv->replaceRange({0, ns::utf16Length(tv->text())}, "飞机晚点了");
    ui::testing::pressReturn();
    // A single entry also shows that the earlier focus and blur posted nothing. The text arrives
    // without the line break.
    EXPECT_EQ(poster->posted, std::vector<std::string>{"飞机晚点了"});
    EXPECT_FALSE(tv->isFirstResponder());
    EXPECT_EQ(tv->text(), "飞机晚点了");
}

TEST_F(Labels, NoticeMarksAreDismissedForGood) {
    auto mark = Notice::initWithFrame({92, 0, 8, 8}, "ordernewfunction");
    // Needs defaults with no entry for this tag; a stored dismissal would give null here.
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->frame(), (cg::Rect{92, 0, 8, 8}));
    Notice::dissmissWithTag(*mark, "ordernewfunction");
    EXPECT_TRUE(mark->isHidden());
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("ordernewfunction"), "1");
    // The dismissal is kept per tag: this one now yields null, while a different tag still gets
    // its mark.
    EXPECT_EQ(Notice::initWithFrame({0, 0, 8, 8}, "ordernewfunction"), nullptr);
    EXPECT_TRUE(Notice::initWithFrame({0, 0, 8, 8}, "JourneyNewfunction"));
    // A dismissal written in an earlier run (the stored defaults) also counts.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "center_new");
    ns::UserDefaults::standardUserDefaults()->synchronize();
    EXPECT_EQ(Notice::initWithFrame({0, 0, 8, 8}, "center_new"), nullptr);
}

}  // namespace labels_test
