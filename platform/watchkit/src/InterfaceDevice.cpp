/*
 * Answers for the watch's size, screen and system version, and keeps pictures by name for the
 * interface objects. imageForName looks in this cache before it tries the app's own pictures, so
 * an entry here hides one of the same name there.
 */
#include "watchkit/InterfaceDevice.h"

#include "ns/Device.h"
#include "ns/Settings.h"
#include "ui/Screen.h"

namespace watchkit {

std::shared_ptr<InterfaceDevice> InterfaceDevice::currentDevice() {
    static auto device = std::make_shared<InterfaceDevice>();
    return device;
}

cg::Size InterfaceDevice::screenSizeFor(int millimetres) {
    return millimetres == 38 ? cg::Size{136, 170} : cg::Size{156, 195};
}

int InterfaceDevice::watchSize() {
    // Any setting other than 38, or none at all, counts as 42, so callers meet just these two
    // sizes.
    return ns::Settings::shared()->integer("watch.size", 42) == 38 ? 38 : 42;
}

cg::Rect InterfaceDevice::screenBounds() const { return ui::Screen::mainScreen()->bounds(); }

std::string InterfaceDevice::systemVersion() const { return ns::Device::current()->systemVersion(); }

bool InterfaceDevice::addCachedImageWithData(const ns::Data& data, const std::string& name) {
    auto image = ui::Image::imageWithData(data, 2);
    // Refused before the map is touched: an earlier picture under that name stays.
    if (!image || name.empty()) return false;
    // The size kept is that of the encoded data, not of the decoded picture; cachedImages reports
    // it.
    cache_[name] = {image, data.size()};
    return true;
}

void InterfaceDevice::removeCachedImageWithName(const std::string& name) { cache_.erase(name); }

void InterfaceDevice::removeAllCachedImages() { cache_.clear(); }

ui::ImagePtr InterfaceDevice::cachedImage(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second.first;
}

std::map<std::string, std::size_t> InterfaceDevice::cachedImages() const {
    std::map<std::string, std::size_t> out;
    for (const auto& [name, entry] : cache_) out[name] = entry.second;
    return out;
}

}  // namespace watchkit
