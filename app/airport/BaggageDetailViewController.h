#pragma once
// "行李限额" result: airline and cabin, the free allowance as the server
// words it, and the special-baggage charges (or the server's text when
// there are none); shares a picture of the screen.

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Image.h"
#include "ui/TableView.h"

class BaggageDetailViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    ZEL_OBJECT(BaggageDetailViewController, ZelUIViewController)
public:
    static std::shared_ptr<BaggageDetailViewController> createWithBaggageData(const ns::Value& data) {
        auto s = create();
        s->data_ = data;
        return s;
    }

    void viewDidLoad() override;
    void shareToWeibo();
    std::string shareText() const;
    std::string getWeixinTitle() const;
    std::string getWeixinContent() const;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const ns::Value& baggageData() const { return data_; }
    const std::shared_ptr<ui::TableView>& topTable() const { return topTable_; }
    const std::shared_ptr<ui::TableView>& specialTable() const { return specialTable_; }
    const ui::LabelPtr& noSpecialLabel() const { return noSpecialLabel_; }

private:
    ns::Value data_;
    std::shared_ptr<ui::TableView> topTable_, specialTable_;
    ui::LabelPtr noSpecialLabel_;
    ui::ImagePtr shareImage_;
};
