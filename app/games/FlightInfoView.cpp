/*
 * Lays out the flight header once, then redraws it from a flight record on each update. Both
 * public update methods end in update(), which fills the flight row, places the time row for the
 * form and picks one display: take-off time, whole days, countdown or delay stopwatch. The still
 * texts and the running counts share timeLabel_, so a count has to be paused before something else
 * takes the label over. isCountDown_ and isCountUp_ carry over between updates which count was
 * started.
 */
#include "app/games/FlightInfoView.h"

#include "ZelCore/Categories/NSString+private.h"
#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"

ZEL_DEFINE_CLASS(FlightInfoView)

namespace flight_info_view_detail {

constexpr const char* kBlue = "#379be8";
constexpr const char* kOrange = "#fe5d2b";

std::string day(ns::Date d, const char* pattern) { return private_::stringWithDate(d, pattern); }

}  // namespace flight_info_view_detail

void FlightInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace gamesViews;
    // The scale s sizes and places things from the left, while W anchors the arrows and the date
    // to the right edge of the given frame.
    const double s = s375(), W = frame.size.width;
    setBackgroundColor(ui::Color::whiteColor());
    content_ = ui::View::createWithFrame({0, 0, frame.size.width, frame.size.height});
    content_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(content_);

    airIconImage_ = ui::ImageView::createWithFrame({15 * s, 15 * s, 19 * s, 20 * s});
    airIconImage_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    content_->addSubview(airIconImage_);
    airlineLabel_ = label({40 * s, 15 * s, 200 * s, 20 * s}, f375(13), "#454545");
    content_->addSubview(airlineLabel_);
    flightdateLabel_ = label({W - 145 * s, 15 * s, 110 * s, 20 * s}, f375(11), "#7a7f83", "", ui::TextAlignment::Right);
    content_->addSubview(flightdateLabel_);

    // Hidden at first; the prediction form shows this pair at height 50 and moves the time row
    // down to make room.
    stdTimeLabel_ = label({15 * s, 50 * s, 90 * s, 24 * s}, f375(13), "#7a7f83", "计划起飞时间");
    stdTimeLabel_->setHidden(true);
    content_->addSubview(stdTimeLabel_);
    stdValue_ = label({105 * s, 50 * s, 200 * s, 24 * s}, f375(16), "#379be8");
    stdValue_->setHidden(true);
    content_->addSubview(stdValue_);

    depTimeLabel_ = label({15 * s, 50 * s, 90 * s, 24 * s}, f375(13), "#7a7f83", "距离起飞时间");
    content_->addSubview(depTimeLabel_);
    timeLabel_ = label({105 * s, 50 * s, 200 * s, 24 * s}, f375(16), flight_info_view_detail::kBlue);
    content_->addSubview(timeLabel_);
    // The timer drives timeLabel_ itself, so a running count and a direct setText would write to
    // the same label.
    timeCountLabel_ = TimerLabel::createWithLabel(timeLabel_, TimerLabelType::Timer);
    timeCountLabel_->setTimeFormat("HH:mm:ss");

    flightArrowImage_ = picture({W - 25 * s, 34 * s, 10 * s, 15 * s}, "arrow.png");
    content_->addSubview(flightArrowImage_);
    lineView_ = rule({0, 83 * s, W, 1}, "#eeeeef");
    content_->addSubview(lineView_);

    tipView_ = ui::View::createWithFrame({0, 84 * s, W, 42 * s});
    tipView_->setBackgroundColor(ui::Color::whiteColor());
    tipLabel_ = label({15 * s, 0, 200 * s, 42 * s}, f375(13), "#454545", "投注其他行程");
    tipView_->addSubview(tipLabel_);
    tipView_->addSubview(picture({W - 25 * s, 13.5 * s, 10 * s, 15 * s}, "arrow.png"));
    submmitButton_ = clearButton({0, 0, W, 42 * s});
    tipView_->addSubview(submmitButton_);
    content_->addSubview(tipView_);

    // Added last so that it lies over the labels and takes their taps. It ends at 83, above the
    // strip that starts at 84 and has a button of its own.
    flightButton_ = clearButton({0, 0, W, 83 * s});
    content_->addSubview(flightButton_);
}

void FlightInfoView::updateView(const FlightInfoModelPtr& model) { update(model, Form::Home); }

void FlightInfoView::updateViewWithTime(const FlightInfoModelPtr& model) { update(model, Form::Prediction); }

void FlightInfoView::fillFlightRow(const FlightInfoModel& m) {
    const std::string code = gamesViews::airlineCode(m.flightNo);
    airIconImage_->setImage(gamesViews::airlineLogo(code));
    airlineLabel_->setText(gamesViews::airlineName(code) + " " + m.flightNo);
    flightdateLabel_->setText(m.deptFlightDate);
}

// Sets absolute heights, so repeated calls do not drift and one view can switch between forms. The
// arrow keeps its offset of 16 above the row: 34 for a row at 50, 72 for one at 88.
void FlightInfoView::placeTimeRow(double y) {
    const double s = gamesViews::s375();
    for (const ui::ViewPtr& v : {ui::ViewPtr(depTimeLabel_), ui::ViewPtr(timeLabel_)}) {
        cg::Rect r = v->frame();
        r.origin.y = y * s;
        v->setFrame(r);
    }
    cg::Rect a = flightArrowImage_->frame();
    a.origin.y = (y - 16) * s;
    flightArrowImage_->setFrame(a);
}

void FlightInfoView::setValueColour(bool delayed) {
    timeLabel_->setTextColor(qorinColor::hexColor(delayed ? flight_info_view_detail::kOrange : flight_info_view_detail::kBlue));
}

void FlightInfoView::showStatic(const std::string& text) {
    timeCountLabel_->pause();
    isCountDown_ = isCountUp_ = false;
    timeLabel_->setText(text);
}

// Pauses before the new time is set, so each update restarts the count from the record's figure.
// The flag lets a later update stop the count once departure has passed.
void FlightInfoView::countDown(long long seconds) {
    timeCountLabel_->pause();
    timeCountLabel_->setCountDownTime(static_cast<double>(seconds));
    timeCountLabel_->start();
    isCountDown_ = true;
}

void FlightInfoView::delayRule(long long delayMs) {
    if (delayMs >= 1) {
        setValueColour(true);
        depTimeLabel_->setText("航班延误时间");
        timeCountLabel_->pause();
        // Whole seconds only: a delay of 90500 ms starts the stopwatch at 90 s and counts up from
        // there.
        timeCountLabel_->setStopWatchTime(static_cast<double>(delayMs / 1000));
        timeCountLabel_->start();
        isCountDown_ = false;
        isCountUp_ = true;
    } else if (isCountUp_) {
        timeCountLabel_->pause();
        isCountUp_ = false;
    }
}

// The cases are tried in order of precedence, and the early returns keep later ones from
// overwriting the label. A null model leaves the view as it was.
void FlightInfoView::update(const FlightInfoModelPtr& model, Form form) {
    using namespace flight_info_view_detail;
    if (!model) return;
    const FlightInfoModel& m = *model;
    fillFlightRow(m);
    const bool prediction = form == Form::Prediction;
    stdTimeLabel_->setHidden(!prediction);
    stdValue_->setHidden(!prediction);
    if (prediction) stdValue_->setText(m.std);
    placeTimeRow(prediction ? 88 : 50);

    const long long T = m.deptTimeStamp, D = m.delayTime;
    const long long dayMs = static_cast<long long>(kDayMs);
    if (m.hasTakenOff()) {
        depTimeLabel_->setText("实际起飞时间");
        setValueColour(false);
        showStatic(m.takeOffTime);
        return;
    }
    const ns::Date now = ns::Date::now();
    // deptTimeStamp is time remaining, not a point in time, so the departure date is worked out
    // from the device clock.
    const ns::Date departure = now.dateByAddingTimeInterval(static_cast<double>(T / 1000));
    if (T > dayMs) {
        depTimeLabel_->setText("距离起飞时间");
        setValueColour(false);
        long long days = T / dayMs;
        // The home form counts calendar days, the prediction form full 24-hour spans. At 23:30
        // with 25 hours left, T / dayMs is 1, but departure falls at 00:30 two dates ahead, while
        // now plus one day is still tomorrow; so home shows 2 and prediction 1.
        if (!prediction &&
            day(departure, "yyyyMMdd") != day(now.dateByAddingTimeInterval(static_cast<double>(days) * 86400), "yyyyMMdd"))
            ++days;
        showStatic(std::to_string(days) + "天");
        return;
    }
    if (T >= 1) {
        setValueColour(false);
        depTimeLabel_->setText("距离起飞时间");
        // At most 24 hours remain here, so comparing the day of the month is enough. At 22:00 with
        // three hours left, departure is tomorrow and home shows one day instead of a countdown.
        if (!prediction && day(departure, "dd") != day(now, "dd")) {
            showStatic(std::string("1天"));
            return;
        }
        countDown(T / 1000);
    } else if (isCountDown_) {
        timeCountLabel_->pause();
        isCountDown_ = false;
    }
    // Runs after the countdown so that a delay wins: with 600000 ms to go and a delay of 1800000
    // ms, the countdown just started gives way to a stopwatch from 1800 s.
    delayRule(D);
}
