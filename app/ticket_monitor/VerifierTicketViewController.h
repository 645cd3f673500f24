#pragma once
// The document check: in e-ticket mode ("机票验真") the passenger's name and
// the e-ticket number go to the ticket check (90), in itinerary mode
// ("行程单验真") a receipt number to the receipt check (91). A reply opens
// the ticket view; a refusal shows the server's message. Every query is kept
// in its mode's history file (the 20 newest, the latest last). Itinerary
// mode offers the bar-code scanner in the bar.

#include <memory>

#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class VerifierTicketViewController : public ZelUIViewController,
                                     public ui::TextFieldDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    ZEL_OBJECT(VerifierTicketViewController, ZelUIViewController)
public:
    static constexpr const char* kTicketHistoryFile = "verifierTicket.txt";
    static constexpr const char* kItineraryHistoryFile = "verifierItinerary.txt";
    static constexpr const char* kScannerClass = "ScanOneDViewController";

    static std::shared_ptr<VerifierTicketViewController> createWithStyle(bool isTicket);
    virtual void initWithStyle(bool isTicket);
    void viewDidLoad() override;

    void verifierTicket();
    void verifierItinerary();
    void commitHttpservice(const std::string& kind);
    void saveHistory();
    void ticketVerifyResult(const ns::Value& reply);
    void noteVerifyResult(const ns::Value& reply);
    void openScanner();
    void hideKeyboardGestureRecognized();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return isTicket_ ? 2 : 1; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    bool isTicket() const { return isTicket_; }
    const ui::TextFieldPtr& guestName() const { return guestName_; }
    const ui::TextFieldPtr& ticketNo() const { return ticketNo_; }
    const ui::TextFieldPtr& itineraryNo() const { return itineraryNo_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ns::Array& verifierTicketArray() const { return verifierTicketArray_; }
    const ns::Array& verifierItineraryArray() const { return verifierItineraryArray_; }
    const ui::ButtonPtr& queryButton() const { return queryButton_; }
    const ui::ButtonPtr& scanButton() const { return scanButton_; }
    const std::shared_ptr<HideKeyboardGestureRecognizer>& hideKyeboardGestureRecognizer() const { return hideKeyboard_; }

private:
    ui::TextFieldPtr makeField(const std::string& placeholder, ui::KeyboardType keyboard);
    void verifyResult(const ns::Value& reply, long type);

    bool isTicket_ = false;
    ui::TextFieldPtr guestName_, ticketNo_, itineraryNo_;
    ui::TableViewPtr tableView_;
    ns::Array verifierTicketArray_, verifierItineraryArray_;
    ui::ButtonPtr queryButton_, scanButton_;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard_;
};
