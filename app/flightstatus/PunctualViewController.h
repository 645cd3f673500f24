#pragma once
// The punctuality analysis of one flight ("准点分析"): the expected
// departure time on a green band, then in one scroll view the flight's
// common delay reasons, the reasons of both airports with forecasts and
// links, and both airports' delays of the last seven days. Given the API 72
// data by its opener, or asks for it itself. Built once. Main thread.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

class FlightStatusInfoModel;

class PunctualViewController : public ZelUIViewController, public ui::ScrollViewDelegate {
    ZEL_OBJECT(PunctualViewController, ZelUIViewController)
public:
    ns::Value dataDic;                                  // nil: ask the server
    std::shared_ptr<FlightStatusInfoModel> statusInfo;  // airport names only
    ns::ObjectPtr flightModel;                          // what to ask for without data

    void viewDidLoad() override;
    void getPunctuality();
    void getNewPunctualitySuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void initUI();
    static const char* imageString(long level);
    void departHandler(ui::Control& sender);
    void desHandler(ui::Control& sender);
    void goToWebViewController(const std::string& url, const std::string& title);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // The charts' reference date: today on the device's calendar.
    static std::string referenceDate();

    ns::Value commonDelayReasons, deptAirportDelayReasons, destAirportDelayReasons;
    ns::Array preData, startData, endData;
    ui::ScrollViewPtr scrollView;
    bool built = false;

private:
    void loadDataDic(bool fromReply);
};
