/*
 * Draws the application's screen layer into memory, so the app can run without a window. writePNG
 * encodes what snapshot returns, and snapshot draws through the renderer that renderer() keeps
 * between calls. That renderer is replaced when the main screen's size no longer matches.
 */
#include "ui/HeadlessWindowHost.h"

#include "UpdateCycle.h"
#include "ca/Transaction.h"
#include "ns/FileManager.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace ui {

HeadlessWindowHost::HeadlessWindowHost() : scale_(Screen::mainScreen()->scale()) {}

HeadlessWindowHost::HeadlessWindowHost(double scale) : scale_(scale > 0 ? scale : Screen::mainScreen()->scale()) {}

HeadlessWindowHost::~HeadlessWindowHost() = default;

bool HeadlessWindowHost::start(Application&, ns::Error*) { return true; }

ca::Renderer& HeadlessWindowHost::renderer() {
    const cg::Size size = Screen::mainScreen()->bounds().size;
    if (!renderer_ || !(renderer_->size() == size))
        renderer_ = std::make_unique<ca::Renderer>(size, scale_, Color::blackColor());
    return *renderer_;
}

ImagePtr HeadlessWindowHost::snapshot() {
    auto app = Application::sharedApplication();
    // The update cycle and the transaction flush come before rendering, so that changes still
    // pending reach the layer tree and the picture shows them.
    UpdateCycle::shared().run();
    ca::Transaction::flush();
    auto& r = renderer();
    r.render(*app->screenLayer());
    return r.snapshot();
}

bool HeadlessWindowHost::writePNG(const std::string& path, ns::Error* error) {
    auto data = ImagePNGRepresentation(snapshot(), PNGCompression::Fast);
    if (!data) {
        if (error) *error = ns::Error(ns::kCocoaErrorDomain, 512, "the screen could not be encoded as PNG");
        return false;
    }
    return ns::FileManager::defaultManager()->writeData(*data, path, true, error);
}

}  // namespace ui
