#pragma once
// The card of one monitor item (style 1 ticket status, 2 ticket kind, 3
// price, 4 passenger identity): a 54-point head row with icon, title, state
// text and arrow, and under it, when the item is open, its details, the note
// and the "状态详情"/"种类详情" and "不再提醒" buttons. Style 5 is the rights
// card with its one button "我要维权". A card of styles 1-4 that is never
// filled is a placeholder ("检测中...", or "暂无数据" after a failed load).
// Lengths and fonts follow the 375-point design.

#include <memory>
#include <string>

#include "app/ticket_monitor/MonitorTicketInfoCellDelegate.h"
#include "app/uifoundation/ZelTableViewCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TicketMonitorModel;

class MonitorTicketInfoCell : public ZelTableViewCell {
    ZEL_VIEW(MonitorTicketInfoCell, ZelTableViewCell)
public:
    static std::shared_ptr<MonitorTicketInfoCell> createWithStyle(ui::TableViewCellStyle style,
                                                                  std::string reuseIdentifier, int monitorStyle);
    using ZelTableViewCell::initWithStyle;
    virtual void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier, int monitorStyle);

    void fillData(const std::shared_ptr<TicketMonitorModel>& model);
    void monitorTicketFail();
    static double openViewHeight(const TicketMonitorModel& model);
    static double cellHeightWithModel(const std::shared_ptr<TicketMonitorModel>& model);

    void didClickStatusDetailInfoBtn();
    void didClickKindDetailInfoBtn();
    void didClickNotRemindBtn();
    void didClickRightsBtn();

    int monitorStyle() const { return monitorStyle_; }
    void setMonitorStyle(int v) { monitorStyle_ = v; }
    std::shared_ptr<MonitorTicketInfoCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MonitorTicketInfoCellDelegate> d) { delegate_ = std::move(d); }

    const ui::ImageViewPtr& icon() const { return icon_; }
    const ui::LabelPtr& title() const { return title_; }
    const ui::LabelPtr& subTitle() const { return subTitle_; }
    const ui::ImageViewPtr& openIcon() const { return openIcon_; }
    const ui::ViewPtr& line1() const { return line1_; }
    const ui::ButtonPtr& openView() const { return openView_; }
    const ui::ViewPtr& line2() const { return line2_; }
    const ui::LabelPtr& reasonLabel() const { return reasonLabel_; }
    const ui::ButtonPtr& statusInfo() const { return statusInfo_; }
    const ui::ButtonPtr& notRemind() const { return notRemind_; }
    const ui::LabelPtr& TimeLabel() const { return timeLabel_; }
    const ui::LabelPtr& TicketStatusLabel() const { return ticketStatusLabel_; }
    const ui::LabelPtr& TicketKindLabel() const { return ticketKindLabel_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::LabelPtr& discountLabel() const { return discountLabel_; }
    const ui::LabelPtr& berthsLabel() const { return berthsLabel_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& idcardLabel() const { return idcardLabel_; }
    const ui::LabelPtr& visitorCardLabel() const { return visitorCardLabel_; }
    const ui::ButtonPtr& RightsBtn() const { return rightsBtn_; }

private:
    ui::LabelPtr addLine(double fontSize, const std::string& color, const ui::ViewPtr& parent);
    ui::ButtonPtr smallButton(const std::string& title);
    void placeHead();

    int monitorStyle_ = 0;
    std::weak_ptr<MonitorTicketInfoCellDelegate> delegate_;
    ui::ImageViewPtr icon_, openIcon_;
    ui::LabelPtr title_, subTitle_, reasonLabel_;
    ui::ViewPtr line1_, line2_;
    ui::ButtonPtr openView_, statusInfo_, notRemind_, rightsBtn_;
    ui::LabelPtr timeLabel_, ticketStatusLabel_, ticketKindLabel_;
    ui::LabelPtr priceLabel_, discountLabel_, berthsLabel_;
    ui::LabelPtr nameLabel_, idcardLabel_, visitorCardLabel_;
};
using MonitorTicketInfoCellPtr = std::shared_ptr<MonitorTicketInfoCell>;
