#pragma once
// "添加行程": the first step of adding one of the traveller's own trips, by
// the 13-digit number of an e-ticket in their name (214). The server's
// status leads to review, to the booking-reference or flight steps, or to a
// refusal; "其它方式添加" opens the flight-number step and "添加记录" the
// list of trips being added. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelFormViewController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

class RoundRectTitleButton;
class ZelInputView;

class AddJourneyViewController : public ZelFormViewController, public ui::AlertViewDelegate {
    ZEL_OBJECT(AddJourneyViewController, ZelFormViewController)
public:
    static constexpr long kService = 214;
    static constexpr const char* kFormatMessage = "格式不正确，请输入正确的电子客票号";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The number as sent: trimmed, every "-" removed; none when it is not
    // exactly 13 ASCII digits.
    static std::optional<std::string> normalisedTicketNumber(const std::string& typed);
    // The reason text of a refusal: the first word, then the others numbered.
    static std::string reasonText(const std::string& desc);

    void buttonClick();
    void otherClicked();
    void adding();
    void goToActivityViewController();
    void ticketSuccess(const ns::Value& reply);
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const std::shared_ptr<ZelInputView>& ticketInputView() const { return ticketInputView_; }
    const std::shared_ptr<RoundRectTitleButton>& nextButton() const { return nextButton_; }
    const ui::ButtonPtr& otherButton() const { return otherButton_; }

private:
    std::shared_ptr<ZelInputView> ticketInputView_;
    std::shared_ptr<RoundRectTitleButton> nextButton_;
    ui::ButtonPtr otherButton_;
    // The number of the call on its way, handed on to the next step.
    std::string sentNumber_;
};
