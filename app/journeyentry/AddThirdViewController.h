#pragma once
// "添加行程" by flight number and date for an e-ticket (or a listed trip)
// that needs its flight (61): a list of flight numbers goes to the flight
// picker, the flights themselves to the known flight's proof step (several
// through the leg sheet), no flight to the manual input. Its input object is
// the e-ticket number or "--". Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/journeyentry/TripLegPicker.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/TevraActionSheet.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class SingleSelectBar;

class AddThirdViewController : public ZelFormViewController,
                               public ui::TextFieldDelegate,
                               public TripLegPicker,
                               public ITevraActionDelegate,
                               public CalendarViewControllerDelegate,
                               public ISelectFlightDelegate {
    ZEL_OBJECT(AddThirdViewController, ZelFormViewController)
public:
    static constexpr long kService = 61;

    void viewDidLoad() override;
    void dateSelect(SingleSelectBar& bar);
    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;
    void submmit();
    void recommitHttpservice(const std::string& flightNo);
    void didSelectFlight(const std::string& text) override;
    void searchByCodeSuccess(const ns::Value& reply);
    void buttonDidSelected() override;

    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    // The e-ticket number or "--" of the input object.
    std::string ticketNumber() const;
    const ns::Value& flightData() const { return flightData_; }
    void setFlightData(ns::Value v) { flightData_ = std::move(v); }
    const std::optional<std::string>& flightNum() const { return flightNum_; }
    void setFlightNum(std::optional<std::string> v) { flightNum_ = std::move(v); }

    const ui::TextFieldPtr& flightNo() const { return flightNo_; }
    const std::shared_ptr<SingleSelectBar>& dateSelectBar() const { return dateSelectBar_; }
    const ui::TextFieldPtr& date1() const { return date1_; }
    const std::string& date1String() const { return date1String_; }
    const std::string& date1Str() const { return date1Str_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::LabelPtr& hintLabel() const { return hintLabel_; }
    const TevraActionSheetPtr& flightSheet() const { return sheet_; }

private:
    void chooseDate(ns::Date date);
    void openManualInput();

    ns::Value flightData_;
    std::optional<std::string> flightNum_;
    ui::TextFieldPtr flightNo_;
    std::shared_ptr<SingleSelectBar> dateSelectBar_;
    ui::TextFieldPtr date1_;
    std::string date1String_, date1Str_;
    ui::LabelPtr contentLabel_, hintLabel_;
    TevraActionSheetPtr sheet_;
    std::shared_ptr<ui::PickerView> picker_;
};
