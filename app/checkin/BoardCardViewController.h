#pragma once
// "登机牌": one passenger's electronic boarding pass for one segment, fetched
// anew (API 81) each time the screen shows: the QR code the gate reads, the
// flight and seat details, the usage guide and "添加到Wallet" (API 83). The
// screen is bright (0.8) while it shows. The record is kept in the user
// defaults under a prefixed key and the QR image in the QR cache, where the
// extensions find it.

#include <memory>
#include <optional>
#include <string>

#include "app/checkin/CheckinScreen.h"
#include "pk/AddPassesViewController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class BoardCardViewController : public CheckinScreen,
                                public ui::AlertViewDelegate,
                                public pk::AddPassesViewControllerDelegate {
    ZEL_OBJECT(BoardCardViewController, CheckinScreen)
public:
    static constexpr double kPassBrightness = 0.8;
    static constexpr const char* kBrightnessDefault = "UserDeviceBrightNessSetting";

    // The three ways of making it behave the same; the dictionaries are not kept.
    static std::shared_ptr<BoardCardViewController> createWithJourneyData(const ns::Value& journeyData, bool isFromHome);
    static std::shared_ptr<BoardCardViewController> createWithJourneyDataFromCheckinHistory(const ns::Value& journeyData);

    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The page router's way in: "tktNo" and "coupon"; the source is 2.
    void setInputData(const ns::Value& input) override;

    void getBoardingPass();
    void addWallet();
    void showGuide();
    void enlargeCode();

    // The text when non-empty, else the fallback.
    static std::string ensureString(const std::optional<std::string>& text, const std::string& fallback);
    // The QR file name of a pass record.
    static std::string qrImageName(const ns::Value& record);
    // The user-defaults key of a pass record: the prefix and a flight number
    // of 3 to 8 capitals and digits; none for any other flight number, so a
    // server text can never name another setting.
    static std::optional<std::string> recordKey(const ns::Value& record);
    // The record as the user defaults keep it: nulls left out.
    static ns::Value storable(const ns::Value& record);

    const std::optional<std::string>& tktNo() const { return tktNo_; }
    void setTktNo(std::optional<std::string> v) { tktNo_ = std::move(v); }
    const std::optional<std::string>& coupon() const { return coupon_; }
    void setCoupon(std::optional<std::string> v) { coupon_ = std::move(v); }
    long sourceType() const { return sourceType_; }
    void setSourceType(long v) { sourceType_ = v; }
    const ns::Value& journeyData() const { return journeyData_; }
    const std::optional<std::string>& guideUrl() const { return guideUrl_; }

    const ui::ImageViewPtr& qrImageView() const { return qrImageView_; }
    const ui::ButtonPtr& enlargeButton() const { return enlargeButton_; }
    const ui::LabelPtr& promptLabel() const { return promptLabel_; }
    const ui::LabelPtr& airlineLabel() const { return airlineLabel_; }
    const ui::ImageViewPtr& airlineLogo() const { return airlineLogo_; }
    const ui::LabelPtr& flightNoLabel() const { return flightNoLabel_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::LabelPtr& deptLabel() const { return deptLabel_; }
    const ui::LabelPtr& destLabel() const { return destLabel_; }
    // The values of the grid: 姓名, 舱位等级, 座位号, 登机时间, 登机口, 常客卡.
    const ui::LabelPtr& valueLabel(int i) const { return values_[static_cast<std::size_t>(i)]; }
    const ui::ButtonPtr& walletButton() const { return walletButton_; }
    const ui::ButtonPtr& guideButton() const { return guideButton_; }

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void addPassesViewControllerDidFinish(pk::AddPassesViewController& controller) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    void buildView();
    void getBoardingPassSuccess(const ns::Value& reply);
    void getPassSuccess(const ns::Value& reply);
    void refresh();
    void restoreBrightness();
    // Callers set these by key; the screen shows only what the server sends.
    void ignoreJourneyData(const ns::Value&) {}
    bool isFromHome() const { return false; }
    void ignoreIsFromHome(bool) {}

    std::optional<std::string> tktNo_, coupon_, guideUrl_;
    long sourceType_ = 0;
    ns::Value journeyData_;
    ui::ImagePtr qrImage_;
    // The brightness found when the screen showed: the fallback when the
    // user's own is not stored.
    double shownBrightness_ = 0.5;
    bool bright_ = false;
    ui::ScrollViewPtr scrollView_;
    ui::ImageViewPtr qrImageView_, airlineLogo_;
    ui::ButtonPtr enlargeButton_, walletButton_, guideButton_;
    ui::LabelPtr promptLabel_, airlineLabel_, flightNoLabel_, dateLabel_, deptLabel_, destLabel_;
    ui::LabelPtr values_[6];
};

using BoardCardViewControllerPtr = std::shared_ptr<BoardCardViewController>;
