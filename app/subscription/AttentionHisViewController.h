/*
 * Declares one controller that acts as delegate for the card list, the drawer, the city picker,
 * the calendar and the flight chooser. Their callbacks therefore meet in a single object and share
 * its drawer and flightDate, which is how a value picked on one screen reaches a request sent from
 * another.
 */
#pragma once
// "关注的航班": the followed flights as cards, with the add-flight drawer to
// look up a further flight by number or route. A tapped card opens its
// flight's status page (or its legs).

#include <memory>
#include <optional>
#include <string>

#include "app/flightsearch/AddFlightDrawerView.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/subscription/AttentionHisView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/SelectCityViewController.h"
#include "ns/Date.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"

class AttentionHisViewController : public ZelUIViewController,
                                   public AttentionHisViewDelegate,
                                   public IAddFlightDrawerDelegate,
                                   public SelectCityDelegate,
                                   public CalendarViewControllerDelegate,
                                   public ISelectFlightDelegate {
    ZEL_OBJECT(AttentionHisViewController, ZelUIViewController)
public:
    static std::shared_ptr<AttentionHisViewController> createWith(bool attention);
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void addFlight();
    void back();
    void removeFullScreenView();
    void collapseDrawer();
    void selectCity();
    void openCalendar();
    void enterForegroudNotification();

    void cellDidSelected(long which) override;
    void commitHttpservice(long kind) override;
    void getCity(const std::shared_ptr<City>& city) override;
    void calendarViewControllerDateDidChange(CalendarViewController& calendar, ns::Date date) override;
    void itemSelected(const std::shared_ptr<SubFlightStatus>& flight) override;
    void didSelectFlight(const std::string& text) override;
    // Repeats the lookup with another number on the day held in flightDate, so a lookup by number
    // must have set that first.
    void recommitHttpservice(const std::string& flightNo);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;
    void searchByCodeSuccess(const ns::Value& reply);
    void searchByAreaSuccess(const ns::Value& reply);

    // Null until viewDidLoad creates it. The appearance methods use it unchecked.
    std::shared_ptr<AttentionHisView> attentionHisView;
    bool isAttention = true;
    // Written by each new lookup by number, from the drawer or a card, and read when a number is
    // chosen afterwards.
    std::string flightDate;  // "yyyy-MM-dd"
    std::shared_ptr<AddFlightDrawerView> addFlightDrawerView;
    ui::BarButtonItemPtr rightItem;
    // Empty while the drawer is collapsed; collapseDrawer detaches the view and resets the
    // pointer.
    ui::ViewPtr coverGrayView;
    // Set only while the first-visit hint is on the window.
    ui::ImageViewPtr fullScreenImageView;

private:
    void searchByNumber(const ns::Value& params);
    void push(const ui::ViewControllerPtr& screen);
};
