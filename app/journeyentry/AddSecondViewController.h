#pragma once
// "添加行程" by order number for an e-ticket the server could not place by
// itself (215): the number is shown, the traveller types the order number
// or PNR. Main thread.

#include <memory>
#include <string>

#include "app/uifoundation/ZelFormViewController.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

class ZelInputView;

class AddSecondViewController : public ZelFormViewController, public ui::AlertViewDelegate {
    ZEL_OBJECT(AddSecondViewController, ZelFormViewController)
public:
    static constexpr long kService = 215;

    void viewDidLoad() override;
    void goToActivityViewController();
    void buttonClick();
    void ticketSuccess(const ns::Value& reply);
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const std::string& ticketNumber() const { return ticketNumber_; }
    void setTicketNumber(std::string v) { ticketNumber_ = std::move(v); }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ZelInputView>& orderInputView() const { return orderInputView_; }

private:
    std::string ticketNumber_;
    ui::LabelPtr contentLabel_;
    std::shared_ptr<ZelInputView> orderInputView_;
};
