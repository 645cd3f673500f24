#pragma once
// "我的常客卡" as a pager: one large card picture per page with a page
// indicator, the server's size line above, and below an information panel
// for the current card (its programme, the miles with a progress line
// towards the next tier, and either the miles still needed or a status
// button that acts on the card). Reached only by page id. The list is asked
// for on every appearance and again 10 seconds after a card shows under
// update, at most nine requests per appearance.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ffp/FfpCodeDialog.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"

class FfpListViewController : public FfpScreen,
                              public ui::ScrollViewDelegate,
                              public ui::TextFieldDelegate,
                              public ui::AlertViewDelegate,
                              public ZelPopupSubmitting {
    ZEL_OBJECT(FfpListViewController, FfpScreen)
public:
    static constexpr double kRepollSeconds = 10;
    static constexpr int kRequestLimit = 9;
    static constexpr long kPasswordAlertTag = 201, kDeleteAlertTag = 202;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void initData();
    void getFfplist();
    void preReFresh();
    void updateScrollView();
    void updateInfoView();
    void updateButtonByFfp(const UserFfp& card);
    void imageTap(long index);
    void airTap();
    void freshTap();
    void buttonClicked();
    void updateFfpInfo();
    void showSelectFfpMile(long index);
    void fixCard();
    void addCard();
    void onBack();
    void showAction();
    void subumitPopView() override;

    static int requestCount() { return requestCount_; }
    const std::vector<UserFfpPtr>& cardArray() const { return cardArray_; }
    const UserFfpPtr& userFfp() const { return userFfp_; }
    long selectedIndex() const { return selectedIndex_; }
    bool isRefreshable() const { return isRefreshable_; }
    const std::string& sizeInfo() const { return sizeInfo_; }
    void setSizeInfo(std::string s) { sizeInfo_ = std::move(s); }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const ui::PageControlPtr& pageControl() const { return pageControl_; }
    const ui::LabelPtr& sizeInfoLabel() const { return sizeInfoLabel_; }
    const ui::ViewPtr& infoView() const { return infoView_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& doneValueLabel() const { return doneValueLabel_; }
    const ui::LabelPtr& updateLabel() const { return updateLabel_; }
    const ui::LabelPtr& updateValueLabel() const { return updateValueLabel_; }
    const ui::ViewPtr& allLine() const { return allLine_; }
    const ui::ViewPtr& doneLine() const { return doneLine_; }
    const ui::ImageViewPtr& airImageView() const { return airImageView_; }
    const ui::ImageViewPtr& freshView() const { return freshView_; }
    const RoundRectTitleButtonPtr& statusButton() const { return bt_; }
    const FfpCodeDialog& codeDialog() const { return codeDialog_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    void initInfoView(double top);
    void getFfplistSuccess(const ns::Value& reply);
    void updateFfpMileSuccess(long api, const ns::Value& reply);
    void deleteFfpSuccess(const ns::Value& reply);
    void openCard(const UserFfpPtr& card);
    void setStripVisible(bool visible);
    UserFfpPtr cardWithFid(std::int64_t fid) const;

    static int requestCount_;
    std::vector<UserFfpPtr> cardArray_;
    UserFfpPtr userFfp_;
    long selectedIndex_ = 0;
    std::int64_t refreshedFid_ = 0;
    bool needFresh_ = false;
    bool isRefreshable_ = false;
    std::string sizeInfo_;
    ui::ScrollViewPtr scrollView_;
    ui::PageControlPtr pageControl_;
    ui::LabelPtr sizeInfoLabel_;
    ui::ViewPtr infoView_;
    ui::LabelPtr titleLabel_, doneLabel_, doneValueLabel_, updateLabel_, updateValueLabel_;
    ui::ViewPtr allLine_, doneLine_, updateLine_, startCircle_, endCircle_;
    ui::ImageViewPtr airImageView_, freshView_, arrowView_;
    RoundRectTitleButtonPtr bt_;
    FfpCodeDialog codeDialog_;
};
