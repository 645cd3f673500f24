/*
 * Lays a half-transparent cover with a spinner over a view and takes it away again. Both show
 * functions build the cover with makeVeil, and both hide functions end in removeVeil; the rest
 * locate it through findTagged. The two kinds use separate tags, so they can be up at the same
 * time. setProgress and setProgressRect have an effect just while a progress veil is present, so
 * showProgressIndicator has to come first.
 */
#include "app/uifoundation/UIView+RequestIndicator.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/ProgressView.h"

namespace request_indicator_detail {

// Inside the view, the view itself not included.
ui::ViewPtr findTagged(ui::View& view, long tag) {
    // viewWithTag also tests the view it is called on, so asking the subviews one by one keeps the
    // view's own tag out. The search goes down the whole tree: a veil inside a nested subview is
    // found as well.
    for (const auto& sub : view.subviews())
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

ui::Color veilColor() {
    const float grey = 0.32156f;
    return ui::Color::colorWithRed(grey, grey, grey, 0.5);
}

ui::LabelPtr textLabel(const std::string& text) {
    auto label = ui::Label::createWithFrame(cg::Rect(0, 0, 320, 21));
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::blackColor());
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

ui::ViewPtr makeVeil(const cg::Rect& frame, long veilTag, long spinnerTag) {
    auto veil = ui::View::createWithFrame(frame);
    veil->setTag(veilTag);
    veil->setBackgroundColor(veilColor());
    auto spinner =
        ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->setTag(spinnerTag);
    // The centre is in the veil's own coordinates, so the frame's origin plays no part. A frame of
    // 200 by 100 puts the spinner at (100, 30).
    spinner->setCenter(cg::Point{frame.size.width / 2, frame.size.height / 2 - 20});
    spinner->startAnimating();
    veil->addSubview(spinner);
    return veil;
}

void removeVeil(ui::View& view, long veilTag, long spinnerTag) {
    auto veil = findTagged(view, veilTag);
    if (!veil) return;
    // The cast gives null when setProgress has already swapped the spinner for a bar, and then
    // there is no animation to stop.
    if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(veil->viewWithTag(spinnerTag)))
        spinner->stopAnimating();
    veil->removeFromSuperview();
}

}  // namespace request_indicator_detail

namespace RequestIndicator {

void showRequestIndicator(ui::View& view, const std::optional<std::string>& text) {
    using namespace request_indicator_detail;
    if (findTagged(view, kRequestVeilTag)) return;
    const cg::Size size = view.bounds().size;
    auto veil = makeVeil(cg::Rect(0, 0, size.width, size.height), kRequestVeilTag, kRequestSpinnerTag);
    if (text) {
        auto label = textLabel(*text);
        // The label starts at the spinner's lower edge, so the spinner must already be in the veil
        // and placed.
        label->setFrame(cg::Rect(0, veil->viewWithTag(kRequestSpinnerTag)->frame().maxY(), 320, 21));
        veil->addSubview(label);
    }
    view.addSubview(veil);
}

void hideRequestIndicator(ui::View& view) {
    request_indicator_detail::removeVeil(view, kRequestVeilTag, kRequestSpinnerTag);
}

void showProgressIndicator(ui::View& view, const std::optional<std::string>& text, const cg::Rect& frame) {
    using namespace request_indicator_detail;
    if (findTagged(view, kProgressVeilTag)) return;
    auto veil = makeVeil(frame, kProgressVeilTag, kProgressSpinnerTag);
    if (text) {
        auto label = textLabel(*text);
        // The tag lets setProgressRect find the label again.
        label->setTag(kProgressLabelTag);
        const cg::Point spinner = veil->viewWithTag(kProgressSpinnerTag)->center();
        label->setCenter(cg::Point{spinner.x, spinner.y + 30});
        veil->addSubview(label);
    }
    view.addSubview(veil);
}

void hideProgressIndicator(ui::View& view) {
    request_indicator_detail::removeVeil(view, kProgressVeilTag, kProgressSpinnerTag);
}

ui::ViewPtr getProgressIndicator(ui::View& view) {
    return request_indicator_detail::findTagged(view, kProgressVeilTag);
}

void setProgress(ui::View& view, float progress) {
    auto veil = getProgressIndicator(view);
    if (!veil) return;
    // From the second call on the bar exists, and just its value changes.
    if (auto bar = std::dynamic_pointer_cast<ui::ProgressView>(veil->viewWithTag(kProgressBarTag))) {
        bar->setProgress(progress);
        return;
    }
    auto bar = ui::ProgressView::createWithProgressViewStyle(ui::ProgressViewStyle::Bar);
    bar->setFrame(cg::Rect(0, 0, 160, 40));
    bar->setProgress(progress);
    bar->setTag(kProgressBarTag);
    auto spinner = veil->viewWithTag(kProgressSpinnerTag);
    const cg::Size size = veil->bounds().size;
    // The bar takes over the spinner's place, so the position has to be read before the spinner is
    // removed. Without a spinner the same point is computed from the veil's size.
    bar->setCenter(spinner ? spinner->center() : cg::Point{size.width / 2, size.height / 2 - 20});
    veil->addSubview(bar);
    if (spinner) spinner->removeFromSuperview();
}

void setProgressRect(ui::View& view, const cg::Rect& rect) {
    auto veil = getProgressIndicator(view);
    if (!veil) return;
    veil->setFrame(rect);
    // Read after setFrame, so the centres follow the new size.
    const cg::Size size = veil->bounds().size;
    const cg::Point content{size.width / 2, size.height / 2 - 20};
    if (auto spinner = veil->viewWithTag(kProgressSpinnerTag)) spinner->setCenter(content);
    if (auto bar = veil->viewWithTag(kProgressBarTag)) bar->setCenter(content);
    // Ten below the middle matches the first layout, where the label sits 30 under a spinner that
    // is 20 above the middle.
    if (auto label = veil->viewWithTag(kProgressLabelTag))
        label->setCenter(cg::Point{size.width / 2, size.height / 2 + 10});
}

}  // namespace RequestIndicator
