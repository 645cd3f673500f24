#pragma once
// The panels under the delay-bet detail's flight header, all on one card
// look (a rounded grey card with the traveller's bean line at its top):
//   BetResultView                    status 2: a bet can be placed (stake,
//                                    discount, profit hint, countdown, "猜一猜");
//                                    status 4: the flight is late (delay clock
//                                    and beans counting up to a limit, with an
//                                    animated picture); else its plain form;
//   BettedAndWaittingForTakeOffView  the bet is placed: countdown to departure;
//   BetWithoutJourneyView            no flight to guess on.
// The detail makes a fresh panel for every state and fills it. Sizes on the
// 320-point design. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/ZelDateCountdownFlipView.h"
#include "ns/Timer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class BetResultView : public ui::View {
    ZEL_VIEW(BetResultView, ui::View)
public:
    static constexpr long long kNoLimit = 9999;

    static std::shared_ptr<BetResultView> createWithFrame(const cg::Rect& frame, int status);
    ~BetResultView() override;
    void initWithFrameStatus(const cg::Rect& frame, int status);
    void refreshViewWithStatus(int status);

    void setTimeInterval(double seconds) { timeInterval_ = seconds; }
    double timeInterval() const { return timeInterval_; }
    void setMaxNumberOfbeen(long long limit);
    long long maxNumberOfbeen() const { return maxNumberOfbeen_; }
    void setBeanNum(int n);
    void start();
    void stop();
    void increaseBean();
    const std::shared_ptr<ns::Timer>& increaseBeanTimer() const { return increaseBeanTimer_; }

    int status() const { return status_; }
    const ui::LabelPtr& numberOfBeenLabel() const { return numberOfBeenLabel_; }
    const ui::LabelPtr& discountLabel() const { return discountLabel_; }
    const ui::LabelPtr& numberOfGotBeenLabel() const { return numberOfGotBeenLabel_; }
    const ui::LabelPtr& getBeensTitleLabel() const { return getBeensTitleLabel_; }
    const ui::LabelPtr& getBeensSubTitleLabel() const { return getBeensSubTitleLabel_; }
    const ui::LabelPtr& countDownTitleLabel() const { return countDownTitleLabel_; }
    const ZelDateCountdownFlipViewPtr& numberFlipView() const { return numberFlipView_; }
    const RoundRectTitleButtonPtr& joinButton() const { return joinButton_; }
    const ui::ImageViewPtr& beenIconImageView() const { return beenIconImageView_; }
    const ui::ImageViewPtr& increaseBeenImageView() const { return increaseBeenImageView_; }
    const ui::ImageViewPtr& limitImageView() const { return limitImageView_; }
    bool atLimit() const { return atLimit_; }

private:
    void drawNotBet();
    void drawResultForDelaying();
    void makeClock(const char* colour);
    void reachLimit();

    int status_ = 0;
    ui::ViewPtr card_;
    ui::LabelPtr numberOfBeenLabel_, discountLabel_, numberOfGotBeenLabel_, getBeensTitleLabel_,
        getBeensSubTitleLabel_, countDownTitleLabel_;
    ui::ImageViewPtr discountBadge_, beenIconImageView_, increaseBeenImageView_, limitImageView_;
    ZelDateCountdownFlipViewPtr numberFlipView_;
    RoundRectTitleButtonPtr joinButton_;
    double timeInterval_ = 0;
    std::shared_ptr<ns::Timer> increaseBeanTimer_;
    long long maxNumberOfbeen_ = kNoLimit;
    int shown_ = 0;
    bool atLimit_ = false;
};
using BetResultViewPtr = std::shared_ptr<BetResultView>;

class BettedAndWaittingForTakeOffView : public ui::View {
    ZEL_VIEW(BettedAndWaittingForTakeOffView, ui::View)
public:
    ~BettedAndWaittingForTakeOffView() override;
    void initWithFrame(const cg::Rect& frame) override;
    // "请等待" large, the rest small, in one colour.
    void setWaittingTitleString(const std::string& text);

    const ui::LabelPtr& numberOfbeenLabel() const { return numberOfbeenLabel_; }
    const ui::LabelPtr& playingInfoLabel() const { return playingInfoLabel_; }
    const ui::ImageViewPtr& waittingImageView() const { return waittingImageView_; }
    const ui::LabelPtr& waittingTitleLabel() const { return waittingTitleLabel_; }
    const ZelDateCountdownFlipViewPtr& numberFlipView() const { return numberFlipView_; }
    // Not built in this panel.
    const RoundRectTitleButtonPtr& joinButton() const { return joinButton_; }

private:
    ui::LabelPtr numberOfbeenLabel_, playingInfoLabel_, waittingTitleLabel_;
    ui::ImageViewPtr waittingImageView_;
    ZelDateCountdownFlipViewPtr numberFlipView_;
    RoundRectTitleButtonPtr joinButton_;
};
using BettedAndWaittingForTakeOffViewPtr = std::shared_ptr<BettedAndWaittingForTakeOffView>;

class BetWithoutJourneyView : public ui::View {
    ZEL_VIEW(BetWithoutJourneyView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    const ui::LabelPtr& noFlightTitleLabel() const { return noFlightTitleLabel_; }
    const ui::LabelPtr& beenLabel() const { return beenLabel_; }

private:
    ui::LabelPtr noFlightTitleLabel_, beenLabel_;
};
using BetWithoutJourneyViewPtr = std::shared_ptr<BetWithoutJourneyView>;
