#pragma once
// WKInterfaceDevice: the watch's screen (38 mm: 136 x 170 points, 42 mm:
// 156 x 195, both at scale 2; the setting "watch.size"), the system version
// and the watch's own picture cache, which the interface objects look in
// before the app's resources.

#include <map>
#include <memory>
#include <string>

#include "cg/Geometry.h"
#include "ns/Data.h"
#include "ui/Image.h"

namespace watchkit {

class InterfaceDevice {
public:
    static std::shared_ptr<InterfaceDevice> currentDevice();
    // The screen of a watch of that size (mm); 38 or 42, other sizes give 42.
    static cg::Size screenSizeFor(int millimetres);
    // The setting "watch.size" as 38 or 42.
    static int watchSize();

    cg::Rect screenBounds() const;
    double screenScale() const { return 2; }
    std::string systemVersion() const;

    // addCachedImageWithData:name: (false when the bytes are no picture).
    bool addCachedImageWithData(const ns::Data& data, const std::string& name);
    void removeCachedImageWithName(const std::string& name);
    void removeAllCachedImages();
    ui::ImagePtr cachedImage(const std::string& name) const;
    std::map<std::string, std::size_t> cachedImages() const;

private:
    std::map<std::string, std::pair<ui::ImagePtr, std::size_t>> cache_;
};

}  // namespace watchkit
