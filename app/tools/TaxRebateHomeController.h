#pragma once
// 快捷退税: the entry of the tax-rebate flow. It asks once for the addresses of
// the tutorial and of the service agreement; 开始退税 (while the agreement is
// ticked) starts an application on the photos screen, 退税记录 opens the
// history. Each screen of the flow pushes the next: photos, bank details
// (with the bank list), submitted page.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class TaxRebateHomeController : public ZelUIViewController {
    ZEL_OBJECT(TaxRebateHomeController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "快捷退税";
    static constexpr const char* kTutorialTitle = "快捷退税服务说明";
    static constexpr const char* kAgreementTitle = "快捷退税服务协议";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void checkButton();
    void noticeButton();
    void openTutorial();
    void taxRebate();
    void history();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    bool checked() const { return checked_; }
    const std::string& urlTutorial() const { return urlTutorial_; }
    const std::string& urlNoticePro() const { return urlNoticePro_; }
    const ui::ImageViewPtr& checkicon() const { return checkicon_; }
    const ui::LabelPtr& noticeLabel() const { return noticeLabel_; }
    const std::shared_ptr<RoundRectTitleButton>& btTaxRebate() const { return btTaxRebate_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }

private:
    void openPage(const std::string& url, const char* title);

    bool checked_ = true;
    std::string urlTutorial_, urlNoticePro_;
    ui::ImageViewPtr checkicon_;
    ui::LabelPtr noticeLabel_;
    std::shared_ptr<RoundRectTitleButton> btTaxRebate_;
    ui::ScrollViewPtr scrollView_;
};
