#pragma once
// "礼物详情" of an auctioned gift: the state the server reports (API 318) in
// its phases, the round's countdown, the own and the leading bid, the bids,
// and a bottom bar with the amount stepper and the bid button (API 314).
// The detail is fetched again on a pull, on the poll the server asks for,
// 58 seconds before a round ends and after a handled bid.

#include <cstdint>
#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CountButton.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/ZelDateCountdownFlipView.h"
#include "ns/Timer.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/Window.h"

class AuctionDetailViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CountButtonDelegate,
                                    public ZelGroupedFlipNumberViewDelegate,
                                    public ui::AlertViewDelegate {
    ZEL_OBJECT(AuctionDetailViewController, ZelUIViewController)
public:
    static constexpr int kDetailApi = 318;
    // The most items of any list of the detail reply the page takes.
    static constexpr std::size_t kMostListedItems = 50;
    static constexpr int kBidApi = 314;
    // The poll never runs faster than this; a poll asked for without a
    // usable interval runs at the fallback.
    static constexpr double kMinPollSeconds = 1;
    static constexpr double kFallbackPollSeconds = 30;

    static std::shared_ptr<AuctionDetailViewController> createWithPresentId(std::int64_t presentId);
    void initWithPresentId(std::int64_t presentId);
    void init() override;
    ~AuctionDetailViewController() override;
    void setInputData(const ns::Value& input) override;

    void viewDidLoad() override;
    void didMoveToParentViewController(ui::ViewController* parent) override;
    // A screen over the auction hides the guide until the auction is back on top.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void back();
    void requestDetailData();
    void presentDetailSuccess(const ns::Value& reply);
    void autionGoodsSuccess(const ns::Value& reply);
    void auctionbuttonTapped();
    void subButtonTapped();
    void addButtonTapped();
    void goToEarnBean();
    void gotoRecord();
    void showRules();
    void removeFullScreenView();
    void stopFresh();

    void valueChanged(const std::shared_ptr<CountButton>& button) override;
    void groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView& view, std::uint64_t value, bool animated) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    std::int64_t goodsId() const { return goodsId_; }
    long auctionFlag() const { return auctionFlag_; }
    long long basePeas() const { return basePeas_; }
    long long peas() const { return peas_; }
    long long userPeas() const { return userPeas_; }
    long long lowPeas() const { return lowPeas_; }
    long long outPeas() const { return outPeas_; }
    bool firstLoad() const { return firstLoad_; }
    const std::shared_ptr<ns::Timer>& pressingTimer() const { return pressingTimer_; }
    const std::shared_ptr<CountButton>& subButton() const { return subButton_; }
    const std::shared_ptr<CountButton>& addButton() const { return addButton_; }
    const ui::ButtonPtr& auctionButton() const { return auctionButton_; }
    const ui::ViewPtr& toolView() const { return toolView_; }
    const ui::LabelPtr& amountLabel() const { return amountLabel_; }
    const ui::LabelPtr& bestPeasLabel() const { return bestPeasLabel_; }
    const ui::ScrollViewPtr& bgView() const { return bgView_; }
    const ui::ScrollViewPtr& guideView() const { return guideView_; }
    const ZelDateCountdownFlipViewPtr& countdown() const { return countdown_; }
    const TTTableImageItemPtr& picture() const { return picture_; }
    const ui::ViewPtr& infoView() const { return infoView_; }
    bool bidSends() const { return bidSends_; }

private:
    void initUI();
    void layoutUI();
    void updateToolView();
    void numButtonUpdate();
    // Phases 1 and 2: the bid is offered only within the balance.
    void refreshBidButton();
    void showAmount();
    void loadPopView();
    void startFreshWithInterval(double seconds);
    void updatButton(const ui::ButtonPtr& button, int status, const char* backColor = nullptr);
    void setStepper(const std::shared_ptr<CountButton>& button, bool enabled, bool increment);
    void fillPanel(int side, const ns::Value& bidder, const std::string& heading, const std::string& line);

    std::int64_t goodsId_ = 0;
    long auctionFlag_ = 0;
    ns::Value userBidder_, bestBidder_, biddersArray_ = ns::Value::emptyArray();
    long long basePeas_ = 0, peas_ = 0, userPeas_ = 0, lowPeas_ = 0, outPeas_ = 0;
    std::optional<std::string> rulesUrl_;
    long refreshFlag_ = 0;
    float refreshTimestamp_ = 0;
    bool firstLoad_ = true;
    bool bidSends_ = false;  // the bid button's action: a bid (phases 1, 2) or the records (5)
    std::shared_ptr<ns::Timer> pressingTimer_;

    ui::ScrollViewPtr bgView_, guideView_;
    std::weak_ptr<ui::Window> guideWindow_;  // where the guide lies
    bool covered_ = false;                    // between viewWillDisappear and viewWillAppear
    std::shared_ptr<ui::RefreshControl> refresh_;
    TTTableImageItemPtr picture_;
    ui::ViewPtr hintStrip_, infoView_, countStrip_, panels_, rulesBlock_, toolView_, orderArea_;
    ui::LabelPtr hintLabel_, nameLabel_, statusLabel_, worthLabel_, timeLabel_, countTitle_;
    ui::LabelPtr headings_[2], names_[2], peasLabels_[2], units_[2], lines_[2];
    ui::LabelPtr bestPeasLabel_;
    ui::LabelPtr introHeading_, introLabel_, rulesHeading_, rulesLabel_, amountLabel_, totalLabel_;
    ui::ViewPtr introMark_, rulesMark_, earnUnderline_;
    ui::ButtonPtr rulesButton_, earnLink_, auctionButton_;
    ZelDateCountdownFlipViewPtr countdown_;
    ui::TableViewPtr bidList_;
    std::shared_ptr<CountButton> subButton_, addButton_;
    ui::AlertViewPtr bidAlert_;
};
