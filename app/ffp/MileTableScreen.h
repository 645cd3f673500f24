#pragma once
// The base of the card's segment lists (records, claims under review, the
// segments to claim): a white strip under the bar, rows of MileRecordCell,
// the card, and replies handed on by API number.

#include <memory>
#include <optional>
#include <string>

#include "app/ffp/UserFfp.h"
#include "app/uifoundation/ZelTableViewController.h"
#include "ui/Label.h"

class MileTableScreen : public ZelTableViewController {
    ZEL_OBJECT(MileTableScreen, ZelTableViewController)
public:
    static constexpr double kStripHeight = 30;

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }
    const ui::ViewPtr& strip() const { return strip_; }
    const ui::LabelPtr& stripLabel() const { return stripLabel_; }

    const ns::Class* tableViewCellClassForObject(ui::TableView& tableView, const ns::Value& object) override;
    void tableViewDidSelectRowAtIndexPathWithObject(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                    const ns::Value& object) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

protected:
    // The strip at the top and the table under it, bottomGap above the foot.
    void buildStrip(const std::string& text, double bottomGap);
    // The records of the reply's "list" as rows (names left out filled from
    // the city table), and that list; nullopt, with nothing changed, when the
    // reply failed or brought no list: a notice then says the server's
    // "perrmsg", or failureText.
    std::optional<ns::Value> fillRows(const ns::Value& reply, bool destNamesToo, const std::string& failureText);
    void send(int api, const ns::Value& params);
    virtual void replyArrived(long api, const ns::Value& reply) = 0;
    virtual void callFailed(long api) { (void)api; }

    UserFfpPtr userFfp_;
    ui::ViewPtr strip_;
    ui::LabelPtr stripLabel_;
};
