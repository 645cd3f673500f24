/*
 * Declares the form controller, which is also the delegate of its own confirmation alert. A caller
 * creates it with an order id and type, sets the title and date, and then shows it; the rest is
 * driven by the button, the alert and the service callbacks. The order data is plain state filled
 * from outside, while the widgets come into being in viewDidLoad() and are null before that.
 */
#pragma once
// The delivery details of an exchange order: mobile number and name, and
// for a posted gift (type 0) the address. The server accepting them opens
// the exchange result and tells the records to refetch.

#include <cstdint>
#include <memory>
#include <string>

#include "app/points/BetExchangeInfoView.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"

class RoundRectTitleButton;

class BetExchangeFormController : public ZelFormViewController, public ui::AlertViewDelegate {
    ZEL_OBJECT(BetExchangeFormController, ZelFormViewController)
public:
    static constexpr int kObjectApi = 321;     // type 0: with the address
    static constexpr int kOperationApi = 320;  // type 1

    static std::shared_ptr<BetExchangeFormController> createWithOrderId(std::int64_t orderId, std::int32_t type);
    void initWithOrderId(std::int64_t orderId, std::int32_t type);

    void viewDidLoad() override;
    void save();
    void showSaveInfoAlert(const std::string& message);
    void exchangeDetailSuccess(const ns::Value& reply);

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    std::int64_t orderId() const { return orderId_; }
    std::int32_t type() const { return type_; }
    const std::string& presentTitle() const { return presentTitle_; }
    // Takes effect only before the view loads; a later call changes the stored text but not the
    // card. The same holds for setOrderDate().
    void setPresentTitle(std::string t) { presentTitle_ = std::move(t); }
    const std::string& orderDate() const { return orderDate_; }
    void setOrderDate(std::string d) { orderDate_ = std::move(d); }

    // Null until the view has loaded, and afterwards too when the type has no such field: type 1
    // has phone and name but no address.
    const ui::TextFieldPtr& phoneField() const { return phoneField_; }
    const ui::TextFieldPtr& nameField() const { return nameField_; }
    const ui::TextFieldPtr& addressField() const { return addressField_; }
    const std::shared_ptr<RoundRectTitleButton>& saveButton() const { return saveButton_; }
    const BetExchangeInfoViewPtr& infoView() const { return infoView_; }

private:
    static std::string fieldText(const ui::TextFieldPtr& field);

    std::int64_t orderId_ = 0;
    // Chooses fields, button position and API together, so a new type has to be added in
    // viewDidLoad(), save() and the alert callback alike.
    std::int32_t type_ = 0;
    std::string presentTitle_, orderDate_;
    ui::TextFieldPtr phoneField_, nameField_, addressField_;
    std::shared_ptr<RoundRectTitleButton> saveButton_;
    BetExchangeInfoViewPtr infoView_;
    // The confirmation being awaited, or null. It is set when the alert opens and cleared on its
    // first click, whichever button that was.
    ui::AlertViewPtr confirmAlert_;
};
