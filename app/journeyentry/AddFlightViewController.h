#pragma once
// "添加行程" by flight number and date: the server looks the flight up for
// the traveller (62) and, by its status, the trip goes on to the booking
// reference step, the known flight's proof step or the manual input; with
// several legs the traveller picks one in a bottom sheet first. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/journeyentry/TripLegPicker.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/TevraActionSheet.h"
#include "ui/TextField.h"

class RefineSingleSelectBar;
class SingleSelectBar;

class AddFlightViewController : public ZelFormViewController,
                                public ui::TextFieldDelegate,
                                public ITevraActionDelegate,
                                public TripLegPicker,
                                public CalendarViewControllerDelegate,
                                public ISelectFlightDelegate {
    ZEL_OBJECT(AddFlightViewController, ZelFormViewController)
public:
    static constexpr long kService = 62;

    void viewDidLoad() override;
    void initUIView();
    void dateSelect(SingleSelectBar& bar);
    void openCalendarWithDate(ns::Date date);
    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;
    void submmit();
    void recommitHttpservice(const std::string& flightNo);
    void didSelectFlight(const std::string& text) override;
    void searchByCodeSuccess(const ns::Value& reply);
    void showPickView();
    void buttonDidSelected() override;

    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const ui::TextFieldPtr& flightNo() const { return flightNo_; }
    const std::shared_ptr<RefineSingleSelectBar>& dateSelectBar() const { return dateSelectBar_; }
    const std::string& date1Str() const { return date1Str_; }
    const std::string& date1String() const { return date1String_; }
    std::int32_t netReturnStatus() const { return netReturnStatus_; }
    const std::string& tktNum() const { return tktNum_; }
    const TevraActionSheetPtr& flyStatus_sheet() const { return flyStatus_sheet_; }

private:
    void openManualInput();

    ui::TextFieldPtr flightNo_;
    std::shared_ptr<RefineSingleSelectBar> dateSelectBar_;
    std::string date1Str_, date1String_;
    std::int32_t netReturnStatus_ = 0;
    std::string tktNum_;
    TevraActionSheetPtr flyStatus_sheet_;
    std::shared_ptr<ui::PickerView> picker_;
};
