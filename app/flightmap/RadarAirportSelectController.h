/*
 * Lets one screen fill two airport fields from a single city callback and pass the pair to a
 * weakly held delegate. getCity receives a city without saying which end it is for, so that has to
 * be remembered between opening the picker and the callback. startCity and endCity are public and
 * null until something sets them.
 */
#pragma once
// The radar map's airport-pair selection: a departure and an arrival airport,
// each picked in the city picker, handed back on "确定".

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ui/Label.h"

class City;

class RadarAirportSelectDelegate {
public:
    virtual ~RadarAirportSelectDelegate() = default;
    virtual void RadarAirportSelectedStartCity(const std::shared_ptr<City>& startCity,
                                               const std::shared_ptr<City>& endCity) = 0;
};

class RadarAirportSelectController : public ZelUIViewController, public SelectCityDelegate {
    ZEL_OBJECT(RadarAirportSelectController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void startClick();
    void endClick();
    void getCity(const std::shared_ptr<City>& city) override;
    void rightButton();

    // Locks the weak pointer, so the result is null once the delegate is gone and callers have to
    // test it.
    std::shared_ptr<RadarAirportSelectDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RadarAirportSelectDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<City> startCity, endCity;
    const ui::LabelPtr& startLabel() const { return startlabel_; }
    const ui::LabelPtr& endLabel() const { return endlabel_; }
    const ui::LabelPtr& startLimit() const { return startlimit_; }
    const ui::LabelPtr& endLimit() const { return endlimit_; }

private:
    // label and limit are non-const references, so one routine can fill the members of either row.
    void addRow(double captionY, double limitY, double arrowY, double lineY, double buttonY, const char* caption,
                void (RadarAirportSelectController::*action)(), ui::LabelPtr& label, ui::LabelPtr& limit);
    void openPicker(bool start);

    bool startSelect_ = true;
    ui::LabelPtr startlabel_, endlabel_, startlimit_, endlimit_;
    std::weak_ptr<RadarAirportSelectDelegate> delegate_;
};
