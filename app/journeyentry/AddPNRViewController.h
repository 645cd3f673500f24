#pragma once
// "添加行程" by order number or booking reference (216) for a flight found
// by number and date; status 3 or "人工审核方式添加" go on to a proof
// screen: the known flight's when there is a flight record, else the manual
// input with this screen's own input. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

class ZelInputView;

class AddPNRViewController : public ZelFormViewController, public ui::AlertViewDelegate {
    ZEL_OBJECT(AddPNRViewController, ZelFormViewController)
public:
    static constexpr long kService = 216;

    void viewDidLoad() override;
    void goToActivityViewController();
    void buttonClick();
    void otherClicked();
    void ticketSuccess(const ns::Value& reply);
    void adding();
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const std::optional<std::string>& ticketNumber() const { return ticketNumber_; }
    void setTicketNumber(std::optional<std::string> v) { ticketNumber_ = std::move(v); }
    const std::shared_ptr<FlightStatusInfoModel>& flystatus() const { return flystatus_; }
    void setFlystatus(std::shared_ptr<FlightStatusInfoModel> v) { flystatus_ = std::move(v); }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ZelInputView>& orderInputView() const { return orderInputView_; }

private:
    std::optional<std::string> ticketNumber_;
    std::shared_ptr<FlightStatusInfoModel> flystatus_;
    ui::LabelPtr contentLabel_;
    std::shared_ptr<ZelInputView> orderInputView_;
};
