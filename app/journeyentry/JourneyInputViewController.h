/*
 * Declares the screen that gives ProofOfTravelForm its manual entry rows, its check for missing
 * values and its trip parameters. The screen is data source and delegate of its own time picker
 * and also receives the answers of the city list and the calendar, all through weak pointers. What
 * links a tap to its later answer is chooseCell_, written when an airport or time row is tapped
 * and read when the value comes back. The public accessors only read state; the handlers change
 * it.
 */
#pragma once
// "添加行程" by hand: the traveller picks both airports, the arrival date and
// the two local times (a time sheet over the window that always opens at
// 12:30), may add seat, cabin and gate, and proves the trip with a photo;
// the trip goes for review as model 1. Input: "ticketnum", "pflycode",
// "rdate". Main thread.

#include <memory>
#include <string>

#include "app/journeyentry/ProofOfTravelForm.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ui/Button.h"
#include "ui/PickerView.h"

class ZelInputView;

class JourneyInputViewController : public ProofOfTravelForm,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate,
                                   public CalendarViewControllerDelegate,
                                   public SelectCityDelegate {
    ZEL_OBJECT(JourneyInputViewController, ProofOfTravelForm)
public:
    // cityClicked and timeSelect tell departure from arrival by these tags, so the two tags of a
    // pair must differ.
    static constexpr long kStartAirTag = 100018, kStartTimeTag = 100019, kEndAirTag = 100020, kEndTimeTag = 100021;

    void initUIView() override;
    void viewDidDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    std::string requiredMessage() const override;
    ns::Value tripParameters() const override;
    long model() const override { return 1; }

    void cityClicked(ui::Button& sender);
    void getCity(const std::shared_ptr<City>& city) override;
    void timeSelect(ui::Button& sender);
    void selectTime();
    void selectCancleBtn();
    void openCalendar();
    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;

    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, long component) override;
    std::optional<double> pickerViewWidthForComponent(ui::PickerView& pickerView, long component) override;
    std::optional<double> pickerViewRowHeightForComponent(ui::PickerView& pickerView, long component) override;
    ui::ViewPtr pickerViewViewForRow(ui::PickerView& pickerView, long row, long component,
                                     ui::ViewPtr reusingView) override;
    void pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) override;

    const std::string& deptcode() const { return deptcode_; }
    const std::string& destcode() const { return destcode_; }
    const std::string& depttime() const { return depttime_; }
    const std::string& desttime() const { return desttime_; }
    long chooseCell() const { return chooseCell_; }
    const std::string& hour() const { return hour_; }
    const std::string& minute() const { return minute_; }
    const ui::ViewPtr& bgView() const { return bgView_; }
    const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
    const ui::LabelPtr& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<ZelInputView>& startAirView() const { return startAirView_; }
    const std::shared_ptr<ZelInputView>& startDateInputView() const { return startDateInputView_; }
    const std::shared_ptr<ZelInputView>& startTimeView() const { return startTimeView_; }
    const std::shared_ptr<ZelInputView>& endAirView() const { return endAirView_; }
    const std::shared_ptr<ZelInputView>& endDateInputView() const { return endDateInputView_; }
    const std::shared_ptr<ZelInputView>& endTimeView() const { return endTimeView_; }

private:
    void buildTimeSheet();
    void fadeOutTimeSheet();

    // The values that are sent: airport codes, and times as "HH:mm". Each is empty until chosen,
    // which requiredMessage takes as missing.
    std::string deptcode_, destcode_, depttime_, desttime_;
    // The row waiting for an answer: 1 departure airport, 2 arrival airport, 3 departure time, 4
    // arrival time; 0 before the first tap. It is not reset after an answer.
    long chooseCell_ = 0;
    // Two digits each, as in "07"; they follow the wheels while the time sheet is open.
    std::string hour_, minute_;
    ui::LabelPtr headerLabel_;
    // Null until initUIView has created them.
    std::shared_ptr<ZelInputView> startAirView_, startDateInputView_, startTimeView_, endAirView_, endDateInputView_,
        endTimeView_;
    ui::ViewPtr bgView_;
    // Sits on the panel inside bgView_; kept here so that timeSelect can reset its wheels.
    std::shared_ptr<ui::PickerView> picker_;
};
