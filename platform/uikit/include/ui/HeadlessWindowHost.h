#pragma once
// A host without a window (--headless): renders the application's screen
// (the visible windows by level, see Application::screenLayer) with
// ca::Renderer when asked, after the pending layout and drawing, and writes
// it as PNG.

#include <memory>
#include <string>

#include "ca/Renderer.h"
#include "ns/Error.h"
#include "ui/Host.h"
#include "ui/Image.h"

namespace ui {

class HeadlessWindowHost : public Host {
public:
    // At the main screen's scale.
    HeadlessWindowHost();
    explicit HeadlessWindowHost(double scale);
    ~HeadlessWindowHost() override;

    bool start(Application& application, ns::Error* error) override;
    void stop() override {}

    // The screen as it is now, presentation values of running animations included.
    ImagePtr snapshot();
    // The file is replaced atomically.
    bool writePNG(const std::string& path, ns::Error* error = nullptr);

private:
    ca::Renderer& renderer();

    double scale_;
    std::unique_ptr<ca::Renderer> renderer_;
};

}  // namespace ui
