#pragma once
// The status messages of one flight the user follows himself: the server's
// messages newer than the newest stored one, stored in the flight message
// table and listed as a time line.

#include <memory>
#include <optional>
#include <string>

#include "app/storage/FlightMessage.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class FlightStatusInfoModel;

namespace flightmessages {
ns::Value getFlightMsgApi();  // 5
// The stored row of one reply element.
std::shared_ptr<FlightMessage> messageFrom(const ns::Value& element);
// The badge of a row: the first status word its text names, else its title.
std::string badgeText(const ns::Value& element);
// The row's time "HH:mm yyyy/MM/dd": from "time", else from "createTime"; "" without either.
std::string timeText(const ns::Value& element);
}  // namespace flightmessages

class FlightStatusMessageTableViewCell : public ui::TableViewCell {
    ZEL_OBJECT(FlightStatusMessageTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "FlightStatusMessageTableViewCellIdentifier";
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setMessageData(const ns::Value& message);

    ui::LabelPtr flightStatusLabel, messageTimeLabel, messageLabel;
    ui::ViewPtr lineView, infoView;
    ui::ImageViewPtr dotImageView;
};

class FlightStatusMessageViewController : public ZelUIViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
    ZEL_OBJECT(FlightStatusMessageViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ns::Value flightStatusValue() const;
    void setFlightStatusValue(ns::Value v);

    // Sends the request when the flight is followed by the user himself and
    // its newest stored message is not final.
    void requestFlightMessage();
    void querryFlightMessageSuccess(const ns::Value& reply);
    static double heightForMessage(const std::string& text);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::shared_ptr<FlightStatusInfoModel> flightStatus;
    ns::Array messageArray;
    ui::TableViewPtr tableView;
    ui::LabelPtr titleLabel, subtitleLabel;
};
