/*
 * Builds the panels shown under the delay-bet detail's flight header and runs the rising bean
 * count of the late-flight one. The helpers in bet_panels_detail give the three panels a common
 * card, and two of them a flip clock and a caption, so a change there shows in several places.
 * BetResultView is made once and then redrawn by status: refreshViewWithStatus() drops the old
 * clock, and the draw method for the new status removes the other status's pictures and button.
 * Counting is separate from drawing: the interval and limit are set first, start() schedules a
 * repeating timer, and each tick passes through setBeanNum(), which enforces the limit.
 */
#include "app/games/BetStatePanels.h"

#include <cmath>
#include <cstdio>

#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ui/Font.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(BetResultView)
ZEL_DEFINE_CLASS(BettedAndWaittingForTakeOffView)
ZEL_DEFINE_CLASS(BetWithoutJourneyView)

namespace bet_panels_detail {

double f(double size) { return ZelScreenMetrics::fontSize320(size); }
double screenWidth() { return ui::Screen::mainScreen()->bounds().size.width; }

// The card of all three panels, with the bean picture and the bean line.
ui::ViewPtr card(ui::View& panel, double top, ui::LabelPtr& beanLine) {
    // The top is the caller's, 0 or 32 on the design, while everything inside is placed relative
    // to the card. The new label is handed back through beanLine, normally straight into the
    // panel's own field, so the bean text can be filled in later.
    auto c = ui::View::createWithFrame(AdaptiveRectMake(20, top, 280, 204));
    c->setBackgroundColor(qorinColor::hexColor("f2f2f3"));
    c->layer()->setCornerRadius(8);
    c->layer()->setBorderWidth(1);
    c->layer()->setBorderColor(qorinColor::hexColor("#dddddd"));
    c->addSubview(gamesViews::picture(AdaptiveRectMake(17, 20, 8, 9.5), "bet_grayBean"));
    beanLine = gamesViews::label(AdaptiveRectMake(29, 17, 200, 15), f(12), "#454545");
    c->addSubview(beanLine);
    panel.addSubview(c);
    return c;
}

// Reads the panel's bounds to centre the clock, so the base initWithFrame() must have run first.
// Only the y, width and height of the box decide the final place: on a panel 320 wide with an
// unscaled box of 235, x becomes 160 - 117.5 = 42.5, not 77.
ZelDateCountdownFlipViewPtr clock(ui::View& panel, const char* colour) {
    const cg::Rect box = AdaptiveRectMake(77, 250, 235, 29);
    auto v = ZelDateCountdownFlipView::createWithTargetCountdown(1000, box, qorinColor::hexColor(colour));
    // The digits are taller than the box: scaled into it, so they stay
    // clear of the buttons below, centred across the panel.
    gamesViews::fitInto(*v, {panel.bounds().size.width / 2 - box.size.width / 2, box.origin.y, box.size.width,
                             box.size.height});
    panel.addSubview(v);
    return v;
}

// Spans the whole screen width with centred text. AdaptiveRectMake() is used for the y position
// alone, and the height stays 18 on every screen.
ui::LabelPtr caption(ui::View& panel, const std::string& text) {
    auto l = gamesViews::label({0, AdaptiveRectMake(0, 224, 0, 0).origin.y, screenWidth(), 18}, f(17), "#454545", text,
                               ui::TextAlignment::Center);
    panel.addSubview(l);
    return l;
}

// The picture's frames, each shown for its own delay, a whole pass in three
// tenths of their sum; nothing for a missing or single-frame picture.
ui::ImageViewPtr beansComingIn(const cg::Rect& frame) {
    auto bundle = ns::Bundle::mainBundle();
    auto path = bundle->pathForResource("bet_increaseBean", "gif");
    // The picture may lie at the top of the bundle or in its "images" folder; the second place is
    // tried only when the first has none.
    if (!path) path = bundle->pathForResource("bet_increaseBean", "gif", "images");
    if (!path) return nullptr;
    auto data = ns::FileManager::defaultManager()->readData(*path);
    if (!data) return nullptr;
    auto image = ui::Image::imageWithData(*data);
    if (!image || image->images().size() <= 1) return nullptr;
    auto v = ui::ImageView::createWithFrame(frame);
    v->setAnimationImages(image->images());
    v->setAnimationDuration(0.3 * image->duration());
    v->setAnimationRepeatCount(0);
    v->startAnimating();
    return v;
}

}  // namespace bet_panels_detail

// ---- BetResultView ----

std::shared_ptr<BetResultView> BetResultView::createWithFrame(const cg::Rect& frame, int status) {
    auto v = std::make_shared<BetResultView>();
    v->initWithFrameStatus(frame, status);
    return v;
}

// The timer repeats until it is invalidated, and its callback holds the panel only weakly, so the
// panel can go while a count is running. Ending the timer and the clock here keeps them from
// running on without it.
BetResultView::~BetResultView() {
    if (increaseBeanTimer_) increaseBeanTimer_->invalidate();
    if (numberFlipView_) numberFlipView_->stopAnimation();
}

// All the labels must exist before refreshViewWithStatus() is called at the end, because the draw
// methods use them without a null check.
void BetResultView::initWithFrameStatus(const cg::Rect& frame, int status) {
    ui::View::initWithFrame(frame);
    using namespace bet_panels_detail;
    status_ = status;
    card_ = card(*this, 0, numberOfBeenLabel_);
    // The discount badge sits in the top right corner; clipping keeps it inside the card's rounded
    // edge.
    card_->setClipsToBounds(true);
    const double cw = card_->bounds().size.width;
    const cg::Rect badge = AdaptiveRectMake(0, 0, 36, 24);
    // Distance of the badge and its text from the card's right edge, taken through
    // AdaptiveRectMake() so that it scales along with their widths.
    const double inset = AdaptiveRectMake(38, 0, 0, 0).origin.x;
    discountBadge_ = gamesViews::picture({cw - inset, 0, AdaptiveRectMake(0, 0, 38, 0).size.width,
                                          AdaptiveRectMake(0, 0, 0, 37).size.height},
                                         "bet_discount");
    discountBadge_->setHidden(true);
    card_->addSubview(discountBadge_);
    discountLabel_ = gamesViews::label({cw - inset, 0, badge.size.width, badge.size.height}, f(11), "#ffffff", "",
                                       ui::TextAlignment::Right);
    card_->addSubview(discountLabel_);
    getBeensTitleLabel_ = gamesViews::label(AdaptiveRectMake(136, 37, 95, 18), 10, "#e46c1a", "", ui::TextAlignment::Center);
    getBeensTitleLabel_->setBackgroundColor(qorinColor::hexColor("#dcdcdc"));
    // Half the height as radius turns the grey label into a pill. It is added to the panel and not
    // to the card, so its x counts from the panel's edge, 20 design points left of the card's.
    getBeensTitleLabel_->layer()->setCornerRadius(getBeensTitleLabel_->bounds().size.height / 2);
    getBeensTitleLabel_->setClipsToBounds(true);
    addSubview(getBeensTitleLabel_);
    countDownTitleLabel_ = caption(*this, "");
    numberOfGotBeenLabel_ = gamesViews::label(AdaptiveRectMake(110, 57, 180, 60), 68, "#f65e0c", "000");
    // Replaces the font given at creation with a bold one that also scales with the screen.
    numberOfGotBeenLabel_->setFont(ui::Font::boldSystemFontOfSize(f(68)));
    card_->addSubview(numberOfGotBeenLabel_);
    maxNumberOfbeen_ = kNoLimit;
    refreshViewWithStatus(status);
}

// Can be called again on a living panel. The old clock is stopped and taken out first, since both
// draw methods make a new one and two would otherwise lie on top of each other. A status other
// than 2 or 4 gets no clock and leaves the remaining views as they are. The bean timer and the
// number shown are not touched here.
void BetResultView::refreshViewWithStatus(int status) {
    status_ = status;
    if (numberFlipView_) {
        numberFlipView_->stopAnimation();
        numberFlipView_->removeFromSuperview();
        numberFlipView_.reset();
    }
    if (status == 2) drawNotBet();
    else if (status == 4) drawResultForDelaying();
}

void BetResultView::makeClock(const char* colour) { numberFlipView_ = bet_panels_detail::clock(*this, colour); }

// The form for placing a bet. The button, bean icon and subtitle are created only when absent, so
// a repeated refresh with status 2 reuses them, along with whatever the owner has set on them.
void BetResultView::drawNotBet() {
    using namespace bet_panels_detail;
    if (increaseBeenImageView_) {
        increaseBeenImageView_->removeFromSuperview();
        increaseBeenImageView_.reset();
    }
    makeClock("#39a5f1");
    getBeensTitleLabel_->setFrame(AdaptiveRectMake(119, 37, 130, 18));
    getBeensTitleLabel_->setFont(ui::Font::systemFontOfSize(9));
    getBeensTitleLabel_->setText("投注数根据航班历史数据得出");
    countDownTitleLabel_->setText(" ");
    if (!beenIconImageView_) {
        beenIconImageView_ = gamesViews::picture(AdaptiveRectMake(76, 75, 47.5, 44.5), "bet_beanicon");
        addSubview(beenIconImageView_);
    }
    if (!joinButton_) {
        const double W = screenWidth();
        const cg::Rect r = AdaptiveRectMake(73, 156, 0, 31);
        // The 146 is the left margin of 73 taken twice, which centres the button: with W = 320 and
        // a scale of 1 it is 320 - 146 = 174 wide.
        joinButton_ = RoundRectTitleButton::createWithFrame({r.origin.x, r.origin.y, W - 146 * ZelScreenMetrics::scaleX(),
                                                             r.size.height});
        joinButton_->layer()->setBorderWidth(0);
        joinButton_->setTitle(std::string("猜一猜"), ui::ControlStateNormal);
        joinButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        addSubview(joinButton_);
    }
    if (!getBeensSubTitleLabel_) {
        getBeensSubTitleLabel_ = gamesViews::label({0, AdaptiveRectMake(0, 140, 0, 0).origin.y, screenWidth(), 16}, f(12),
                                                   "#454545", "", ui::TextAlignment::Center);
        addSubview(getBeensSubTitleLabel_);
    }
}

// The form for a late flight. It resets joinButton_ and beenIconImageView_, so the accessors
// return null afterwards and a pointer fetched earlier refers to a view no longer on the panel.
void BetResultView::drawResultForDelaying() {
    using namespace bet_panels_detail;
    getBeensTitleLabel_->setFrame(AdaptiveRectMake(136, 67, 95, 18));
    getBeensTitleLabel_->setText("获取旅豆中......");
    countDownTitleLabel_->setText("该航班已经延误时间");
    if (joinButton_) {
        joinButton_->removeFromSuperview();
        joinButton_.reset();
    }
    if (beenIconImageView_) {
        beenIconImageView_->removeFromSuperview();
        beenIconImageView_.reset();
    }
    numberOfGotBeenLabel_->setFrame(AdaptiveRectMake(100, 87, 180, 60));
    if (!increaseBeenImageView_) {
        increaseBeenImageView_ = beansComingIn(AdaptiveRectMake(76, 72, 40, 80));
        // The animated picture can be null when the file is missing or has a single frame; the
        // panel then works without it, and the next refresh with status 4 tries again.
        if (increaseBeenImageView_) addSubview(increaseBeenImageView_);
    }
    makeClock("#e46c1a");
}

// A limit below the number shown takes effect at once: with 80 shown and a limit of 50,
// setBeanNum(50) meets the limit, shows "050" and ends the count. A limit equal to or above the
// number shown waits for the next change. The cast keeps the value, as a limit below shown_ cannot
// exceed an int.
void BetResultView::setMaxNumberOfbeen(long long limit) {
    maxNumberOfbeen_ = limit;
    if (limit < shown_) setBeanNum(static_cast<int>(limit));
}

// Runs more than once when a tick finds the limit already met, so each step can be repeated and
// the picture is made only the first time. atLimit_ is never cleared, so start() schedules no new
// timer on this panel afterwards, even if the limit is raised.
void BetResultView::reachLimit() {
    stop();
    atLimit_ = true;
    getBeensTitleLabel_->setText("已达获取上限...");
    if (increaseBeenImageView_) increaseBeenImageView_->stopAnimating();
    if (!limitImageView_) {
        limitImageView_ = gamesViews::picture(AdaptiveRectMake(76, 108, 46, 44), "bet_lvdou_image.png");
        addSubview(limitImageView_);
    }
}

// Every change of the number goes through here, so shown_ never passes the limit. Reaching the
// limit exactly already counts as the end: with a limit of 50, a call with 50 or 70 shows "050"
// and stops the timer.
void BetResultView::setBeanNum(int n) {
    if (static_cast<long long>(n) >= maxNumberOfbeen_) {
        n = static_cast<int>(maxNumberOfbeen_);
        reachLimit();
    }
    shown_ = n;
    char text[32];
    // Pads to three digits, so 7 reads "007" while 1000 is written in full.
    std::snprintf(text, sizeof text, n < 1000 ? "%03d" : "%d", n);
    numberOfGotBeenLabel_->setText(text);
}

void BetResultView::start() {
    if (increaseBeanTimer_) {
        // While a timer exists, start() fires it for an extra bean instead of adding a second
        // timer. The local copy keeps the timer alive during fire(), because that bean may reach
        // the limit and stop() then resets increaseBeanTimer_.
        const auto timer = increaseBeanTimer_;
        timer->fire();
        return;
    }
    // A rate of nothing (or a negative one) gives no interval to count by;
    // faster than a bean a second counts a bean a second.
    if (!std::isfinite(timeInterval_) || timeInterval_ <= 0 || atLimit_) return;
    const double interval = std::max(1.0, timeInterval_);
    // The panel owns the timer, so a strong capture would make a cycle and the destructor would
    // never run.
    std::weak_ptr<BetResultView> weak = self<BetResultView>();
    increaseBeanTimer_ = ns::Timer::scheduledTimerWithTimeInterval(interval, true, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->increaseBean();
    });
}

// With 49 shown and a limit of 50, n becomes 50 and setBeanNum() ends the count on this same tick.
// The else branch serves a limit that was set to exactly the number already shown.
void BetResultView::increaseBean() {
    int n = shown_;
    if (static_cast<long long>(n) < maxNumberOfbeen_) ++n;
    else reachLimit();
    setBeanNum(n);
}

// Resetting the pointer lets a later start() schedule afresh. That is also the way to apply a new
// timeInterval_, which a running timer does not pick up.
void BetResultView::stop() {
    if (increaseBeanTimer_) increaseBeanTimer_->invalidate();
    increaseBeanTimer_.reset();
}

// ---- BettedAndWaittingForTakeOffView ----

BettedAndWaittingForTakeOffView::~BettedAndWaittingForTakeOffView() {
    if (numberFlipView_) numberFlipView_->stopAnimation();
}

void BettedAndWaittingForTakeOffView::initWithFrame(const cg::Rect& frame) {
    // Comes first because clock() below centres itself by the panel's bounds.
    ui::View::initWithFrame(frame);
    using namespace bet_panels_detail;
    card(*this, 0, numberOfbeenLabel_);
    playingInfoLabel_ = gamesViews::label(AdaptiveRectMake(0, 160, 320, 13), f(12), "#454545", "", ui::TextAlignment::Center);
    addSubview(playingInfoLabel_);
    waittingImageView_ = gamesViews::picture(AdaptiveRectMake(123, 68, 75, 75), "bet_waitting");
    waittingImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    addSubview(waittingImageView_);
    waittingTitleLabel_ = gamesViews::label(AdaptiveRectMake(0, 164, 320, 16), f(15), "#ff5723", "", ui::TextAlignment::Center);
    waittingTitleLabel_->setNumberOfLines(0);
    addSubview(waittingTitleLabel_);
    setWaittingTitleString("请等待(延误将获得旅豆)");
    numberFlipView_ = clock(*this, "#39a5f1");
    caption(*this, "距计划起飞时间");
}

void BettedAndWaittingForTakeOffView::setWaittingTitleString(const std::string& text) {
    ui::TextAttributes large;
    large.font = ui::Font::systemFontOfSize(15);
    large.foregroundColor = qorinColor::hexColor("#ff5723");
    ui::AttributedString s(text, large);
    // Counts in the string's characters: the default title has 12, so the first 3 stay at 15
    // points and the range (3, 9) drops to 11. A text of three characters or fewer has no rest to
    // shrink and stays large.
    if (s.length() > 3) s.addFont(ui::Font::systemFontOfSize(11), ns::Range(3, s.length() - 3));
    waittingTitleLabel_->setAttributedText(s);
}

// ---- BetWithoutJourneyView ----

void BetWithoutJourneyView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace bet_panels_detail;
    setBackgroundColor(qorinColor::hexColor("eeeeef"));
    const double W = frame.size.width;
    const cg::Rect t = AdaptiveRectMake(0, 260, 0, 20);
    noFlightTitleLabel_ = gamesViews::label({0, t.origin.y, W, t.size.height}, f(19), "#f65e0c", "当前无可猜航班",
                                            ui::TextAlignment::Center);
    addSubview(noFlightTitleLabel_);
    // Starts where the title ends, at 260 + 20 = 280 on the design, so moving the title moves this
    // line too.
    addSubview(gamesViews::label({0, t.maxY(), W, AdaptiveRectMake(0, 0, 0, 34).size.height}, f(12), "#454545",
                                 "请等待下次航班", ui::TextAlignment::Center));
    auto c = card(*this, 32, beenLabel_);
    // Added to the panel after the card, so it is drawn over it and its y counts from the panel:
    // 56 is 24 below the card's top at 32.
    addSubview(gamesViews::picture(AdaptiveRectMake(90, 56, 140, 114), "bet_noJourneyIcon"));
    (void)c;
}
