#pragma once
// "行程详细信息": corrects seat, cabin letter and boarding gate of a trip the
// traveller entered, checking each filled field before sending (219). The
// outcome is an alert; the form stays open as it was. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelFormViewController.h"
#include "ns/Value.h"
#include "ui/TextField.h"

class RoundRectTitleButton;
class ZelInputView;

class JourneyEditViewController : public ZelFormViewController, public ui::TextFieldDelegate {
    ZEL_OBJECT(JourneyEditViewController, ZelFormViewController)
public:
    static constexpr long kEditService = 219;

    void viewDidLoad() override;
    // The parameters of the three texts and the trip's id, or the message
    // of the first field in a wrong format.
    struct Checked {
        std::optional<ns::Value> params;
        std::string message;
    };
    static Checked checkFields(const std::string& seat, const std::string& cabin, const std::string& gate,
                               const ns::Value& trip);
    void editFlight();
    void editFlightSuccess(const ns::Value& reply);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

    const std::shared_ptr<ZelInputView>& seatInputView() const { return seatInputView_; }
    const std::shared_ptr<ZelInputView>& cabinInputView() const { return cabinInputView_; }
    const std::shared_ptr<ZelInputView>& checkinInputView() const { return checkinInputView_; }
    const std::shared_ptr<RoundRectTitleButton>& addBtn() const { return addBtn_; }

private:
    std::shared_ptr<ZelInputView> seatInputView_, cabinInputView_, checkinInputView_;
    std::shared_ptr<RoundRectTitleButton> addBtn_;
};
