#pragma once
// "礼物详情": one gift of the exchange centre (API 317) with its price, the
// exchange button and its state, a countdown until the gift opens (and a
// reload then), the latest-winners line, the winners list, the gift's
// introduction and instructions. Exchanging (API 313) shows the server's
// hint and then opens the exchange form or the exchange result.

#include <cstdint>
#include <memory>

#include "app/games/VezuduUserScroll.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/ZelDateCountdownFlipView.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class BetGiftDetailController : public ZelUIViewController, public ui::AlertViewDelegate {
    ZEL_OBJECT(BetGiftDetailController, ZelUIViewController)
public:
    static constexpr int kDetailApi = 317;
    // The most items of any list of the detail reply the page takes.
    static constexpr std::size_t kMostListedItems = 50;
    static constexpr int kExchangeApi = 313;
    // How long a much-demanded gift's answer is held back.
    static constexpr double kHotHoldSeconds = 5;

    static std::shared_ptr<BetGiftDetailController> createWithPresentId(std::int64_t presentId);
    void initWithPresentId(std::int64_t presentId);
    // For the page router: asks for a login when nobody is logged in.
    void init() override;
    ~BetGiftDetailController() override;

    void viewDidLoad() override;
    void requestDetail();
    void presentDetailSuccess(const ns::Value& reply);
    void setButtonStatus(const ns::Value& pdata);
    void exchange();
    void exchangeGiftSuccess(const ns::Value& reply);
    void startBingoUserAnimation();

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::int64_t presentId() const { return presentId_; }
    void setPresentId(std::int64_t id) { presentId_ = id; }
    long hotFlag() const { return hotFlag_; }
    const ns::Value& exchangeData() const { return exchangeData_; }
    const ui::ScrollViewPtr& bgView() const { return bgView_; }
    const std::shared_ptr<RoundRectTitleButton>& exchangeButton() const { return exchangeButton_; }
    const ui::LabelPtr& limitLabel() const { return limitLabel_; }
    const ZelDateCountdownFlipViewPtr& countdown() const { return countdown_; }
    const ui::LabelPtr& winnersLabel() const { return winnersLabel_; }
    const ui::ImageViewPtr& pictureView() const { return pictureView_; }
    const std::shared_ptr<VezuduUserScroll>& winnersList() const { return winnersList_; }
    bool exchangeEnabled() const { return exchangeEnabled_; }

private:
    bool onStack() const;
    // The data part of an accepted exchange: its hint, and what it opens.
    void showExchangeAnswer(const ns::Value& answer);
    void closeGrabDialog();

    std::int64_t presentId_ = 0;
    long hotFlag_ = 0;
    ns::Value exchangeData_;
    ui::ScrollViewPtr bgView_;
    ui::ImageViewPtr pictureView_;
    std::shared_ptr<RoundRectTitleButton> exchangeButton_;
    ui::LabelPtr limitLabel_, winnersLabel_;
    ui::ViewPtr winnersBox_;
    ZelDateCountdownFlipViewPtr countdown_;
    std::shared_ptr<VezuduUserScroll> winnersList_;
    ui::AlertViewPtr answerAlert_;
    bool exchangeEnabled_ = false;
    bool grabShown_ = false;
};
