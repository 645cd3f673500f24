#include "app/login/JourneyReGetPwdViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/login/JourneyResetPwdViewController.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(JourneyReGetPwdViewController)

void JourneyReGetPwdViewController::initUI() {
    LoginFormScreen::initUI();
    setTitle("重置密码");
    auto me = self<JourneyReGetPwdViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    const double rowHeight = ZelScreenMetrics::length320(kCellHeight);
    const double buttonWidth = ZelScreenMetrics::length320(kCodeButtonWidth);
    const double gap = ZelScreenMetrics::length320(kCodeButtonGap);
    mobileTextField_ = cellField("请输入手机号", ui::KeyboardType::NumberPad);
    codeTextField_ = cellField("请输入验证码", ui::KeyboardType::NumberPad);
    cells_[0] = fieldCell("手机号", mobileTextField_);
    cells_[1] = fieldCell("验证码", codeTextField_, buttonWidth + gap);
    makeCodeButton({W - buttonWidth - gap, (rowHeight - ZelScreenMetrics::length320(32)) / 2, buttonWidth,
                    ZelScreenMetrics::length320(32)},
                   zelAction(me, &JourneyReGetPwdViewController::getAvailableCode));
    cells_[1]->contentView()->addSubview(codeButton_);
    for (const auto& cell : cells_) cell->setBackgroundColor(ui::Color::clearColor());

    const double tableTop = ZelScreenMetrics::length320(20);
    getPWDTableView_ = ui::TableView::createWithFrame({0, tableTop, W, 2 * rowHeight}, ui::TableViewStyle::Plain);
    getPWDTableView_->setScrollEnabled(false);
    getPWDTableView_->setBackgroundColor(ui::Color::clearColor());
    getPWDTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    getPWDTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    addSubView(getPWDTableView_);
    countdown_ = std::make_unique<loginSupport::SmsCountdown>(codeButton_, loginSupport::secondsThenRetryCode);
    for (const auto& f : {mobileTextField_, codeTextField_})
        zelAddAction(*f, zelAction(me, &JourneyReGetPwdViewController::fieldsChanged), ui::ControlEventEditingChanged);
    getPwdButton_ = addButtonAtTop(tableTop + 2 * rowHeight + ZelScreenMetrics::length320(22), zelAction(me, &JourneyReGetPwdViewController::varMobValidCode), "下一步");
    fieldsChanged();
}

long JourneyReGetPwdViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 2; }

ui::TableViewCellPtr JourneyReGetPwdViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& indexPath) {
    return cells_[indexPath.row == 0 ? 0 : 1];
}

std::optional<double> JourneyReGetPwdViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return ZelScreenMetrics::length320(kCellHeight);
}

void JourneyReGetPwdViewController::fieldsChanged() {
    loginSupport::trimField(mobileTextField_);
    loginSupport::trimField(codeTextField_);
    enableWhenBothFilled(*getPwdButton_, mobileTextField_, codeTextField_);
}

void JourneyReGetPwdViewController::getAvailableCode() {
    mobileTextField_->resignFirstResponder();
    codeTextField_->resignFirstResponder();
    const std::string typed = mobileTextField_->text();
    if (ns::trimWhitespace(typed).empty()) {
        loginSupport::alert("请输入手机号");
        return;
    }
    if (!qorinUIViewController::mobileJudgeWithString(typed)) {
        loginSupport::alert("您输入的电话格式不正确");
        return;
    }
    loginSupport::trimField(mobileTextField_);
    loginSupport::trimField(codeTextField_);
    send(46, ns::Value::dictionary({{"mobile", mobileTextField_->text()}}));
}

void JourneyReGetPwdViewController::varMobValidCode() {
    loginSupport::trimField(mobileTextField_);
    loginSupport::trimField(codeTextField_);
    send(47,
         ns::Value::dictionary({{"mobile", mobileTextField_->text()}, {"mobileValidateCode", codeTextField_->text()}}));
}

void JourneyReGetPwdViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber != 46 && serviceNumber != 47) return;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message("返回数据异常"));
        return;
    }
    const ns::Value& pdata = r.success();
    const int status = pdata["status"].intValue();
    if (status == 0) {
        loginSupport::alert(pdata["description"].stringValue());
        return;
    }
    if (status != 1) return;
    if (serviceNumber == 46) {
        loginSupport::alert(loginSupport::kCodeSentNotice, std::string("重置密码"));
        countdown_->start(std::string("60秒后重新获取验证码"));
        return;
    }
    auto next = JourneyResetPwdViewController::create();
    next->setPhoneNumber(mobileTextField_->text());
    next->setValidateCode(codeTextField_->text());
    pushScreen(next);
}
