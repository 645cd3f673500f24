/*
 * Declares the form screen, which acts as delegate for its text field, the calendar and the flight
 * chooser, and as receiver of its own requests. Input comes in through those callbacks, is kept in
 * the private fields, and leaves through the search and verification methods. The read accessors
 * hand out the views and strings as they stand, so those for the views are null and the date
 * strings empty until viewDidLoad has run.
 */
#pragma once
// "行程验真": the traveller enters a flight number and a day; the flight is
// looked up (59), a choice of numbers or legs offered where the answer is
// ambiguous, and the trip verified (95), which opens the verdict. Needs a
// logged-in user: without one the home tab opens the login.

#include <memory>
#include <optional>
#include <string>

#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "ns/Date.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"

class FlightStatusInfoModel;

class VerifierJourneyController : public ZelUIViewController,
                                  public ui::TextFieldDelegate,
                                  public CalendarViewControllerDelegate,
                                  public ISelectFlightDelegate {
    ZEL_OBJECT(VerifierJourneyController, ZelUIViewController)
public:
    // Shown when the search succeeds but its list of flights or of flight numbers is empty.
    static constexpr const char* kNoFlightText = "对不起，没有符合您所查询的航班!";

    void viewDidLoad() override;
    void initUIView();

    void searchByFlyNo();
    void commitHttpservice();
    // Takes the number as an argument, not from the field, so that a number picked in the chooser
    // can be searched as well.
    void recommitHttpservice(const std::string& flightNo);
    void searchByCodeSuccess(const ns::Value& reply);
    void verfierJourney(const std::shared_ptr<FlightStatusInfoModel>& flight);
    void validTripSuccess(const ns::Value& reply);
    void didSelectFlight(const std::string& text) override;
    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;
    void dateSelectDateBtn();
    void openCalendarWithDate(ns::Date date);
    void hideKeyboardGestureRecognized();

    std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField&) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const ui::TextFieldPtr& flightNo() const { return flightNo_; }
    const std::optional<std::string>& flightNum() const { return flightNum_; }
    // Takes effect only if called before viewDidLoad; a later call changes the stored value but
    // not the field on screen.
    void setFlightNum(std::optional<std::string> v) { flightNum_ = std::move(v); }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::TextFieldPtr& date1() const { return date1_; }
    const std::string& date1String() const { return date1String_; }
    const std::string& date1Str() const { return date1Str_; }
    const std::shared_ptr<FlightStatusInfoModel>& myFlightInfoModel() const { return myFlightInfoModel_; }
    const ui::ViewPtr& searchByFlyNoView() const { return searchByFlyNoView_; }
    const std::shared_ptr<ui::ScrollView>& formScroller() const { return formScroller_; }

private:
    void setDate(ns::Date date);
    void push(const ui::ViewControllerPtr& screen);

    ui::TextFieldPtr flightNo_;
    std::optional<std::string> flightNum_;
    ui::LabelPtr dateLabel_;
    ui::TextFieldPtr date1_;
    // The same day as yyyy-MM-dd and as yyyyMMdd. Only setDate writes them.
    std::string date1String_, date1Str_;
    // The flight last sent for verification; null until then.
    std::shared_ptr<FlightStatusInfoModel> myFlightInfoModel_;
    ui::ViewPtr searchByFlyNoView_;
    std::shared_ptr<ui::ScrollView> formScroller_;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard_;
};
