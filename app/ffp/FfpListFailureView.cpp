/*
 * Builds a panel with a two-line reason and a retry button that stands in for a card list that
 * failed to load. createWithFrame makes the panel, still hidden, and hooks the caller's action to
 * the button; listFailed then decides whether to show it. Nothing in the class hides the panel
 * again, so that is left to its owner.
 */
#include "app/ffp/FfpListFailureView.h"

#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(FfpListFailureView)

std::shared_ptr<FfpListFailureView> FfpListFailureView::createWithFrame(const cg::Rect& frame, ZelAction retry) {
    auto view = ui::View::createWithFrame<FfpListFailureView>(frame);
    // The action is attached here because initWithFrame takes only the frame and must have made
    // the button first.
    zelAddAction(*view->retryButton_, std::move(retry), ui::ControlEventTouchUpInside);
    return view;
}

void FfpListFailureView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    setHidden(true);
    const double W = frame.size.width, sy = ZelScreenMetrics::scaleY();
    reasonLabel_ = ui::Label::createWithFrame({20, 140 * sy, W - 40, 44 * sy});
    reasonLabel_->setTextAlignment(ui::TextAlignment::Center);
    reasonLabel_->setNumberOfLines(2);
    reasonLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(16)));
    reasonLabel_->setTextColor(qorinColor::hexColor("#484848"));
    reasonLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(reasonLabel_);
    retryButton_ = qorinButton::buttonWithTitle(kRetryTitle, qorinColor::hexColor("#53ab3a"), nullptr,
                                                ui::ControlEventTouchUpInside);
    retryButton_->setFrame({(W - 120) / 2, 200 * sy, 120, 36});
    retryButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    retryButton_->layer()->setCornerRadius(4);
    addSubview(retryButton_);
}

void FfpListFailureView::listFailed(const std::string& reason, bool cardsOnShow, ui::View& emptyView) {
    // The empty-list view goes even when cards stay, since a failure does not prove that there are
    // none.
    emptyView.setHidden(true);
    if (cardsOnShow) return;
    reasonLabel_->setText(reason);
    setHidden(false);
}
