#pragma once
// The second screen on a mySPIN head unit: the live status of one trip's
// flight (58, by number, date and airports) with the status word in a
// circle, the departure and arrival columns (date, city and terminal, the
// actual, estimated or planned time, gate and baggage belt), a status line
// and the previous flight's state. A server error, a failed or a cancelled
// call shows the kit's "获取行程失败" alert.

#include <memory>
#include <optional>
#include <string>

#include "app/car/MySpinBaseViewController.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"

class MySpinMyTripDetailViewController : public MySpinBaseViewController {
    ZEL_OBJECT(MySpinMyTripDetailViewController, MySpinBaseViewController)
public:
    static constexpr long kFlightStatusApi = 58;

    void viewDidLoad() override;
    void refreshData() override { requestFlightDetail(); }

    void requestFlightDetail();
    void searchByCodeSuccess(const ns::Value& reply);
    void setDepFlightInfo(const ns::Value& entry);
    void setArrFlightInfo(const ns::Value& entry);
    // "yyyy-MM-dd" to "MM-dd"; none when it does not parse.
    static std::optional<std::string> getDateStringWith(const std::string& date);
    void goBack(ui::Control& sender);
    void initDesFlightInfoUI();
    void initArrFlightInfoUI();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const ns::Value& userDic() const { return userDic_; }
    void setUserDic(ns::Value v) { userDic_ = std::move(v); }

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::ButtonPtr& refreshButton() const { return refreshButton_; }
    const ui::ButtonPtr& backButton() const { return backButton_; }
    const ui::ViewPtr& contentView() const { return contentView_; }
    const ui::LabelPtr& flightStatusLabel() const { return flightStatusLabel_; }
    const ui::LabelPtr& flightStatusDetailLabel() const { return flightStatusDetailLabel_; }
    const ui::LabelPtr& depDateLabel() const { return depDateLabel_; }
    const ui::LabelPtr& arrDateLabel() const { return arrDateLabel_; }
    const ui::LabelPtr& depCityLabel() const { return depCityLabel_; }
    const ui::LabelPtr& arrCityLabel() const { return arrCityLabel_; }
    const ui::LabelPtr& depStatusLabel() const { return depStatusLabel_; }
    const ui::LabelPtr& arrStatusLabel() const { return arrStatusLabel_; }
    const ui::LabelPtr& depTimeLabel() const { return depTimeLabel_; }
    const ui::LabelPtr& arrTimeLabel() const { return arrTimeLabel_; }
    const ui::LabelPtr& gateLabel() const { return gateLabel_; }
    const ui::LabelPtr& baggageLabel() const { return baggageLabel_; }
    const ui::LabelPtr& preFlightStatusLabel() const { return preFlightStatusLabel_; }

private:
    // One column's six rows at x, in the content panel.
    void buildColumn(double x, bool departure);

    ns::Value userDic_ = ns::Value::emptyDictionary();
    ui::LabelPtr titleLabel_;
    ui::ButtonPtr refreshButton_, backButton_;
    ui::ViewPtr contentView_;
    ui::LabelPtr flightStatusLabel_, flightStatusDetailLabel_, depDateLabel_, arrDateLabel_, depCityLabel_,
        arrCityLabel_, depStatusLabel_, arrStatusLabel_, depTimeLabel_, arrTimeLabel_, gateLabel_, baggageLabel_,
        preFlightStatusLabel_;
};
