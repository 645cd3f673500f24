/*
 * Builds a panel from a 20-point caption strip, a close button and, once setImage is called, the
 * picture below the caption.
 */
#include "app/sharing/MultiPeerImageView.h"

#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/StringFormat.h"
#include "ui/Color.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(MultiPeerImageView)

std::shared_ptr<MultiPeerImageView> MultiPeerImageView::createWithFrame(const cg::Rect& frame,
                                                                        const std::string& peerID) {
    auto panel = ui::View::createWithFrame<MultiPeerImageView>(frame);
    const double w = frame.size.width;
    panel->caption_ = qorinLabel::labelWithRect({0, 0, w, 20}, 10, ui::Color::colorWithRed(100 / 255.0, 1, 100 / 255.0));
    panel->caption_->setBackgroundColor(ui::Color::blackColor());
    panel->caption_->setText("来自于" + peerID + "分享的图片");
    panel->addSubview(panel->caption_);
    // The button overhangs the corner: in a panel 200 wide it spans x 180 to 209 and y -15 to 15,
    // so the panel must not clip its subviews.
    auto close = qorinButton::imageButtonWithTitle(std::nullopt, "loading_delete_icon.png", "loading_delete_icon_down.png",
                                                   zelAction(panel, &MultiPeerImageView::close),
                                                   ui::ControlEventTouchUpInside, {w - 20, -15, 29, 30});
    panel->addSubview(close);
    return panel;
}

// The picture starts at y = 20, below the button's lower edge at 15, so adding it later does not
// cover the button. Each call adds another view on top of the earlier ones.
void MultiPeerImageView::setImage(const ui::ImagePtr& image) {
    auto v = ui::ImageView::createWithImage(image);
    v->setFrame({0, 20, bounds().size.width, bounds().size.height - 20});
    v->setContentMode(ui::ViewContentMode::ScaleToFill);
    addSubview(v);
}

void MultiPeerImageView::close() { removeFromSuperview(); }
