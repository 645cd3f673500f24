/*
 * Renders a layer tree with no window and hands the frame back as an image or a PNG file. Each way
 * out rests on the one before: writePNG takes a snapshot, and a snapshot first renders what has
 * changed. The size and scale come from the caller or from the settings.
 */
#include "ca/HeadlessHost.h"

#include <algorithm>

#include "ca/Transaction.h"
#include "ns/FileManager.h"
#include "ns/Settings.h"

namespace ca {

namespace headless_host_detail {

cg::Size settingsSize() {
    auto s = ns::Settings::shared();
    const double w = s->real("screen.width", 320), h = s->real("screen.height", 568);
    // Zero, negative or NaN falls back for that side alone: -5 by 700 gives 320 by 700.
    return {w > 0 ? w : 320, h > 0 ? h : 568};
}

double settingsScale() {
    const double scale = ns::Settings::shared()->real("screen.scale", 2);
    return scale > 0 ? scale : 2;
}

}  // namespace headless_host_detail

HeadlessHost::HeadlessHost()
    : HeadlessHost(headless_host_detail::settingsSize(), headless_host_detail::settingsScale()) {}

HeadlessHost::HeadlessHost(cg::Size size, double scale)
    : renderer_(size, scale, ui::Color::blackColor()), root_(Layer::create()) {
    root_->setBounds(cg::Rect(0, 0, size.width, size.height));
    root_->setPosition({size.width / 2, size.height / 2});
}

bool HeadlessHost::renderIfNeeded() {
    // Flushing comes first, so needsRender judges the tree with pending changes applied.
    Transaction::flush();
    if (!renderer_.needsRender(*root_)) return false;
    return renderer_.render(*root_);
}

ui::ImagePtr HeadlessHost::snapshot() {
    renderIfNeeded();
    return renderer_.snapshot();
}

bool HeadlessHost::writePNG(const std::string& path, ns::Error* error) {
    auto image = snapshot();
    auto png = image ? ui::ImagePNGRepresentation(*image, ui::PNGCompression::Fast) : std::nullopt;
    if (!png) {
        if (error) *error = ns::Error(ns::kCocoaErrorDomain, 512, "The frame could not be encoded as PNG.");
        return false;
    }
    return ns::FileManager::defaultManager()->writeData(*png, path, true, error);
}

}  // namespace ca
