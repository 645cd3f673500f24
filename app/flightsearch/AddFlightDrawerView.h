#pragma once
// The followed-flights screen's add form: a drawer with two tabs, by flight
// number and date, and by route and date. It checks the input and keeps the
// route history; its host opens the pickers and sends the searches.

#include <memory>
#include <string>

#include "app/uifoundation/PullDownDrawerView.h"
#include "ns/Value.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

class RouteCityRow;
class SingleSelectBarPlain;

class IAddFlightDrawerDelegate {
public:
    virtual ~IAddFlightDrawerDelegate() = default;
    // 0 departure city, 1 arrival city, 22 number-tab date, 33 route-tab date.
    virtual void cellDidSelected(long which) = 0;
    // 1 by flight number, 2 by route.
    virtual void commitHttpservice(long kind) = 0;
};

class AddFlightDrawerView : public PullDownDrawerView, public ui::TextFieldDelegate {
    ZEL_VIEW(AddFlightDrawerView, PullDownDrawerView)
public:
    static std::shared_ptr<AddFlightDrawerView> createWithFrame(const cg::Rect& frame,
                                                                std::weak_ptr<IAddFlightDrawerDelegate> delegate);
    virtual void initWithFrame(const cg::Rect& frame, std::weak_ptr<IAddFlightDrawerDelegate> delegate);

    // The weekday word of a "yyyy-MM-dd" date.
    static std::string weekFromDate(const std::string& date);
    void changeCity();
    void searchByFlyNo();
    void searchByFlyPlace();
    void saveHistory();
    void dateSelect(SingleSelectBarPlain& bar);
    void cityClicked(long which);
    void switchTab(long index);
    std::optional<bool> textFieldShouldReturn(ui::TextField&) override;

    ui::TextFieldPtr flightNo, date1, startPlace, endPlace, date2;
    std::string date1Str, date2Str, startCode, endCode;
    long chooseCell = 0;
    std::shared_ptr<SingleSelectBarPlain> dateSlecetBar, dateSlecetBar2;
    std::shared_ptr<RouteCityRow> citySelectView;
    ui::ViewPtr tabView1, tabView2;
    std::shared_ptr<ui::SegmentedControl> segment;
    ns::Array historyByPlaceArray;

private:
    std::weak_ptr<IAddFlightDrawerDelegate> delegate_;
};
