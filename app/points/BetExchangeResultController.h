/*
 * Declares the order page together with the state that links its stages. The order id leads to the
 * detail request, the reply fills the views through setData(), and the chosen share type feeds
 * both the share and the reward request. Views are null until an accepted reply has arrived,
 * except for the share button, which viewDidLoad() creates.
 */
#pragma once
// "兑换详情": one exchange order (API 319) with the share-reward banner, the
// order card, the rows of the gift's kind and its usage rules. "分享" shares
// the exchange to WeChat Moments or Sina Weibo and, once the share went
// through, claims the share reward (API 360).

#include <cstdint>
#include <memory>
#include <string>

#include "app/points/BetExchangeInfoView.h"
#include "app/points/BetShareTypeSelectView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class BetExchangeResultController : public ZelUIViewController {
    ZEL_OBJECT(BetExchangeResultController, ZelUIViewController)
public:
    static constexpr int kDetailApi = 319;
    static constexpr int kRewardApi = 360;
    // Compared whole with the server's banner text, punctuation included, to recognise an order
    // whose reward was already granted.
    static constexpr const char* kRewardedText = "已获得分享奖励!";

    static std::shared_ptr<BetExchangeResultController> createWithOrderId(std::int64_t orderId);
    void initWithOrderId(std::int64_t orderId);
    // Releases the share-reward callback that was installed with this controller as its owner.
    ~BetExchangeResultController() override;

    void viewDidLoad() override;
    // Leaving the stack takes the share-reward callbacks back.
    void didMoveToParentViewController(ui::ViewController* parent) override;
    void shareTypeSelect();
    // Expects setShareType() to have been called; the initial share type 0 leads to no share.
    void shareTo();
    void exchangeDetailQuerySuccess(const ns::Value& reply);
    using ZelUIViewController::setData;
    // Builds the page from the stored reply.
    void setData();
    void shareCallbackSuccess(const ns::Value& reply);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    std::int64_t orderId() const { return orderId_; }
    long shareType() const { return shareType_; }
    // The reward request reads this when the callback runs, not when the share starts, so a change
    // in between would be reported to the server.
    void setShareType(long t) { shareType_ = t; }
    const std::string& shareUrl() const { return shareUrl_; }
    const ui::ImagePtr& shareImage() const { return share_image_; }
    const std::shared_ptr<BetShareTypeSelectView>& bsTypeView() const { return bsTypeView_; }
    const ui::LabelPtr& betShareDescLabel() const { return betShareDescLabel_; }
    const ui::ImageViewPtr& shareStatusBackground() const { return share_status_orange_; }
    // Name of the picture last asked for by the banner, kept even when no such image could be
    // loaded.
    const std::string& shareStatusPicture() const { return statusPicture_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const BetExchangeInfoViewPtr& infoView() const { return infoView_; }
    const ui::BarButtonItemPtr& shareItem() const { return shareItem_; }

private:
    // The three row builders match the order types 0, 1 and 2. They read the stored order and
    // expect the scroll view to exist, since addRules() resizes it.
    void status0(const ui::ScrollViewPtr& parent);
    void status1(const ui::ScrollViewPtr& parent);
    void status2(const ui::ScrollViewPtr& parent);
    // The top is in scaled points, whereas addRow() and addRules() below take design units.
    ui::ViewPtr lineAtTop(double top, const ui::ViewPtr& parent);
    void addRow(const ui::ViewPtr& parent, const std::string& caption, const std::string& value, double top,
                double height, double valueX, double fontSize);
    void addRules(const ui::ViewPtr& parent, double top, double width);
    void layoutBanner(const std::string& text, const std::string& picture);

    std::int64_t orderId_ = 0;
    long shareType_ = 0;
    std::string shareUrl_, statusPicture_;
    ui::ImagePtr share_image_;
    // Replaced by a new chooser on each tap of the share button; the window it was added to keeps
    // its own hold on it.
    std::shared_ptr<BetShareTypeSelectView> bsTypeView_;
    ui::ViewPtr betShareDescView_;
    ui::ImageViewPtr betShareIcon_, share_status_orange_;
    ui::LabelPtr betShareDescLabel_;
    ui::ScrollViewPtr scrollView_;
    BetExchangeInfoViewPtr infoView_;
    ui::BarButtonItemPtr shareItem_;
    // Set at the start of the first setData() and never reset, so the page is built at most once
    // per controller.
    bool built_ = false;
};
