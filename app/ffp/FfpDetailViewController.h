#pragma once
// "常客卡详情" of a card of the newer layout: the card face with its logo
// strip, the holder, tier and number, a gauge of the way up (purple) and of
// keeping the tier (orange), the miles still needed, a reminder of expiring
// miles, and a status line across the top that refreshes the card, asks for
// its password or offers to delete it by the card's status. Every
// appearance refreshes the card (API 271) into the opener's own record.

#include <memory>
#include <string>

#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "ca/ShapeLayer.h"
#include "cg/Path.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class FfpDetailViewController : public FfpScreen, public ui::AlertViewDelegate {
    ZEL_OBJECT(FfpDetailViewController, FfpScreen)
public:
    // The gauge's arcs in degrees, clockwise from 3 o'clock: the track runs
    // from -210 to +30; one unit of a share spans 210 degrees. Shares are
    // taken within 0..1 and the keep-tier arc ends at the track's end at most.
    struct Arcs {
        double start = -210, upgradeEnd = -210, keepEnd = -210;
    };
    static constexpr double kTrackStart = -210, kTrackEnd = 30;
    static Arcs gaugeArcs(float upgradeShare, float keepShare);
    // An arc of the gauge (clockwise on screen); empty for a zero sweep.
    static cg::Path arcPath(cg::Point centre, double radius, double fromDegrees, double toDegrees);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void updateUI();
    void initInfoView();
    void refreshData();
    void updateFfpInfo();
    void deleteFfpByID();
    void showSelectFfpMile();
    void goToFfpSet();
    void gotoRight();
    void gotoMileList();
    void gotoAddMile();

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }

    const ui::ButtonPtr& statusButton() const { return statusButton_; }
    const ui::ImageViewPtr& cardFaceView() const { return cardFace_; }
    // The picture of the logo strip (the strip clips it below its 50 points).
    const ui::ImageViewPtr& logoView() const { return logoView_; }
    const ui::LabelPtr& numberLabel() const { return numLabel_; }
    const ui::LabelPtr& upgradeValueLabel() const { return upValueLabel_; }
    const ui::LabelPtr& keepValueLabel() const { return keepValueLabel_; }
    const ui::LabelPtr& centreFigureLabel() const { return centreLabel_; }
    const ui::LabelPtr& endFigureLabel() const { return endLabel_; }
    const ui::LabelPtr& reminderLabel() const { return reminderLabel_; }
    const std::shared_ptr<ca::ShapeLayer>& trackLayer() const { return trackLayer_; }
    const std::shared_ptr<ca::ShapeLayer>& trackLayer1() const { return trackLayer1_; }
    const std::shared_ptr<ca::ShapeLayer>& trackLayer2() const { return trackLayer2_; }

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    void initCircle();
    void updateFfpMileSuccess(const ns::Value& reply);
    void setStatusLine(const std::string& text, const char* colour, const char* icon);
    void drawArcs();
    void showLogo(const ui::ImagePtr& picture);
    ui::ButtonPtr panelButton(double x, const char* title, const char* icon, void (FfpDetailViewController::*action)());

    UserFfpPtr userFfp_;
    ui::ButtonPtr statusButton_;
    ui::ImageViewPtr cardFace_;
    ui::ViewPtr logoStrip_;
    ui::ImageViewPtr logoView_;
    ui::ScrollViewPtr panelScroll_;
    ui::ViewPtr panel_, gauge_;
    ui::LabelPtr nameLabel_, typeLabel_, numLabel_, upCaption_, keepCaption_, upValueLabel_, keepValueLabel_,
        reminderLabel_, centreLabel_, endLabel_;
    ui::ViewPtr upDot_, keepDot_;
    ui::ImageViewPtr alertIcon_;
    std::shared_ptr<ca::ShapeLayer> trackLayer_, trackLayer1_, trackLayer2_;
    cg::Point gaugeCentre_{};
    double gaugeRadius_ = 0;
};
