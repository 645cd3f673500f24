#pragma once
// Template 20: the statistics card. A headline and, below it, a caption, a
// five-digit number drawn with digit pictures and a unit. Given a service, the
// number counts up to its target ("te") in ten steps of 0.3 s, each step
// flipping the digits, and then shows the target.
//
// One count-up timer per cell: a new service with another target stops it
// and starts again; leaving the window stops it. The running state is the
// cell's own, kept in memory.

#include <array>
#include <memory>
#include <string>

#include "app/home/HomeLayout.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "ns/Timer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TemplateID20Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID20Cell, TemplateBaseCollectionViewCell)
public:
    static constexpr double kStepInterval = 0.3;
    static constexpr long kSteps = 10;

    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    void didMoveToWindow() override;

    // One step of the count-up.
    void animationOperation();
    // Shows a number with the digit pictures and flips them.
    void setFiveNumber(const std::string& number);
    void animationMethod();
    // Uniformly from a to b inclusive, as decimal text.
    static std::string getRandomNumber(long a, long b);
    void autoFitSizeMiddle();

    long timerTime() const { return timerTime_; }
    bool timerRunning() const { return timer_ && timer_->isValid(); }
    const std::shared_ptr<ns::Timer>& timer() const { return timer_; }
    // The picture names shown by the five digits, left to right.
    std::array<std::string, 5> digitPictures() const { return pictures_; }

    ZEL_HOME_VIEW(ui::ImageViewPtr, bannerView)
    ZEL_HOME_VIEW(ui::LabelPtr, topLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, leftLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, rightLabel)

private:
    void stopCountUp();
    std::array<ui::ImageViewPtr, 5> numbers_;
    std::array<ui::ViewPtr, 5> numberTops_;
    std::array<std::string, 5> pictures_;
    ui::ViewPtr row_;
    std::shared_ptr<ns::Timer> timer_;
    long timerTime_ = 0;
    std::string target_;
};
