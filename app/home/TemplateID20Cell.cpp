#include "app/home/TemplateID20Cell.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "ca/Animation.h"
#include "ca/Layer.h"
#include "ui/AttributedString.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(TemplateID20Cell)

namespace template20_detail {
using namespace home_layout;

void appendHeadlinePart(ui::AttributedString& into, const std::string& part, const char* hex) {
    if (part.empty()) return;
    into.append(part, ui::TextAttributes{font(14), qorinColor::hexColor(hex)});
}
}  // namespace template20_detail

using namespace template20_detail;

void TemplateID20Cell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    setHeight(len(190));
    bannerView_ = ui::ImageView::createWithFrame(rect(0, 0, 375, 190));
    bannerView_->setImage(ui::Image::imageNamed("staticsBackground"));
    contentView()->addSubview(bannerView_);
    topLabel_ = label(rect(0, 45, 375, 28), font(14), "656565", ui::TextAlignment::Center);
    contentView()->addSubview(topLabel_);
    leftLabel_ = label(rect(0, 0, 85, 28), font(14), "656565", ui::TextAlignment::Right);
    rightLabel_ = label(rect(290, 0, 85, 28), font(14), "656565", ui::TextAlignment::Left);
    for (auto& n : numbers_) n = ui::ImageView::create();
}

void TemplateID20Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    ui::AttributedString headline;
    appendHeadlinePart(headline, text(d, "ta"), "#09799D");
    appendHeadlinePart(headline, text(d, "tb"), "#000C10");
    appendHeadlinePart(headline, text(d, "tc"), "#09799D");
    topLabel_->setAttributedText(headline);
    ui::AttributedString caption;
    appendHeadlinePart(caption, text(d, "td") + text(d, "tg"), "#656565");
    leftLabel_->setAttributedText(caption);
    rightLabel_->setText(text(d, "tf"));
    autoFitSizeMiddle();

    // The same target keeps counting on; another one starts over.
    const std::string target = text(d, "te");
    if (timerRunning() && target == target_) return;
    stopCountUp();
    target_ = target;
    timerTime_ = 0;
    std::weak_ptr<TemplateID20Cell> weak = self<TemplateID20Cell>();
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(kStepInterval, true, [weak](ns::Timer&) {
        if (auto c = weak.lock()) c->animationOperation();
    });
    animationOperation();
}

void TemplateID20Cell::didMoveToWindow() {
    TemplateBaseCollectionViewCell::didMoveToWindow();
    if (!window() && timerRunning()) {
        // Off screen the count-up ends on its target at once.
        stopCountUp();
        setFiveNumber(target_);
        timerTime_ = kSteps;
    }
}

void TemplateID20Cell::stopCountUp() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    for (auto& top : numberTops_)
        if (top) {
            top->layer()->removeAllAnimations();
            top->layer()->removeFromSuperlayer();
            top.reset();
        }
}

void TemplateID20Cell::animationOperation() {
    if (timerTime_ >= kSteps) {
        stopCountUp();
        setFiveNumber(target_);
        return;
    }
    if (timerTime_ == 0) {
        setFiveNumber("0");
    } else {
        const long c = ns::Value(target_).integerValue() / 10;
        setFiveNumber(getRandomNumber(timerTime_ * c, (timerTime_ + 1) * c));
    }
    ++timerTime_;
}

std::string TemplateID20Cell::getRandomNumber(long a, long b) {
    static std::mt19937_64 engine{std::random_device{}()};
    if (b < a) std::swap(a, b);
    return std::to_string(std::uniform_int_distribution<long>(a, b)(engine));
}

void TemplateID20Cell::setFiveNumber(const std::string& number) {
    std::string t = number;
    if (t.size() < 5) t = std::string(5 - t.size(), '0') + t;
    // Five digits are all the card has: a larger figure shows as 99999, never
    // as its first five digits (1,234,567 km is not 12,345).
    if (t.size() > 5) t = "99999";
    long tags[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        const char ch = t[i];
        tags[i] = ch >= '0' && ch <= '9' ? ch - '0' : 0;
        numbers_[i]->setTag(tags[i]);
        const bool leadingZero = (i == 0 && ch == '0') || (i == 1 && tags[0] == 0 && tags[1] == 0);
        pictures_[i] = leadingZero ? "mileNumber00" : "mileNumber" + std::string(1, ch);
        numbers_[i]->setImage(ui::Image::imageNamed(pictures_[i]));
    }
    animationMethod();
}

void TemplateID20Cell::animationMethod() {
    auto rotation = ca::BasicAnimation::animationWithKeyPath("transform.rotation.x");
    rotation->setFromValue(0.0);
    rotation->setToValue(M_PI);
    rotation->setDuration(kStepInterval);
    rotation->setRepeatCount(0);
    rotation->setFillMode(ca::FillMode::Removed);
    for (std::size_t i = 0; i < 5; ++i) {
        if (numberTops_[i]) numberTops_[i]->layer()->removeFromSuperlayer();
        const cg::Size size = numbers_[i]->frame().size;
        auto top = ui::View::createWithFrame(cg::Rect(0, 0, size.width, size.height));
        top->setBackgroundColor(ui::Color::clearColor());
        top->setClipsToBounds(true);
        auto half = ui::ImageView::createWithFrame(cg::Rect(0, 0, size.width, size.height / 2));
        half->setImage(numbers_[i]->image());
        half->setContentMode(ui::ViewContentMode::Top);
        half->setClipsToBounds(true);
        top->addSubview(half);
        top->layer()->setAnchorPoint(cg::Point(0, 0.5));
        top->layer()->setFrame(cg::Rect(0, 0, size.width, size.height));
        numbers_[i]->layer()->addSublayer(top->layer());
        top->layer()->addAnimation(rotation, "rotationAnimation");
        numberTops_[i] = std::move(top);
    }
}

void TemplateID20Cell::autoFitSizeMiddle() {
    fit(*leftLabel_);
    fit(*rightLabel_);
    const double L = leftLabel_->frame().size.width, R = rightLabel_->frame().size.width;
    for (std::size_t i = 0; i < 5; ++i)
        numbers_[i]->setFrame(cg::Rect(L + 7 + static_cast<double>(i) * (30 + 9), 0, 30, 34));
    if (row_) row_->removeFromSuperview();
    row_ = ui::View::createWithFrame(cg::Rect(0, 0, L + R + 150 + 36 + 14, 34));
    row_->setCenter(cg::Point(bounds().size.width / 2, 102));
    row_->addSubview(leftLabel_);
    for (const auto& n : numbers_) row_->addSubview(n);
    row_->addSubview(rightLabel_);
    contentView()->addSubview(row_);
    UIView_ZelExtend::setLeft(*rightLabel_, numbers_[4]->frame().maxX() + 7);
    leftLabel_->setCenter(cg::Point(leftLabel_->center().x, 17));
    rightLabel_->setCenter(cg::Point(rightLabel_->center().x, 17));
}
