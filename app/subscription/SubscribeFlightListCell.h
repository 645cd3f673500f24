#pragma once
// A row of the subscribe flight list: one flight as a white card with the
// follow button ("关注航班" / "已关注") and "为他人订阅". It also turns status
// models into the row records of the number lists.

#include <memory>
#include <string>

#include "app/uifoundation/ZelTableViewCell.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TTTableImageItem;
class SubscribeFlightListCell;

class subscribeCellDelgate {
public:
    virtual ~subscribeCellDelgate() = default;
    virtual void didclickSubcibeBtnWithItem(ns::Value& item, bool isSubscribed, SubscribeFlightListCell& cell) = 0;
    virtual void didclickSubcibeForOtherBtnWithItem(ns::Value& item, SubscribeFlightListCell& cell) = 0;
};

class SubscribeFlightListCell : public ZelTableViewCell {
    ZEL_VIEW(SubscribeFlightListCell, ZelTableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void fillFlightData(const ns::Value& record);
    // Records for a FlightStatusInfoModel or an array of them; "issecondday"
    // only for an array.
    static ns::Array generateFlightDataWithObject(const ns::Value& object);
    void updateSubscribeStatus();
    void showDateLabel(bool show) { dateLabel->setHidden(!show); }
    void didClickSubscribeBtn();
    void didClickSubscribeForOther();
    void layoutSubviews() override;

    // A record counts as followed when its "subId" has a non-zero value.
    static bool isFollowed(const ns::Value& record);
    static std::string statusColorHex(const std::string& status);

    std::weak_ptr<subscribeCellDelgate> delegate;
    ns::Value cellItem;
    bool isAreaTypeCell = false;
    bool isSecondDay = false;

    ui::ViewPtr bgView;
    std::shared_ptr<TTTableImageItem> imgView;
    ui::LabelPtr airCompanyName, flightNo, dateLabel, startCity, endCity, startTime, endTime, statusLabel;
    ui::ImageViewPtr secdDayIcon;
    ui::LabelPtr secdDayLabel;
    ui::ButtonPtr subscribeBtn, subscriForOther;
    ui::ViewPtr hSeperateLine, vSeperateLine;
};
