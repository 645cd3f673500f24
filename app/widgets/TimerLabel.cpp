#include "app/widgets/TimerLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ns/RunLoop.h"

ZEL_DEFINE_CLASS(TimerLabel)

std::shared_ptr<TimerLabel> TimerLabel::createWithLabel(const ui::LabelPtr& label, TimerLabelType type) {
    auto t = ui::View::createWithFrame<TimerLabel>(label ? label->frame() : cg::RectZero);
    t->bound_ = label;
    t->hasBound_ = label != nullptr;
    t->type_ = type;
    t->updateLabel();
    return t;
}

TimerLabel::~TimerLabel() {
    if (ticker_) ticker_->invalidate();
}

ui::Label& TimerLabel::display() {
    if (hasBound_)
        if (auto l = bound_.lock()) return *l;
    return *this;
}

void TimerLabel::setTimerType(TimerLabelType type) {
    type_ = type;
    updateLabel();
}

void TimerLabel::setTimeFormat(std::string format) {
    format_ = std::move(format);
    updateLabel();
}

void TimerLabel::setCountDownTime(double seconds) {
    type_ = TimerLabelType::Timer;
    startValue_ = std::max(0.0, seconds);
    reset();
}

void TimerLabel::setStopWatchTime(double seconds) {
    type_ = TimerLabelType::Stopwatch;
    startValue_ = std::max(0.0, seconds);
    reset();
}

double TimerLabel::getTimeCounted() const {
    double counted = counted_;
    if (counting_) counted += ns::Date::now().timeIntervalSinceDate(startedAt_);
    if (type_ == TimerLabelType::Timer) return std::min(counted, startValue_);
    return startValue_ + counted;
}

double TimerLabel::getTimeRemaining() const {
    return type_ == TimerLabelType::Timer ? std::max(0.0, startValue_ - getTimeCounted()) : 0;
}

void TimerLabel::start() {
    if (counting_) return;
    if (type_ == TimerLabelType::Timer && getTimeRemaining() <= 0) return;
    counting_ = true;
    startedAt_ = ns::Date::now();
    const bool fine = format_.find("SS") != std::string::npos;
    std::weak_ptr<TimerLabel> weak = self<TimerLabel>();
    ticker_ = ns::Timer::timerWithTimeInterval(fine ? 0.01 : 1.0, true, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->updateLabel();
    });
    // On while a list is dragged.
    ns::RunLoop::main().addTimer(ticker_, ns::RunLoop::kCommonModes);
    updateLabel();
}

void TimerLabel::pause() {
    if (!counting_) return;
    counted_ += ns::Date::now().timeIntervalSinceDate(startedAt_);
    counting_ = false;
    if (ticker_) ticker_->invalidate();
    ticker_.reset();
    updateLabel();
}

void TimerLabel::reset() {
    counted_ = 0;
    startedAt_ = ns::Date::now();
    updateLabel();
}

void TimerLabel::updateLabel() {
    const double value = type_ == TimerLabelType::Timer ? getTimeRemaining() : getTimeCounted();
    display().setText(formatSeconds(value, format_));
    const auto keep = self<TimerLabel>();
    if (auto d = delegate(); d && counting_) d->timerLabelCountingTo(*this, value, type_);
    if (type_ == TimerLabelType::Timer && counting_ && value <= 0) {
        pause();
        if (auto d = delegate()) d->timerLabelFinishedCountDownTime(*this, startValue_);
        if (resetAfterFinish_) reset();
    }
}

std::string TimerLabel::formatSeconds(double seconds, const std::string& format) {
    const bool fine = format.find("SS") != std::string::npos;
    // Whole units as shown: a countdown at 9.5 s left shows 9.
    const long long hundredths = static_cast<long long>(std::floor(std::max(0.0, seconds) * 100 + 1e-6));
    const long long total = hundredths / 100;
    const bool hasHours = format.find('H') != std::string::npos;
    const bool hasMinutes = format.find('m') != std::string::npos;
    const long long hours = hasHours ? total / 3600 : 0;
    const long long minutes = hasMinutes ? (total - hours * 3600) / 60 : 0;
    const long long secs = total - hours * 3600 - minutes * 60;
    std::string out;
    char buf[32];
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const bool twice = i + 1 < format.size() && format[i + 1] == c;
        long long v = -1;
        if (c == 'H') v = hours;
        if (c == 'm') v = minutes;
        if (c == 's') v = secs;
        if (c == 'S' && twice && fine) v = hundredths % 100;
        if (v < 0) {
            out += c;
            ++i;
            continue;
        }
        std::snprintf(buf, sizeof buf, twice ? "%02lld" : "%lld", v);
        out += buf;
        i += twice ? 2 : 1;
    }
    return out;
}
