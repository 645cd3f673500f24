#pragma once
// The answer of a ticket check as a paper document: the e-ticket's facts
// (type 0, "电子客票信息") or the itinerary receipt's (any other type,
// "行程单信息"), rows of title, colon and value over a ticket picture, with
// a stamp for the result. Read-only; 320-point design.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Label.h"

class MyFlightJourneyTicketViewController : public ZelUIViewController {
    ZEL_OBJECT(MyFlightJourneyTicketViewController, ZelUIViewController)
public:
    static constexpr long kStampTag = 3000;

    static std::shared_ptr<MyFlightJourneyTicketViewController> createWithTicketData(const ns::Value& data,
                                                                                     long type);
    virtual void initWithTicketData(const ns::Value& data, long type);

    void viewDidLoad() override;
    void onBackbuttonClicked();
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;

    void initUI();
    void addTickerVerifyView();
    void addTravelItineraryView();
    void addLabel(long row, const std::string& title);
    static ui::LabelPtr grayLabelFrame(const cg::Rect& rect);
    static std::string stringNil(const ns::Value& value);
    void updata();

    long type() const { return type_; }
    // The value label of a tag (1000 + row for the e-ticket, 2000 + row else).
    ui::LabelPtr valueLabel(long tag);

private:
    ns::Value ticketData_;
    long type_ = 0;
};
