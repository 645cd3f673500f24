#pragma once
// "分享奖励": how sharing an exchanged gift earns beans, with the server's
// rule (API 362), and "去分享" to the exchange records, from which an order
// is shared. It shares and claims nothing itself.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class BetShareViewController : public ZelUIViewController {
    ZEL_OBJECT(BetShareViewController, ZelUIViewController)
public:
    static constexpr int kRuleApi = 362;

    void viewDidLoad() override;
    void zelShareRewardSuccess(const ns::Value& reply);
    void initUI();
    void goRecord();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    const std::string& rule() const { return rule_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const std::shared_ptr<RoundRectTitleButton>& goButton() const { return goButton_; }
    const ui::LabelPtr& noteLabel() const { return noteLabel_; }

private:
    std::string rule_;
    ui::ScrollViewPtr scrollView_;
    ui::LabelPtr noteLabel_;
    std::shared_ptr<RoundRectTitleButton> goButton_;
};
