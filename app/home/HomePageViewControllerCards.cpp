// The paging home's frame (the arrow bar and the two resting positions) and
// its four cards, rebuilt as a whole from the home data.
#include <cmath>

#include "app/home/AdsView.h"
#include "app/home/HomePageViewController.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ca/Transform3D.h"
#include "cg/AffineTransform.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/Device.h"
#include "ns/Dispatch.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace home_page_cards_detail {

// The first two give the screen's own size and the next two give scale factors. Layout code below
// multiplies design numbers by sx() or sy() when it builds a frame by hand instead of through
// AdaptiveRectMake.
double cardW() { return ZelScreenMetrics::screenWidth(); }
double cardH() { return ZelScreenMetrics::screenHeight(); }
double sx() { return ZelScreenMetrics::scaleX(); }
double sy() { return ZelScreenMetrics::scaleY(); }
// The space between cards widens with the screen only from a height of 667 up: a width of 375
// gives 5 * 375 / 320, about 5.86. Shorter screens keep a flat 5.
double gap() { return cardH() >= 667 ? 5 * cardW() / 320 : 5; }
// A size-scaled height: only the size follows the screen.
double scaledHeight(double h) { return h * sy(); }

// A string the parser rejects gives black, so callers get a usable colour and need no check of
// their own.
ui::Color hex(const char* text) { return qorinColor::colorWithHexString(text).value_or(ui::Color::blackColor()); }

// Takes design coordinates: the frame goes through AdaptiveRectMake here, so callers must not pass
// numbers that are already scaled. The font size is used as given.
ui::LabelPtr label(double x, double y, double w, double h, const std::string& text, double size, const char* colour,
                   ui::TextAlignment alignment = ui::TextAlignment::Left) {
    return UIUtils::getLabel(AdaptiveRectMake(x, y, w, h), ui::Font::systemFontOfSize(size), hex(colour), alignment,
                             text);
}

ui::ImageViewPtr image(double x, double y, double w, double h, const std::string& name) {
    return UIUtils::getImageView(AdaptiveRectMake(x, y, w, h), name);
}

// The 5-point caps keep the corners unstretched when the picture fills buttons of different sizes.
// A missing asset gives null, which action() then hands on as the highlighted background.
ui::ImagePtr dayBack() {
    auto img = ui::Image::imageNamed("home_dayback.png");
    return img ? img->resizableImageWithCapInsets(ui::EdgeInsets{5, 5, 5, 5}) : nullptr;
}

// A clear custom button that calls the page's action.
ui::ButtonPtr action(const cg::Rect& frame, const std::shared_ptr<HomePageViewController>& page,
                     void (HomePageViewController::*fn)(), bool highlight) {
    // The frame is used as it comes, so callers scale it first. With highlight set, the pressed
    // state shows dayBack(); without it the button gives no pressed picture.
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundColor(ui::Color::clearColor());
    if (highlight) b->setBackgroundImage(dayBack(), ui::ControlStateHighlighted);
    // The page holds the cards, the cards hold their buttons and each button holds this closure. A
    // strong pointer here would close that ring and keep the page alive.
    std::weak_ptr<HomePageViewController> weak = page;
    b->addTarget(
        [weak, fn](ui::Control&) {
            // The pointer is locked on each tap, so the page cannot go away during the call, and a
            // tap after the page has gone does nothing.
            if (auto p = weak.lock()) ((*p).*fn)();
        },
        ui::ControlEventTouchUpInside);
    return b;
}

// A figure the reply did not give (a failed call, a field missing) shows as
// "--", never as a real-looking 0.
std::string homeFigure(const ns::Value& v) {
    // Numbers and non-empty strings are converted to a whole number. Nil, an empty string and
    // other kinds of value give the dashes.
    return v.isNumber() || (v.isString() && !v.asString().empty()) ? std::to_string(v.longLongValue()) : "--";
}

ui::ViewPtr whiteView(const cg::Rect& frame) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(ui::Color::whiteColor());
    return v;
}

// Days from today's midnight to the date, 0 when it lies before.
std::pair<std::string, std::string> dateAndDays(const std::string& date) {
    ns::DateFormatter in("yyyy-MM-dd");
    auto parsed = in.dateFromString(date);
    // A date that does not parse is handed back as it came, with zero days, so the card still has
    // text to show.
    if (!parsed) return {date, "0"};
    ns::DateFormatter compact("yyyyMMdd");
    // Formatting now as year, month and day and parsing it back drops the time of day. Without
    // this, a flight tomorrow would count as 0 days for most of today.
    const auto today = compact.dateFromString(compact.stringFromDate(ns::Date::now()));
    const double days =
        today ? std::trunc((parsed->timeIntervalSince1970() - today->timeIntervalSince1970()) / 86400) : 0;
    // A difference of 172800 seconds gives "2"; one of -86400 truncates to -1 and is raised to
    // "0".
    return {ns::DateFormatter("yyyy/MM/dd").stringFromDate(*parsed), std::to_string(days < 0 ? 0 : long(days))};
}

}  // namespace home_page_cards_detail

using namespace home_page_cards_detail;

// ---- frame ----

cg::Rect HomePageViewController::arrowBarRect() const {
    // Works before the scroll view exists by falling back to the screen width.
    cg::Rect r = AdaptiveRectMake(0, 400, scrollView_ ? scrollView_->frame().size.width : cardW(), 20);
    // Screens 480 high get a bar of 16 in place of the adaptive height, the same figure
    // addArrowButton() uses for the real button.
    if (cardH() == 480) r.size.height = 16;
    return r;
}

// Needs scrollView_ to exist. The early return makes repeated calls harmless: there is one button,
// and it stays when updateSubviews() replaces the cards, because it is not in cards_.
void HomePageViewController::addArrowButton() {
    if (arrowButton_) return;
    const double width = scrollView_->frame().size.width;
    arrowButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button's top sits at menuOffset(), the lower resting position. canScroll() reads this
    // frame as its limit, so moving the button also changes which drags snap.
    arrowButton_->setFrame(cg::Rect(0, menuOffset(), width, cardH() == 480 ? 16 : 20));
    arrowButton_->setBackgroundColor(ui::Color::clearColor());
    arrowButton_->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::arrowClick,
                            ui::ControlEventTouchUpInside);
    imageArrow_ = ui::ImageView::createWithImage(ui::Image::imageNamed("home_arrowbutton.png"));
    // Centred in the button's own coordinates, so the half turn made in scroll() spins the arrow
    // in place.
    imageArrow_->setCenter(cg::Point(width / 2, arrowButton_->frame().size.height / 2));
    arrowButton_->addSubview(imageArrow_);
    scrollView_->addSubview(arrowButton_);
}

void HomePageViewController::arrowClick() { scroll(); }

// Switches between the two resting positions, 0 and menuOffset(). It is a plain toggle: the
// direction and length of the drag that led here play no part, so a release at y = 30 from the top
// position goes on to the menu.
void HomePageViewController::scroll() {
    // While an animated move is running, further taps and drags are ignored. The flag is cleared
    // at the end of the move, in scrollViewDidEndScrollingAnimation() or moveonepx().
    if (isScroll_) return;
    if (offset_ != 0) {
        // offset_ holds the target, not the current place, so it changes before the view moves.
        // The banner runs at the top position and is stopped for the menu position.
        offset_ = 0;
        if (banner_) banner_->startAnimation();
    } else {
        offset_ = menuOffset();
        if (banner_) banner_->stopAnimation();
    }
    // When the view is already at the target there is nothing to animate, so no end callback can
    // be counted on. Returning before isScroll_ is set keeps the flag from staying on and blocking
    // later moves.
    if (scrollView_->contentOffset().y == offset_) return;
    isScroll_ = true;
    scrollView_->setContentOffset(cg::Point(0, offset_), true);
    // A half turn about the z axis flips the arrow for the menu position; the identity puts it
    // back at the top.
    if (imageArrow_)
        imageArrow_->layer()->setTransform(offset_ != 0 ? ca::Transform3DMakeRotation(M_PI, 0, 0, 1)
                                                        : ca::Transform3DIdentity);
}

// True between the top and the arrow button, both ends included. A pull above the top gives a
// negative y and is left to bounce; beyond the button the user scrolls freely. Needs
// addArrowButton() to have run, since the button is read without a check.
bool HomePageViewController::canScroll() const {
    const double y = scrollView_->contentOffset().y;
    return y >= 0 && y <= arrowButton_->frame().origin.y;
}

// Handles a release with momentum: the snap to a resting position replaces the free glide. A
// release without momentum is handled in scrollViewWillEndDragging().
void HomePageViewController::scrollViewWillBeginDecelerating(ui::ScrollView&) {
    if (canScroll()) scroll();
}

void HomePageViewController::scrollViewWillEndDragging(ui::ScrollView&, cg::Point velocity, cg::Point&) {
    // At zero velocity no glide follows, so the deceleration callback cannot be relied on to snap.
    // Moving releases are skipped here, as handling them in both callbacks would ask for two
    // toggles.
    if (velocity.y == 0 && canScroll()) scroll();
}

// Ends a move started by scroll(). At the top the flag is simply cleared; at the menu position
// moveonepx() runs first and clears it. The small move it starts also ends here, but by then
// isScroll_ is false, so neither branch runs and the chain stops.
void HomePageViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
    if (offset_ == 0) {
        isScroll_ = false;
    } else if (isScroll_) {
        std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
        // A zero delay still puts the nudge on the main queue, so it runs after this callback has
        // returned and not inside it. isScroll_ stays set meanwhile, which keeps scroll() out.
        ns::dispatchAfter(0, ns::mainQueue(), [weak] {
            if (auto s = weak.lock()) s->moveonepx();
        });
    }
}

void HomePageViewController::moveonepx() {
    // Jumps one point past the target without animation, then animates back, so the second call
    // has a real distance to cover.
    scrollView_->setContentOffset(cg::Point(0, offset_ + 1));
    scrollView_->setContentOffset(cg::Point(0, offset_), true);
    // Must be cleared before the animation above ends. If it were still set then, the end callback
    // would queue another nudge, and so on without end.
    isScroll_ = false;
}

// Throws the old cards away and builds new ones from the current data. Each card's top is the sum
// of the heights before it plus the gaps, so the builders must run in this order and return views
// with their final height. Does nothing until the scroll view exists.
void HomePageViewController::updateSubviews() {
    if (!scrollView_) return;
    // The old banner is stopped before its card is dropped, because thirdViewAtTop() replaces or
    // resets banner_ and the old one can then no longer be reached from here.
    if (banner_) banner_->stopAnimation();
    // Cards have to leave the scroll view before the list is cleared; otherwise the old views
    // would stay on screen beneath the new ones with nothing left to remove them by.
    for (auto& card : cards_) card->removeFromSuperview();
    cards_.clear();
    auto first = firstView();
    double y = first->frame().size.height + gap();
    auto second = secendViewAtTop(y);
    y += second->frame().size.height + gap();
    auto beans = fourthViewAtTop(y);
    // The strip gets 7 points more than the usual gap above it.
    y += beans->frame().size.height + gap() + 7;
    auto strip = thirdViewAtTop(y);
    strip->setClipsToBounds(true);
    cards_ = {first, second, beans, strip};
    for (auto& card : cards_) scrollView_->addSubview(card);
    // banner_ is now the one thirdViewAtTop() just made, or null when the plain strip is shown.
    if (banner_) banner_->startAnimation();
}

// ---- cards ----

ui::ViewPtr HomePageViewController::firstView() {
    // The flight card is 140 high in design units and the airport card 180. These must match the
    // heights set in flightStatusView() and airpaorView(), since the next card is placed by this
    // frame.
    auto v = ui::View::createWithFrame(AdaptiveRectMake(0, 0, view()->bounds().size.width, showflight_ ? 140 : 180));
    // Keeps the adapted height but puts back the view's real width, which is already in screen
    // points and should not be adapted.
    v->setFrame(cg::Rect(0, 0, view()->bounds().size.width, v->frame().size.height));
    v->setBackgroundColor(ui::Color::clearColor());
    v->addSubview(showflight_ ? flightStatusView() : airpaorView());
    return v;
}

// sendViewStatus_ picks the content: 1 asks for identity, 2 shows the next flight, 3 shows the
// trip totals, and other values show the login prompt. The holder carries the position and the
// height.
ui::ViewPtr HomePageViewController::secendViewAtTop(double top) {
    const double width = view()->bounds().size.width;
    // The height passed in has to equal the design height of the view put inside, 75 or 118. A
    // smaller one would let the content run into the card below and push its lower part outside
    // the holder's touch area.
    auto holder = [&](double h) {
        auto v = ui::View::createWithFrame(cg::Rect(0, top, width, scaledHeight(h)));
        v->setBackgroundColor(ui::Color::clearColor());
        return v;
    };
    ui::ViewPtr v;
    switch (sendViewStatus_) {
        case 1:
            v = holder(75);
            v->addSubview(authinView());
            break;
        case 2:
            v = holder(118);
            v->addSubview(flightInfoView(0));
            break;
        case 3:
            v = holder(75);
            // The holder already sits at top, so the inner view starts at 0; passing top again
            // would shift it twice.
            v->addSubview(qorinCountViewAtTop(0));
            break;
        default:
            v = holder(75);
            v->addSubview(loginView());
            break;
    }
    return v;
}

ui::ViewPtr HomePageViewController::airpaorView() {
    auto page = self<HomePageViewController>();
    const ns::Value& airport = homeData_["airport1"];
    auto card = whiteView(AdaptiveRectMake(0, 0, 320, 180));
    // Added first, so it lies beneath the labels and pictures and its pressed background does not
    // cover them.
    card->addSubview(action(card->bounds(), page, &HomePageViewController::getHomeAirpot, true));
    // Without an airport in the data the card shows PEK. If no name is known for the code, the
    // code itself becomes the title.
    const std::string code = airport.contains("airport") ? airport["airport"].stringValue() : "PEK";
    card->addSubview(
        label(18, 19, 320, 22, LocalDataManager::getAirportNameByCode(code).value_or(code), 24, "#53ab3a"));
    // A missing type is looked up as "晴", so the weather picture still has a name to go by.
    auto weather = ui::ImageView::createWithImage(
        UIUtils::getHomeWeatherImage(airport.contains("type") ? airport["type"].stringValue() : std::string("晴")));
    weather->setFrame(AdaptiveRectMake(218, 21, 20, 20));
    card->addSubview(weather);
    // With both temperatures missing one "--" is shown. With only the low one missing and a high
    // of 25 the text is "--°C~25°C".
    card->addSubview(label(243, 22.5, 100, 14,
                           airport["lowtemp"].isNil() && airport["hightemp"].isNil()
                               ? std::string("--")
                               : homeFigure(airport["lowtemp"]) + "°C~" + homeFigure(airport["hightemp"]) + "°C",
                           12, "#53ab3a"));
    card->addSubview(label(104, 44, 200, 15, "未来1小时机场详情", 15, "#454545", ui::TextAlignment::Right));
    // Total, cur and last are keys into the airport data: the full scale of the bar, the coming
    // hour, and what has gone before. Top and left place the bar; the three rectangles place the
    // icon, the figure and the unit.
    struct Row {
        const char* icon;
        const char* total;
        const char* cur;
        const char* last;
        const char* unit;
        double unitSize, top, left;
        cg::Rect iconAt, countAt, unitAt;
    };
    // Two lines of two: departures above arrivals, flights in the left column and passengers in
    // the right. The left values 0 and 168 are the column offsets for the bars.
    const Row rows[] = {
        {"home_leave.png",
         "deptFlightTotal",
         "deptFlightWithinanhour",
         "deptFlightSoFar",
         "架",
         12,
         73,
         0,
         {21, 73, 20, 20},
         {19, 65, 100, 36},
         {120, 69, 30, 36}},
        {"home_leave_count.png",
         "deptPassengerTotal",
         "deptPassengerWithinanhour",
         "deptPassengerSoFar",
         "人",
         10,
         73,
         168,
         {192, 72, 20, 20},
         {186, 65, 100, 36},
         {286, 69, 30, 36}},
        {"home_enter.png",
         "arrFlightTotal",
         "arrFlightWithinanhour",
         "arrFlightSoFar",
         "架",
         12,
         134,
         0,
         {22, 133, 20, 20},
         {18, 128, 100, 24},
         {118, 142, 30, 10}},
        {"home_enter_count.png",
         "arrPassengerTotal",
         "arrPassengerWithinanhour",
         "arrPassengerSoFar",
         "人",
         10,
         134,
         168,
         {192, 134, 20, 20},
         {188, 126, 100, 36},
         {288, 129, 30, 36}},
    };
    for (const auto& row : rows) {
        // Only the origin of iconAt is used; the size is fixed at 20 by 20.
        card->addSubview(image(row.iconAt.origin.x, row.iconAt.origin.y, 20, 20, row.icon));
        // Without a total the bar is drawn on a scale of 100.
        const long max = airport.contains(row.total) ? airport[row.total].longLongValue() : 100;
        const long cur = airport[row.cur].longLongValue();
        const long last = airport[row.last].longLongValue();
        // The text is taken from the raw value through homeFigure(), not from cur, so a missing
        // figure can show as "--" while the bar still has a number to work with.
        card->addSubview(label(row.countAt.origin.x, row.countAt.origin.y, row.countAt.size.width,
                               row.countAt.size.height, homeFigure(airport[row.cur]), 24, "#53ab3a",
                               ui::TextAlignment::Right));
        card->addSubview(label(row.unitAt.origin.x, row.unitAt.origin.y, row.unitAt.size.width, row.unitAt.size.height,
                               row.unit, row.unitSize, "#53ab3a"));
        // The count bar.
        const cg::Rect bar(row.left + 20, row.top + 23, 112, 9);
        // The scale grows when the two parts exceed the given total, so they fit the bar. With max
        // 100, cur 80 and last 40 the total is 120, and the parts take 72 and 36 of the 108
        // inside.
        const long total = std::max(max, cur + last);
        const bool old = ns::Device::current()->systemVersionFloat() < 8;
        // Systems before 8 get no top and bottom caps on the track, and the fill below starts one
        // unit higher and is 7.7 tall in place of 6.
        const double t = old ? 0 : 4;
        auto track = ui::ImageView::createWithImage(
            ui::Image::imageNamed("home_grayline.png")
                ? ui::Image::imageNamed("home_grayline.png")->resizableImageWithCapInsets(ui::EdgeInsets{t, 5, t, 5})
                : nullptr);
        track->setFrame(AdaptiveRectMake(bar.origin.x, bar.origin.y, bar.size.width, bar.size.height));
        card->addSubview(track);
        // Leaves a border of 2 on each side, so the 112 by 9 track has 108 by 5 inside.
        const cg::Rect inner(bar.origin.x + 2, bar.origin.y + 2, bar.size.width - 4, bar.size.height - 4);
        const double y = old ? bar.origin.y : bar.origin.y + 1;
        const double h = old ? inner.size.height + 2.7 : inner.size.height + 1;
        // At least 6 wide, so that even a count of 0 leaves a visible stub with room for the
        // rounded ends. The check on total avoids dividing by zero.
        const double u = std::max(6.0, total ? double(cur) * inner.size.width / double(total) : 0);
        auto segment = [&](const char* name, ui::EdgeInsets caps, double x, double w) {
            auto img = ui::Image::imageNamed(name);
            auto seg = ui::ImageView::createWithImage(img ? img->resizableImageWithCapInsets(caps) : nullptr);
            seg->setFrame(AdaptiveRectMake(x, y, w, h));
            card->addSubview(seg);
        };
        // A lone part uses the picture with caps on all sides. Two parts use pictures with a side
        // cap only on the outer end, so they meet in a straight edge.
        if (last == 0) {
            segment("home_greenlinefull.png", ui::EdgeInsets{3, 3, 3, 3}, inner.origin.x, u);
        } else {
            double s = std::max(6.0, total ? double(last) * inner.size.width / double(total) : 0);
            // The minimum width can push the sum past the inside: cur 0 and last 100 of 100 give 6
            // + 108, so the light part is cut to 102.
            if (u + s > inner.size.width) s = inner.size.width - u;
            segment("home_lightgreenline.png", ui::EdgeInsets{3, 4, 3, 0}, inner.origin.x, s);
            segment("home_greenline.png", ui::EdgeInsets{3, 0, 3, 4}, inner.origin.x + s, u);
        }
    }
    card->addSubview(label(110, 90.5, 100, 16, "出港", 16, "#454545", ui::TextAlignment::Center));
    card->addSubview(label(110, 151, 100, 16, "进港", 16, "#454545", ui::TextAlignment::Center));
    return card;
}

ui::ViewPtr HomePageViewController::loginView() {
    // The card itself is the button and the picture and texts are its children, so the whole area
    // leads to doLogin().
    auto b = action(AdaptiveRectMake(0, 0, 320, 75), self<HomePageViewController>(), &HomePageViewController::doLogin,
                    false);
    b->setBackgroundColor(ui::Color::whiteColor());
    auto icon = image(10, 15, 52, 50, "home_login.png");
    icon->setAlpha(0.6);
    b->addSubview(icon);
    b->addSubview(label(0, 12, 320, 40, "整天忙忙碌碌，行程都去哪儿了?", 14, "#7a7f83", ui::TextAlignment::Center));
    b->addSubview(label(0, 35, 320, 40, "登录就告诉你", 15, "#7a7f83", ui::TextAlignment::Center));
    return b;
}

ui::ViewPtr HomePageViewController::authinView() {
    auto b = action(AdaptiveRectMake(0, 0, 320, 75), self<HomePageViewController>(),
                    &HomePageViewController::authentication, false);
    b->setBackgroundColor(ui::Color::whiteColor());
    auto lock = ui::ImageView::createWithImage(ui::Image::imageNamed("home_lock.png"));
    // The lock keeps its natural size, read from the image view, and is centred by height. The
    // texts then start 5 beyond that width and share the rest of the 320.
    const cg::Size size = lock->frame().size;
    lock->setFrame(cg::Rect(25, (b->frame().size.height - size.height) / 2, size.width, size.height));
    b->addSubview(lock);
    const double x0 = size.width + 5;
    b->addSubview(label(x0, 10, 320 - x0, 40, "有身份的人才能看行程哦", 16, "#7a7f83", ui::TextAlignment::Center));
    b->addSubview(label(x0, 30, 320 - x0, 40, "身份认证猛戳这里", 14, "#7a7f83", ui::TextAlignment::Center));
    return b;
}

ui::ViewPtr HomePageViewController::qorinCountViewAtTop(double top) {
    auto b = action(AdaptiveRectMake(0, top, 320, 75), self<HomePageViewController>(),
                    &HomePageViewController::showJourney, true);
    // Replaces the clear background that action() sets; the pressed picture is separate and still
    // applies.
    b->setBackgroundColor(ui::Color::whiteColor());
    b->addSubview(image(108, 7, 1, 63, "home_dash_line.png"));
    b->addSubview(image(212, 7, 1, 63, "home_dash_line.png"));
    // Centre is the middle of the figure and its unit taken together, in design units. Key names a
    // field of the trip totals.
    struct Column {
        const char* icon;
        cg::Point iconAt;
        const char* caption;
        cg::Point captionAt;
        const char* key;
        const char* colour;
        const char* unit;
        double centre;
    };
    const Column columns[] = {
        {"home_distance.png", {18, 16.5}, "飞行距离", {41, 5.5}, "triptotalmileage", "#379be8", "公里", 58},
        {"home_time.png", {126, 15.5}, "飞行时长", {144, 4}, "triptotaltime", "#53ab3a", "分钟", 163},
        {"home_flycount.png", {231, 15.5}, "飞行次数", {251, 4.5}, "tripamount", "#fccd5c", "次", 272},
    };
    for (const auto& c : columns) {
        b->addSubview(image(c.iconAt.x, c.iconAt.y, 17, 17, c.icon));
        b->addSubview(label(c.captionAt.x, c.captionAt.y, 220, 40, c.caption, 13, "#454545"));
        // A missing total is shown as 0 here, not as dashes.
        auto value = label(0, 0, 120, 40, std::to_string(intValueForTripCountWithKey(c.key, 0)), 20, c.colour);
        auto unit = label(0, 0, 120, 40, c.unit, 10, "#454545");
        // Both texts are measured first because their widths depend on the number. With centre 58,
        // a figure 30 wide and a unit 20 wide, the pair starts at 33.
        const cg::Size vs = value->sizeThatFits(cg::Size(120, 40));
        const cg::Size us = unit->sizeThatFits(cg::Size(120, 40));
        const double x = c.centre - (vs.width + us.width) / 2;
        value->setFrame(AdaptiveRectMake(x, 39.5, vs.width, 20));
        // maxX() is already in screen points, so only the y goes through AdaptiveRectMake;
        // adapting the x again would pull the unit away from its figure.
        unit->setFrame(
            cg::Rect(value->frame().maxX(), AdaptiveRectMake(0, 37.5, 0, 0).origin.y, us.width, scaledHeight(30)));
        b->addSubview(value);
        b->addSubview(unit);
    }
    return b;
}

ui::ViewPtr HomePageViewController::fourthViewAtTop(double top) {
    auto card = whiteView(cg::Rect(0, top, view()->bounds().size.width, scaledHeight(65)));
    // Without this entry the card stays blank but keeps its height and its tap, so the cards below
    // do not move.
    if (homeData_.contains("zelbean")) layoutFourthViewWithData(*card, homeData_["zelbean"]);
    // Added last, so it lies over the content and takes the taps for the whole card.
    card->addSubview(action(card->bounds(), self<HomePageViewController>(), &HomePageViewController::zelBeans, false));
    return card;
}

// Draws an optional badge at the left and two lines of text beside it. The card is already at its
// final size, so the frames here are scaled by hand.
void HomePageViewController::layoutFourthViewWithData(ui::View& card, const ns::Value& bean) {
    const double cardHeight = card.frame().size.height;
    const cg::Rect place(20 * sx(), (cardHeight - 32 * sy()) / 2, 32 * sx(), 32 * sy());
    const std::string icon = bean["icon"].stringValue();
    // The three names share the same badge: the second adds a pulse and the third a notice dot.
    // Other names give no badge, yet the text keeps its place.
    if (icon == "baoxiang1" || icon == "baoxiang2" || icon == "baoxiang3") {
        auto bg = ui::ImageView::createWithImage(ui::Image::imageNamed("home_guess_bg"));
        bg->setFrame(place);
        if (icon == "baoxiang2") {
            // A white circle, with a radius of half the badge width, placed beneath the question
            // picture. It grows from a tenth of its size to full size while fading from 1 to 0.1,
            // over 2 seconds, again and again.
            auto pulse = ui::View::createWithFrame(bg->bounds());
            pulse->setBackgroundColor(ui::Color::whiteColor());
            pulse->layer()->setCornerRadius(place.size.width / 2);
            bg->addSubview(pulse);
            pulse->setTransform(cg::AffineTransformMakeScale(0.1, 0.1));
            pulse->setAlpha(1);
            // Held weakly so the repeating animation's closure does not keep the pulse alive once
            // the card is dropped.
            std::weak_ptr<ui::View> weak = pulse;
            ui::View::animateWithDuration(
                2, 0, ui::ViewAnimationOptionRepeat,
                [weak] {
                    if (auto p = weak.lock()) {
                        p->setTransform(cg::AffineTransformIdentity);
                        p->setAlpha(0.1);
                    }
                },
                nullptr);
        }
        auto guess = ui::ImageView::createWithImage(ui::Image::imageNamed("home_guess"));
        guess->setFrame(bg->bounds());
        bg->addSubview(guess);
        if (icon == "baoxiang3") {
            auto dot = ui::ImageView::createWithImage(ui::Image::imageNamed("home_message_notice"));
            // Placed against the badge's top right corner, at a fixed 8 by 8 that does not scale.
            dot->setFrame(cg::Rect(place.size.width - 8, 0, 8, 8));
            bg->addSubview(dot);
        }
        card.addSubview(bg);
    }
    const double h = 45 * sy();
    // Left margin, badge and spacing add up to 67 design units, whether or not a badge was drawn.
    const double x = (20 + 32 + 15) * sx();
    auto block = ui::View::createWithFrame(cg::Rect(x, (cardHeight - h) / 2 + 2, card.frame().size.width - x, h));
    // Text grows with screens wider than 320 and does not shrink below the base size. At 375 the
    // factor is about 1.17, so 16 becomes 18 and 14 becomes 16 after rounding down.
    const double fontScale = cardW() > 320 ? cardW() / 320 : 1;
    block->addSubview(UIUtils::getLabel(cg::Rect(0, 0, block->frame().size.width, 20 * sy()),
                                        ui::Font::systemFontOfSize(std::floor(16 * fontScale)), hex("#7a7f83"),
                                        ui::TextAlignment::Left, "延误猜一猜"));
    auto desc = UIUtils::getLabel(cg::Rect(0, 20 * sy(), 200, 25 * sy()),
                                  ui::Font::systemFontOfSize(std::floor(14 * fontScale)), hex("#7a7f83"),
                                  ui::TextAlignment::Left, bean["desc"].stringValue());
    desc->setNumberOfLines(1);
    // The line takes the width its text needs, up to 200; longer text stays on one line within
    // that limit.
    const cg::Size fits = desc->sizeThatFits(cg::Size(200, 30));
    desc->setFrame(cg::Rect(0, 20 * sy(), std::min(200.0, fits.width), 25 * sy()));
    block->addSubview(desc);
    card.addSubview(block);
}

// With at least one item in layoutDataArray_ the strip is a running banner, and banner_ and the
// returned card are the same object. Otherwise the fixed strip is returned.
ui::ViewPtr HomePageViewController::thirdViewAtTop(double top) {
    const double width = view()->bounds().size.width;
    if (layoutDataArray_.isArray() && layoutDataArray_.count() > 0) {
        banner_ = AdsView::createWithFrame(cg::Rect(0, top, width, scaledHeight(46)));
        // A period of zero or less leaves the banner's own duration in place.
        if (switchPeriod_ > 0) banner_->setChangeDuration(switchPeriod_);
        // The page owns the banner and the banner owns this block, so a strong pointer would keep
        // both alive.
        std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
        banner_->adsViewImageTapBlock = [weak](const ns::Value& item) {
            if (auto s = weak.lock()) s->bannerTapped(item);
        };
        banner_->initView(layoutDataArray_, ui::EdgeInsets{0, 27 * sx(), 0, 27 * sx()},
                          ui::EdgeInsets{16 * sy(), 20 * sx(), 10 * sy(), 30 * sx()});
        return banner_;
    }
    // Clears the banner of an earlier build, so scroll() and updateSubviews() do not start one
    // that is no longer on screen.
    banner_.reset();
    return layoutView(top);
}

// Keeps the same place and the same height of 46 as the banner, so the page's layout does not
// depend on which of the two is shown.
ui::ViewPtr HomePageViewController::layoutView(double top) {
    auto v = ui::View::createWithFrame(cg::Rect(0, top, view()->bounds().size.width, scaledHeight(46)));
    v->setBackgroundColor(ui::Color::clearColor());
    auto strip = image(27, 0, 263, 46, "home_friendcell.png");
    strip->addSubview(UIUtils::getLabel(AdaptiveRectMake(-5, 16, 258, 13), ui::Font::systemFontOfSize(13),
                                        hex("#454545"), ui::TextAlignment::Center, "云翼行记陪伴您每一次出行"));
    v->addSubview(strip);
    return v;
}

// The fallback is used only for a nil value; a real 0 in the data is returned as 0.
long HomePageViewController::intValueForTripCountWithKey(const std::string& key, long fallback) const {
    const ns::Value& v = homeData_["ptripstat"][key];
    return v.isNil() ? fallback : v.longLongValue();
}

// Index 0 reads the first airport; every other index reads the second.
long HomePageViewController::intValueForKey(const std::string& key, long fallback, int index) const {
    const ns::Value& v = homeData_[index == 0 ? "airport1" : "airport2"][key];
    return v.isNil() ? fallback : v.longLongValue();
}

// ---- trip cards ----

ui::ViewPtr HomePageViewController::flightStatusView() {
    auto page = self<HomePageViewController>();
    auto card = whiteView(AdaptiveRectMake(0, 0, 320, 140));
    // An empty or unreadable date comes back unchanged with "0" days, so the card is still built.
    const auto [date, days] = dateAndDays(stringForFlystatusWithKey("pdate1", ""));
    card->addSubview(label(20, 14, 320, 15,
                           ns::stringWithFormat("%@ %@", date, stringForFlystatusWithKey("pflycode", "")), 15,
                           "#454545"));
    card->addSubview(label(177, 5, 148, 33, "距离起飞        ", 15, "#454545"));
    // The day count is a label of its own, laid over the blanks at the end of the caption above so
    // that it can be centred there.
    auto count = label(233, 14.5, 51, 15, days + "天", 15, "#454545", ui::TextAlignment::Center);
    count->layer()->setCornerRadius(1);
    // Clipping is what makes the rounded corners cut the label's contents.
    count->setClipsToBounds(true);
    card->addSubview(count);
    card->addSubview(image(146, 50, 28, 28, "home_plane.png"));
    const std::string status = stringForFlystatusWithKey("pstatus", "");
    // Delayed and cancelled share one colour and "预警" has its own. Everything else, an empty
    // status included, is shown in green.
    const char* colour = status == "延误" || status == "取消" ? "#fccd5c" : status == "预警" ? "#ef7910" : "#4ca920";
    card->addSubview(label(110, 80, 100, 30, status, 16, colour, ui::TextAlignment::Center));
    // One half of the card. The frame is in the card's coordinates, while cityAt, timeAt and
    // captionAt are relative to the half's button. Departure selects the time and caption and sets
    // the tag, 0 for departure and 1 for arrival.
    struct Side {
        cg::Rect frame;
        void (HomePageViewController::*fn)();
        const char* city;
        const char* terminal;
        cg::Rect cityAt, timeAt, captionAt;
        double citySize;
        bool departure;
    };
    const Side sides[] = {
        {{0, 33, 160, 150},
         &HomePageViewController::getIntoBeginAirpot,
         "pcity1",
         "pterminal1",
         {-11, 19, 160, 15},
         {-12, 41, 160, 35},
         {-11, 82, 160, 15},
         16,
         true},
        {{160, 33, 160, 150},
         &HomePageViewController::getIntoEndAirpot,
         "pcity2",
         "pterminal2",
         {11, 17, 160, 15},
         {9, 39, 160, 35},
         {8.5, 82, 160, 15},
         15,
         false},
    };
    for (const auto& s : sides) {
        auto b = action(AdaptiveRectMake(s.frame.origin.x, s.frame.origin.y, s.frame.size.width, s.frame.size.height),
                        page, s.fn, true);
        b->setTag(s.departure ? 0 : 1);
        // The labels go onto the button, so they move with it and belong to its tap area.
        auto add = [&](const cg::Rect& r, const std::string& text, double size, const char* c) {
            b->addSubview(
                label(r.origin.x, r.origin.y, r.size.width, r.size.height, text, size, c, ui::TextAlignment::Center));
        };
        add(s.cityAt, stringForFlystatusWithKey(s.city, "") + stringForFlystatusWithKey(s.terminal, ""), s.citySize,
            "#454545");
        add(s.timeAt, getTripTime(s.departure), 40, "#4ca920");
        add(s.captionAt, getTripTimeStatus(s.departure), 14, "#7a7f83");
        card->addSubview(b);
    }
    return card;
}

// The position argument is unused: the holder made in secendViewAtTop() places the card.
ui::ViewPtr HomePageViewController::flightInfoView(double) {
    auto page = self<HomePageViewController>();
    auto card = whiteView(AdaptiveRectMake(0, 0, 320, 118));
    // The card has separate tap areas: this one for the trip details, the strip below it from 80
    // to 118 for the flight status, and the right part from 206 on, which
    // addStatusViewForCheckinTo() fills.
    card->addSubview(action(AdaptiveRectMake(0, 0, 206, 80), page, &HomePageViewController::showJourneyDetail, false));
    std::string food = stringForTraveldataWithKey("pflyfood", "");
    // The meal field can hold the dashes themselves, which are shown as "无"; the other fields rely
    // on their fallbacks.
    if (food == "--") food = "无";
    const struct {
        const char* icon;
        double ix, iy, tx, ty;
        std::string text;
    } pairs[] = {
        {"home_meal.png", 31, 18, 56, 18, food},
        {"home_packet.png", 111, 17, 135, 18, stringForTraveldataWithKey("pbaggageallowance", "--")},
        {"home_jingji.png", 30, 43, 55, 43, stringForTraveldataWithKey("pcabinchn", "经济")},
        {"home_checkgate.png", 111, 43, 136, 43, stringForTraveldataWithKey("pboardinggatenum", "登机口待定")},
    };
    for (const auto& p : pairs) {
        card->addSubview(image(p.ix, p.iy, 19, 19, p.icon));
        card->addSubview(label(p.tx, p.ty, 220, 20, p.text, 13, "#454545"));
    }
    addStatusViewForCheckinTo(*card);
    card->addSubview(image(0, 79.5, 200, 1, "home_dash_line_h.png"));
    card->addSubview(image(206, 27, 1, 63, "home_dash_line.png"));
    card->addSubview(action(AdaptiveRectMake(0, 80, 206, 38), page, &HomePageViewController::showFlightStatus, true));
    card->addSubview(label(-4, 94, 205, 12, stringForFlystatusWithKey("preflightstatus", ""), 13, "#454545",
                           ui::TextAlignment::Center));
    card->addSubview(image(186, 94, 7, 13, "home_arrow_right.png"));
    return card;
}

// Fills the right part of the flight card by ticket status and check-in flags. Combinations that
// match no branch leave it empty. Only the cases with an action button, choosing a seat and
// opening the boarding pass, react to a tap.
void HomePageViewController::addStatusViewForCheckinTo(ui::View& card) {
    auto page = self<HomePageViewController>();
    const long M = intForTraveldataWithKey("pmobcheckin2", 0);
    const long A = intForTraveldataWithKey("pcheckinavail", 0);
    const long B = intForTraveldataWithKey("boardingPassFlag", 0);
    const std::string S = stringForTraveldataWithKey("ptkstatus", "");
    const std::string counter = stringForFlystatusWithKey("ckicounter", "");
    // A known counter is added to the text, so "A12" gives "请到A12"; without one the general
    // wording is used.
    const std::string goTo = counter.empty() ? std::string("请到柜台") : "请到" + counter;
    auto add = [&card](ui::ViewPtr v) { card.addSubview(std::move(v)); };
    auto seat = [&] {
        const std::string seatText = stringForTraveldataWithKey("pseatnum", "");
        // Seats longer than two characters, such as "12A", move the icon and the text 15 to the
        // left to make room for the large type.
        const bool wide = ns::utf16Length(seatText) > 2;
        add(image(wide ? 215 : 230, 34, 19, 25, "home_check.png"));
        add(label(wide ? 240 : 255, 31, 100, 30, seatText, 37, "#7a7f83"));
    };
    if (S == "OPEN FOR USE" && M == 1 && A == 0) {
        // Seat choice on the phone is supported but not open yet, so the message from the data is
        // shown and no button is added.
        add(label(207, 10, 114, 20, "未选座", 12, "#7a7f83", ui::TextAlignment::Center));
        add(label(206, 71, 114, 20, stringForTraveldataWithKey("ckiMsg", ""), 13, "#454545",
                  ui::TextAlignment::Center));
        add(label(206, 89, 114, 20, "开始选座", 12, "#454545", ui::TextAlignment::Center));
        add(image(253, 33, 32, 39, "home_checkin_time.png"));
    } else if (S == "OPEN FOR USE" && M == 0) {
        // No seat choice on the phone: the passenger is sent to the counter, and A is not looked
        // at.
        add(label(207, 10, 114, 20, "未选座", 12, "#7a7f83", ui::TextAlignment::Center));
        add(label(206, 73, 114, 20, goTo, 10, "#454545", ui::TextAlignment::Center));
        add(label(206, 89, 114, 20, "办理选座", 11, "#454545", ui::TextAlignment::Center));
        add(image(250, 31, 32, 39, "home_checkin_count.png"));
    } else if (S == "OPEN FOR USE" && M == 1 && A == 1) {
        // The button goes in first so that its pressed background stays beneath the text and icon.
        add(action(AdaptiveRectMake(206, 0, 114, 118), page, &HomePageViewController::showCheckin, true));
        add(label(207, 79, 114, 20, "立即选座", 12, "#454545", ui::TextAlignment::Center));
        add(image(253, 31, 32, 39, "home_checkin_begin.png"));
    } else if (S == "CHECKED IN" && B == 1) {
        // This case has to be tested before the plain "CHECKED IN" one, which would also match and
        // hide the boarding pass.
        add(action(AdaptiveRectMake(206, 0, 114, 118), page, &HomePageViewController::openBoardingPass, true));
        seat();
        add(label(232, 78, 80, 20, "查看登机牌", 13, "#454545"));
    } else if (S == "CHECKED IN") {
        // Checked in without a boarding pass to open: the seat is shown along with the way to the
        // counter for printing.
        seat();
        add(label(206, 73, 114, 20, goTo, 10, "#454545", ui::TextAlignment::Center));
        add(label(206, 89, 114, 20, "打印登机牌", 11, "#454545", ui::TextAlignment::Center));
    }
}
