#pragma once
// "补登里程", the automatic claim: the card's segments the server can still
// credit (API 278); a tapped one is claimed after a question (API 277, mode
// "0"). "手动补登" opens the manual claim, "补登记录" the claims under review.

#include <memory>

#include "app/ffp/MileRecordModel.h"
#include "app/ffp/MileTableScreen.h"
#include "app/widgets/ResultView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

class AddMileViewController : public MileTableScreen, public ui::AlertViewDelegate {
    ZEL_OBJECT(AddMileViewController, MileTableScreen)
public:
    static constexpr const char* kClaimSent = "补登已提交，可在补登记录中查看";

    void viewDidLoad() override;

    void addMileRecord();
    void manAddMile();
    void conform();
    void submit();

    const MileRecordModelPtr& selectedRecord() const { return selected_; }
    const std::shared_ptr<ResultView>& noResultView() const { return noResult_; }

    void tableViewDidSelectRowAtIndexPathWithObject(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                    const ns::Value& object) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callFailed(long api) override;

private:
    MileRecordModelPtr selected_;
    std::shared_ptr<ResultView> noResult_;
};
