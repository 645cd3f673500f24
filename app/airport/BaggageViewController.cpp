/*
 * Runs the baggage allowance search from form to result. viewDidLoad fills the form from the
 * newest history entry or from defaults, and the tap, picker and delegate handlers then keep the
 * shown texts and the codes in data_ in step. Both the button and the preset search go through
 * send, which notes the codes in sent_ before the request leaves. The finished reply is checked,
 * labelled from sent_ and handed to a detail screen, while a refused one ends in an alert.
 */
#include "app/airport/BaggageViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/AirportScale.h"
#include "app/airport/BaggageDetailViewController.h"
#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SelectCityViewController.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "app/widgets/TevraActionSheet.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(BaggageViewController, [](auto& c) {
    using S = BaggageViewController;
    // The string names are how these five inputs are addressed from outside the class; they carry
    // the same values that createWithAutoSearch sets directly.
    c.property("autoSearch", &S::autoSearch, &S::setAutoSearch).input();
    c.property("from", &S::from, &S::setFrom).input();
    c.property("to", &S::to, &S::setTo).input();
    c.property("aircorp", &S::aircorp, &S::setAircorp).input();
    c.property("cabin", &S::cabin, &S::setCabin).input();
})

using airport_scale::s;

namespace baggage_detail {
// The keys that decide whether two history entries are equal. They are the same eight that
// historyEntry writes, so a key added there has to be added here too, or entries differing only in
// it would count as one.
constexpr const char* kKeys[] = {"startCityTextField", "endCityTextField", "airlineTextField", "typeTextField",
                                 "startCityCode",      "endCityCode",      "airlineCode",      "type"};
std::string historyPath() { return FileUtil::documentPath(BaggageViewController::kHistoryFile); }
}  // namespace baggage_detail

std::shared_ptr<BaggageViewController> BaggageViewController::createWithAutoSearch(bool autoSearch,
                                                                                   const std::string& from,
                                                                                   const std::string& to,
                                                                                   const std::string& aircorp,
                                                                                   const std::string& cabin) {
    auto screen = create();
    screen->autoSearch_ = autoSearch;
    screen->from_ = from;
    screen->to_ = to;
    screen->aircorp_ = aircorp;
    screen->cabin_ = cabin;
    return screen;
}

// The name has to match exactly; every other text, the empty one included, counts as economy, "Y".
std::string BaggageViewController::classCodeByClassName(const std::string& name) {
    if (name == "头等舱") return "F";
    if (name == "公务舱") return "C";
    return "Y";
}

// Falls back to economy like its counterpart, so an unknown code such as "W" is shown as "经济舱".
std::string BaggageViewController::classNameByClassCode(const std::string& code) {
    if (code == "F") return "头等舱";
    if (code == "C") return "公务舱";
    return "经济舱";
}

// Elements that are not dictionaries are dropped, so callers can look up keys in every entry
// without checking its kind.
ns::Value BaggageViewController::readHistory() {
    auto list = ns::readPropertyListFromFile(baggage_detail::historyPath());
    if (!list || !list->isArray()) return ns::Value::emptyArray();
    ns::Value out = ns::Value::emptyArray();
    for (const auto& e : list->asArray())
        if (e.isDictionary()) out.append(e);
    return out;
}

void BaggageViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // Cabin and airline start from these defaults on every load; only the two cities are taken
    // from the history below. The dictionary has to exist before the city codes are set in it.
    data_ = ns::Value::dictionary({{"type", "Y"}, {"airlineCode", "CA"}});
    airlineText_ = "国际航空";
    typeText_ = "经济舱";
    historyArray_ = readHistory();
    if (historyArray_.count() > 0) {
        // saveHistory appends, so the last element is the most recent search.
        const ns::Value& last = historyArray_[historyArray_.count() - 1];
        startCityText_ = airport::text(last["startCityTextField"]);
        endCityText_ = airport::text(last["endCityTextField"]);
        data_.set("startCityCode", airport::text(last["startCityCode"]));
        data_.set("endCityCode", airport::text(last["endCityCode"]));
    } else {
        startCityText_ = "北京首都";
        endCityText_ = "洛杉矶";
        data_.set("startCityCode", "PEK");
        data_.set("endCityCode", "LAX");
    }

    setTitle("行李限额");
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double w = ZelScreenMetrics::screenWidth();
    auto me = self<BaggageViewController>();
    // The rows are stacked from these two figures: before scaling, the city row's band starts at
    // 15, the cabin at 95, the airline at 175 and the button at 15 + 240 + 38 = 293.
    const double bandTop = s(15), bandH = s(80);
    citySelectView_ = StartEndCitySelectView::createWithFrame({s(20), bandTop + s(10), w - s(40), bandH - s(20)});
    citySelectView_->setStartCity(startCityText_);
    citySelectView_->setEndCity(endCityText_);
    // The cast in this callback and in the two below is valid only because the target handed over
    // is this controller.
    citySelectView_->setTarget(me, [](ns::Object& target, long which) {
        static_cast<BaggageViewController&>(target).cityClicked(which);
    });
    view()->addSubview(citySelectView_);

    seatType_ = SingleSelectBarPlain::createWithFrame({0, bandTop + bandH, w, bandH});
    seatType_->setIsBaggageView(true);
    seatType_->titleLabel()->setText("舱位等级");
    seatType_->contentLabel()->setText("经济舱");
    seatType_->setTitleX(int(s(20)));
    seatType_->setContentX(int(s(130)));
    seatType_->setTarget(me, [](ns::Object& target, SingleSelectBarPlain&) {
        static_cast<BaggageViewController&>(target).dateSelect();
    });
    view()->addSubview(seatType_);

    airlinesSelectBar_ = SingleSelectBarPlain::createWithFrame({0, bandTop + 2 * bandH, w, bandH});
    airlinesSelectBar_->setIsBaggageView(true);
    airlinesSelectBar_->titleLabel()->setText("航空公司");
    airlinesSelectBar_->contentLabel()->setText("不限制");
    airlinesSelectBar_->setTitleX(int(s(20)));
    airlinesSelectBar_->setContentX(int(s(130)));
    airlinesSelectBar_->setTarget(me, [](ns::Object& target, SingleSelectBarPlain&) {
        static_cast<BaggageViewController&>(target).airlinesSelect();
    });
    view()->addSubview(airlinesSelectBar_);

    auto button = RoundRectTitleButton::createWithFrame({s(20), bandTop + 3 * bandH + s(38), w - 40, 40});
    button->setTitle("查 询", ui::ControlStateNormal);
    zelAddAction(*button, zelAction(me, &BaggageViewController::search));
    view()->addSubview(button);
}

void BaggageViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // The screen appears again when the user comes back from the result or a selection list.
    // Clearing the flag keeps the preset search from being sent a second time.
    if (autoSearch_) {
        autoSearchBaggage();
        autoSearch_ = false;
    }
}

// 2 swaps the cities, 1 chooses the arrival and any other value the departure. dataType_ is set
// before the list opens, because getCity has no other way to tell which end the chosen city is
// for.
void BaggageViewController::cityClicked(long which) {
    if (which == 2) {
        changeCity();
        return;
    }
    dataType_ = which == 1 ? 1 : 0;
    airport::push(*this, SelectCityViewController::createWithCityType(
                             1, std::weak_ptr<SelectCityDelegate>(self<BaggageViewController>())));
}

// Updates text, code, city object and view for one end of the route. A null city leaves the form
// as it was; a city without a name or code stores an empty string, and an empty name is then
// stopped by search.
void BaggageViewController::getCity(const std::shared_ptr<City>& city) {
    if (!city) return;
    const std::string name = city->cNbabla.value_or(""), code = city->cityCode.value_or("");
    if (dataType_ == 0) {
        startCityText_ = name;
        data_.set("startCityCode", code);
        startCode_ = city;
        citySelectView_->setStartCity(name);
    } else {
        endCityText_ = name;
        data_.set("endCityCode", code);
        endCode_ = city;
        citySelectView_->setEndCity(name);
    }
}

// Swaps all three forms of the route: texts, city objects and codes. With PEK to LAX, the
// departure code is copied to start first, because the next line overwrites it with LAX; the copy
// then becomes the arrival code.
void BaggageViewController::changeCity() {
    std::swap(startCityText_, endCityText_);
    citySelectView_->setStartCity(startCityText_);
    citySelectView_->setEndCity(endCityText_);
    std::swap(startCode_, endCode_);
    const ns::Value start = data_["startCityCode"];
    data_.set("startCityCode", data_["endCityCode"]);
    data_.set("endCityCode", start);
}

// Called by a tap on the cabin row; despite the name, it opens the cabin picker.
void BaggageViewController::dateSelect() { openPicker(); }

void BaggageViewController::openPicker() {
    sheet_ = TevraActionSheet::createWithHeight(284, "", nullptr);
    const double w = ZelScreenMetrics::screenWidth();
    // From a screen height of 667 on, the picker grows with the width: at a width of 375 it is 220
    // * 375 / 320, about 258 high. Shorter screens keep 220.
    const double h = ZelScreenMetrics::screenHeight() >= 667 ? 220 * w / 320 : 220;
    picker_ = ui::PickerView::createWithFrame({0, 0, w, h});
    auto me = self<BaggageViewController>();
    picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(me));
    picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(me));
    // The rows come from this controller, so data source and delegate are set before the reload,
    // and the reload comes before a row is selected.
    picker_->reloadAllComponents();
    // The row numbers follow the order of typeArray_: first class 0, business 1, economy 2.
    // Changing that order means changing this line.
    picker_->selectRow(typeText_ == "经济舱" ? 2 : typeText_ == "公务舱" ? 1 : 0, 0, false);
    sheet_->view()->addSubview(picker_);
    sheet_->showInView(view()->superview() ? *view()->superview() : *view());
}

// A row outside the list gets an empty title, so the index into typeArray_ stays in range.
std::optional<std::string> BaggageViewController::pickerViewTitleForRow(ui::PickerView&, long row, long) {
    if (row < 0 || std::size_t(row) >= typeArray_.size()) return std::string();
    return typeArray_[std::size_t(row)];
}

// Takes effect as soon as the wheel stops on a row, with no confirming step: text, code and label
// change together.
void BaggageViewController::pickerViewDidSelectRow(ui::PickerView&, long row, long) {
    if (row < 0 || std::size_t(row) >= typeArray_.size()) return;
    typeText_ = typeArray_[std::size_t(row)];
    data_.set("type", classCodeByClassName(typeText_));
    seatType_->contentLabel()->setText(typeText_);
}

void BaggageViewController::airlinesSelect() {
    auto picker = ChooseAirLineViewController::create();
    picker->setDelegate(std::weak_ptr<ChooseAirLineDelegate>(self<BaggageViewController>()));
    airport::push(*this, picker);
}

// A null airline changes nothing. One without a name leaves airlineText_ empty, which search
// answers with a request to choose an airline.
void BaggageViewController::getAirLine(const std::shared_ptr<AirLine>& airline) {
    if (!airline) return;
    airlineText_ = airline->name.value_or("");
    airlinesSelectBar_->contentLabel()->setText(airlineText_);
    data_.set("airlineCode", airline->code.value_or(""));
}

// The checks look at the shown texts, not at the codes, and the first one that fails ends the
// search with its alert. The entry is saved once the request has been handed over, without waiting
// for the reply, so a search that finds no data is remembered too.
void BaggageViewController::search() {
    if (startCityText_.empty() || endCityText_.empty()) {
        airport::alert("", "请选择出发地和目的地");
        return;
    }
    if (startCityText_ == endCityText_) {
        airport::alert("", "出发地和目的地不能相同");
        return;
    }
    if (airlineText_.empty()) {
        airport::alert("", "请选择航空公司");
        return;
    }
    send(airport::text(data_["startCityCode"]), airport::text(data_["endCityCode"]),
         airport::text(data_["airlineCode"]), airport::text(data_["type"]));
    saveHistory();
}

void BaggageViewController::send(const std::string& dep, const std::string& dest, const std::string& airline,
                                 const std::string& clazz) {
    // Stored before the call, since the reply handler reads the codes from here. The form may have
    // changed by the time the reply arrives.
    sent_ = ns::Value::dictionary({{"rdep", dep}, {"rdest", dest}, {"rairline", airline}, {"rclazz", clazz}});
    airport::invoke(airport::api(kService, "API_BAGGAE_LIMIT"), sent_, self<BaggageViewController>(), 2);
}

// Skips the checks and the history of search and leaves the form untouched, so the codes sent can
// differ from those in data_.
void BaggageViewController::autoSearchBaggage() { send(from_, to_, aircorp_, cabin_); }

// Texts and codes are stored side by side, so viewDidLoad can restore a city's name without
// looking it up.
ns::Value BaggageViewController::historyEntry() const {
    return ns::Value::dictionary({{"startCityTextField", startCityText_},
                                  {"endCityTextField", endCityText_},
                                  {"airlineTextField", airlineText_},
                                  {"typeTextField", typeText_},
                                  {"startCityCode", airport::text(data_["startCityCode"])},
                                  {"endCityCode", airport::text(data_["endCityCode"])},
                                  {"airlineCode", airport::text(data_["airlineCode"])},
                                  {"type", airport::text(data_["type"])}});
}

void BaggageViewController::saveHistory() {
    const ns::Value entry = historyEntry();
    ns::Value kept = ns::Value::emptyArray();
    // Entries equal to the new one in all eight keys are left out before it is appended. A
    // repeated search therefore moves to the end: with A, B stored, searching A again gives B, A.
    // A different cabin alone makes a separate entry.
    for (const auto& e : historyArray_.asArray()) {
        bool same = true;
        for (const char* key : baggage_detail::kKeys) same = same && airport::text(e[key]) == airport::text(entry[key]);
        if (!same) kept.append(e);
    }
    kept.append(entry);
    historyArray_ = kept;
    const std::string path = baggage_detail::historyPath(), part = path + ".part";
    // The list is written to a side file and renamed only if that succeeded, so a failed write
    // leaves the earlier history file in place.
    if (ns::writePropertyListToFile(historyArray_, part, ns::PropertyListFormat::XML))
        std::rename(part.c_str(), path.c_str());
}

void BaggageViewController::baggageDetailDataReceived(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& d = r.success();
    // Both levels have to report success: the reply as a whole and the code inside its data, where
    // anything but 0 counts as no result.
    if (!r.succeeded() || reply_values::code(d["code"], 0) != 0) {
        airport::alert("", r.message(kNoDataMessage), "好的");
        return;
    }
    // The labels are added to a copy, as the reply itself is read-only here.
    ns::Value detail = d;
    // Labelled by the codes that were sent, so a link's search names its own route.
    const std::string dep = airport::text(sent_["rdep"]), dest = airport::text(sent_["rdest"]);
    const std::string airline = airport::text(sent_["rairline"]), clazz = airport::text(sent_["rclazz"]);
    // Tries the airport name, then the city name, and shows the bare code when neither is known.
    auto cityName = [](const std::string& code) {
        if (auto n = LocalDataManager::getAirportNameByCode(code)) return *n;
        if (auto n = LocalDataManager::getCityNameByCode(code)) return *n;
        return code;
    };
    auto airlineName = [](const std::string& code) {
        auto a = LocalDataManager::getAirlineByCodeOrName(code);
        return a && a->name ? *a->name : code;
    };
    // The form's texts are used only if all four codes sent still equal the form's. After a preset
    // search for another route, or a change made while loading, a single difference is enough to
    // have every name looked up by code.
    const bool fromForm = dep == airport::text(data_["startCityCode"]) && dest == airport::text(data_["endCityCode"]) &&
                          airline == airport::text(data_["airlineCode"]) && clazz == airport::text(data_["type"]);
    const std::string start = fromForm ? startCityText_ : cityName(dep);
    const std::string end = fromForm ? endCityText_ : cityName(dest);
    const std::string airlineLabel = fromForm ? airlineText_ : airlineName(airline);
    // With the default form this gives "北京首都-洛杉矶", and the next line "国际航空-经济舱".
    detail.set("startAndEnd", start + "-" + end);
    detail.set("ariline", airlineLabel + "-" + classNameByClassCode(clazz));
    detail.set("start", dep);
    detail.set("end", dest);
    detail.set("air", airline);
    detail.set("class", clazz);
    airport::push(*this, BaggageDetailViewController::createWithBaggageData(detail));
}

void BaggageViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

// Finish, failure and cancel each call endLoading, matching the startLoading of the start
// callback. It comes before the reply is handled, so the loading state ends before an alert or the
// next screen opens.
void BaggageViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
    if (service && service->serviceType() == kService) baggageDetailDataReceived(service->data());
}

// The user gets no alert from this method; for this service the failure is only written to the
// debug log.
void BaggageViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                        const ns::ErrorPtr&) {
    airport::endLoading(service);
    if (service && service->serviceType() == kService) ns::logDebug("API_BAGGAE_LIMIT Failure\n");
}

void BaggageViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}
