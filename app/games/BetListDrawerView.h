#pragma once
// The open-bets drawer hanging from the top of the delay-bet detail: closed,
// only its bottom strip with a down arrow shows; pulled open it slides down
// and lists the traveller's open bets (API 322, asked on every opening) as red
// flight cards. For reading only. Main thread.

#include <memory>

#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/View.h"

class BetListDrawerView : public ui::View,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ZelServiceDelegate {
    ZEL_VIEW(BetListDrawerView, ui::View)
public:
    static constexpr int kApi = 322;

    // Only the frame's size is used: the drawer places itself closed.
    static std::shared_ptr<BetListDrawerView> createWithFrame(const cg::Rect& frame, const ns::Value& params);
    void initWithFrameParams(const cg::Rect& frame, const ns::Value& params);

    // Closed <-> open, animated; opening asks for the open bets.
    void pullMessageList();
    bool isOpen() const { return frame().origin.y >= 0; }

    const ns::Array& dataArray() const { return dataArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& drawerMainView() const { return drawerMainView_; }
    const ui::ButtonPtr& touchRect() const { return touchRect_; }
    const ui::ImageViewPtr& drawerArrow() const { return drawerArrow_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

private:
    void requestOpenBets();

    ns::Array dataArray_;
    ui::TableViewPtr tableView_;
    ui::ViewPtr drawerMainView_;
    ui::ButtonPtr touchRect_;
    ui::ImageViewPtr drawerArrow_;
    double W_ = 0, H_ = 0;
};
using BetListDrawerViewPtr = std::shared_ptr<BetListDrawerView>;
