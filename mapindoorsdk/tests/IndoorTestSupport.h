#pragma once
// What the engine's tests share: the generated map data, a map view in a
// window with a loaded terminal, frames on the virtual clock, pixel probes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ca/DisplayLink.h"
#include "cg/Image.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "mapindoorsdk/engine/Commands.h"
#include "ui/Image.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace indoor_test {

// The generated data root (the tree the archive is made from).
inline std::string dataRoot() { return ZEL_MAPDATA_ROOT; }
inline std::string terminalFolder(const std::string& name) { return dataRoot() + "/bj/indoor/" + name; }

struct Rgba {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Delegate : public SWMapViewDelegate {
public:
    int initDidFinish = 0;
    std::vector<std::string> events;
    void SWMapViewInitDidFinish(SWMapView&) override { ++initDidFinish; }
    void SWMapViewDidClickAtPoint(SWMapView&, cg::Point p, const std::shared_ptr<ns::Object>&,
                                  const std::shared_ptr<SWGeometry>&) override {
        events.push_back("click " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void SWMapViewDidDoubleClickAtPoint(SWMapView&, cg::Point p, const std::shared_ptr<ns::Object>&,
                                        const std::shared_ptr<SWGeometry>&) override {
        events.push_back("double " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

// A 320 x 504 pt map view (the screen below the bars) in a key window.
class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        mapIndoorRegisterClasses();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        view = SWMapView::createWithFrame({0, 0, 320, 504});
        window->addSubview(view);
        delegate = std::make_shared<Delegate>();
        view->setMapDelegate(delegate);
    }
    void TearDown() override {
        view->removeFromSuperview();
        view.reset();
        window.reset();
    }

    // Loads a terminal folder and starts the engine; one frame drawn.
    bool open(const std::string& folder) {
        view->sMapSetDataFullPath(folder);
        if (!view->InitMapEngine()) return false;
        frame();
        return true;
    }
    // One display refresh on the virtual clock.
    void frame() { ui::testing::advance(ca::DisplayLink::kRefreshPeriod); }

    cg::ImageRef pixels() const { return view->layer()->contents(); }
    // With ZEL_INDOORMAP_SHOTS set, the last frame as a PNG there, for a person to look at.
    void shot(const std::string& name) const {
        const char* dir = std::getenv("ZEL_INDOORMAP_SHOTS");
        auto image = pixels();
        if (!dir || !*dir || !image) return;
        auto png = ui::ImagePNGRepresentation(ui::Image::imageWithCGImage(image, 2));
        if (!png) return;
        std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".png").c_str(), "wb");
        if (!f) return;
        std::fwrite(png->data(), 1, png->size(), f);
        std::fclose(f);
    }
    Rgba at(int x, int y) const {
        auto image = pixels();
        if (!image || x < 0 || y < 0 || std::size_t(x) >= image->width() || std::size_t(y) >= image->height())
            return {-1, -1, -1};
        const auto p = image->pixelAt(std::size_t(x), std::size_t(y));
        return {p.r, p.g, p.b};
    }
    // The pixel of a point in the map's local metres.
    cg::Point pixelOf(double x, double y) const {
        int px = 0, py = 0;
        indoor::appLocalToScreen(x, y, &px, &py);
        return {double(px), double(py)};
    }
    Rgba atLocal(double x, double y) const {
        const cg::Point p = pixelOf(x, y);
        return at(int(p.x), int(p.y));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SWMapView> view;
    std::shared_ptr<Delegate> delegate;
};

}  // namespace indoor_test
