/*
 * Gathers a route, a cabin and an airline, asks the server about them and opens a screen with the
 * answer. Each choice is held as the text shown and as the code sent, and the handlers change both
 * together. Requests leave through one private method, and replies return through the service
 * callbacks. viewDidLoad has to run before the handlers, since it creates the views and the
 * dictionary they write to.
 */
#pragma once
// "行李限额": departure, arrival, cabin and airline for the free baggage
// allowance and special-baggage charges of a route (221). The searches from
// the button are kept in Documents/searchBaggage.txt (oldest first, equal
// entries once) and the last route fills the form; the program's baggage
// link searches its own four codes at the first appearance.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/ChooseAirLineViewController.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ns/Value.h"
#include "ui/PickerView.h"

class City;
class StartEndCitySelectView;
class SingleSelectBarPlain;
class TevraActionSheet;

class BaggageViewController : public ZelUIViewController,
                              public SelectCityDelegate,
                              public ChooseAirLineDelegate,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate {
    ZEL_OBJECT(BaggageViewController, ZelUIViewController)
public:
    // Used both to make the request and to recognise its reply in the service callbacks.
    static constexpr long kService = 221;
    static constexpr const char* kHistoryFile = "searchBaggage.txt";
    static constexpr const char* kNoDataMessage = "抱歉 暂未提供此航线行李限额数据";

    // Sets only the preset search; the form is still filled from the history or the defaults when
    // the view loads.
    static std::shared_ptr<BaggageViewController> createWithAutoSearch(bool autoSearch, const std::string& from,
                                                                       const std::string& to,
                                                                       const std::string& aircorp,
                                                                       const std::string& cabin);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    static std::string classCodeByClassName(const std::string& name);
    static std::string classNameByClassCode(const std::string& code);
    // The history as stored (an empty list for a missing or unreadable file).
    static ns::Value readHistory();

    void cityClicked(long which);
    void changeCity();
    void dateSelect();
    void openPicker();
    void airlinesSelect();
    void search();
    void saveHistory();
    void autoSearchBaggage();
    void baggageDetailDataReceived(const ns::Value& reply);

    void getCity(const std::shared_ptr<City>& city) override;
    void getAirLine(const std::shared_ptr<AirLine>& airline) override;
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long) override { return long(typeArray_.size()); }
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, long row, long) override;
    void pickerViewDidSelectRow(ui::PickerView&, long row, long) override;

    const std::string& startCityText() const { return startCityText_; }
    const std::string& endCityText() const { return endCityText_; }
    const std::string& airlineText() const { return airlineText_; }
    const std::string& typeText() const { return typeText_; }
    const ns::Value& data() const { return data_; }
    const ns::Value& historyArray() const { return historyArray_; }
    bool autoSearch() const { return autoSearch_; }
    void setAutoSearch(bool v) { autoSearch_ = v; }
    const std::string& from() const { return from_; }
    void setFrom(std::string v) { from_ = std::move(v); }
    const std::string& to() const { return to_; }
    void setTo(std::string v) { to_ = std::move(v); }
    const std::string& aircorp() const { return aircorp_; }
    void setAircorp(std::string v) { aircorp_ = std::move(v); }
    const std::string& cabin() const { return cabin_; }
    void setCabin(std::string v) { cabin_ = std::move(v); }
    const std::shared_ptr<StartEndCitySelectView>& citySelectView() const { return citySelectView_; }
    const std::shared_ptr<SingleSelectBarPlain>& seatType() const { return seatType_; }
    const std::shared_ptr<SingleSelectBarPlain>& airlinesSelectBar() const { return airlinesSelectBar_; }
    const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }

private:
    // Common way out for both kinds of search; it takes codes, never display names.
    void send(const std::string& dep, const std::string& dest, const std::string& airline, const std::string& clazz);
    ns::Value historyEntry() const;

    // Display texts, each paired with a code in data_. search tests these for empty or equal
    // cities.
    std::string startCityText_, endCityText_, airlineText_, typeText_;
    // The form's codes under startCityCode, endCityCode, airlineCode and type. A reply matching
    // them is labelled with the texts above, so a code changed without its text would give a wrong
    // title.
    ns::Value data_;
    // Cities picked from the list. They stay null for a city that came from the history or the
    // defaults.
    std::shared_ptr<City> startCode_, endCode_;
    // Which end of the route the next getCity fills: 0 the departure, 1 the arrival.
    int dataType_ = 0;
    // In picker row order; openPicker relies on these positions.
    std::vector<std::string> typeArray_{"头等舱", "公务舱", "经济舱"};
    // Kept in memory after loading, so saveHistory rewrites the file from here without reading it
    // again.
    ns::Value historyArray_;
    bool autoSearch_ = false;
    // The codes of the search under way, which label its result.
    ns::Value sent_;
    // The preset search, held apart from the form so that running it does not alter what the user
    // sees there.
    std::string from_, to_, aircorp_, cabin_;
    std::shared_ptr<StartEndCitySelectView> citySelectView_;
    std::shared_ptr<SingleSelectBarPlain> seatType_, airlinesSelectBar_;
    // Sheet and picker are held here beyond openPicker, and each opening replaces them with new
    // ones.
    std::shared_ptr<TevraActionSheet> sheet_;
    std::shared_ptr<ui::PickerView> picker_;
};
