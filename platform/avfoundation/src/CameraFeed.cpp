#include "av/CameraFeed.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "ns/Bundle.h"
#include "ns/Log.h"
#include "ns/SharedLibrary.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ui/Image.h"

namespace av {

namespace feed_detail {

constexpr std::size_t kDarkWidth = 640, kDarkHeight = 480;
constexpr std::size_t kMaxFileBytes = 32u << 20;

cg::ImageRef darkFrame() {
    static const cg::ImageRef frame = [] {
        std::vector<std::uint8_t> rgba(kDarkWidth * kDarkHeight * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 18;
            rgba[i + 3] = 255;
        }
        return cg::Image::createWithRGBA(kDarkWidth, kDarkHeight, rgba.data(), kDarkWidth * 4);
    }();
    return frame;
}

std::optional<cg::ImageRef> decodeFile(const std::string& path, ns::Error* error) {
    auto fail = [&](const std::string& why) -> std::optional<cg::ImageRef> {
        if (error) *error = ns::Error("AVFoundationErrorDomain", -11800, why + ": " + path);
        return std::nullopt;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fail("no such picture");
    if (std::size_t(st.st_size) > kMaxFileBytes) return fail("picture too large");
    auto bytes = ns::FileManager::defaultManager()->readData(path);
    auto image = bytes ? ui::Image::imageWithData(*bytes) : nullptr;
    if (!image) return fail("not a picture");
    auto upright = image->imageWithUpOrientation();
    if (!upright || !upright->CGImage()) return fail("not a picture");
    return upright->CGImage();
}

// libv4l2 comes with the first V4L2 camera: a program without one never loads it.
struct V4L2 {
    decltype(&::v4l2_open) open = nullptr;
    decltype(&::v4l2_close) close = nullptr;
    decltype(&::v4l2_ioctl) ioctl = nullptr;
    decltype(&::v4l2_read) read = nullptr;
};

const V4L2* v4l2Library() {
    static const V4L2* loaded = []() -> const V4L2* {
        auto* v = new V4L2;  // for the process
        std::string why;
        if (ns::openLibrary("libv4l2.so.0",
                            {{"v4l2_open", reinterpret_cast<void**>(&v->open)},
                             {"v4l2_close", reinterpret_cast<void**>(&v->close)},
                             {"v4l2_ioctl", reinterpret_cast<void**>(&v->ioctl)},
                             {"v4l2_read", reinterpret_cast<void**>(&v->read)}},
                            &why))
            return v;
        ns::logWarning("camera: %s\n", why.c_str());
        delete v;
        return nullptr;
    }();
    return loaded;
}

// A V4L2 camera through libv4l2, which converts whatever the device gives
// into RGB24; read without blocking, so a frame not ready yet leaves the
// last one on screen.
class V4L2Camera {
public:
    explicit V4L2Camera(const std::string& device) {
        v4l2_ = v4l2Library();
        if (!v4l2_) return;
        fd_ = v4l2_->open(device.c_str(), O_RDWR | O_NONBLOCK);
        if (fd_ < 0) {
            ns::logWarning("camera: cannot open %s: %s\n", device.c_str(), std::strerror(errno));
            return;
        }
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = 640;
        fmt.fmt.pix.height = 480;
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        if (v4l2_->ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
            ns::logWarning("camera: %s gives no RGB frames\n", device.c_str());
            v4l2_->close(fd_);
            fd_ = -1;
            return;
        }
        width_ = fmt.fmt.pix.width;
        height_ = fmt.fmt.pix.height;
        stride_ = fmt.fmt.pix.bytesperline ? fmt.fmt.pix.bytesperline : width_ * 3;
    }
    ~V4L2Camera() {
        if (fd_ >= 0) v4l2_->close(fd_);
    }
    V4L2Camera(const V4L2Camera&) = delete;
    V4L2Camera& operator=(const V4L2Camera&) = delete;

    cg::ImageRef frame() {
        if (fd_ < 0) return nullptr;
        std::vector<std::uint8_t> raw(std::size_t(stride_) * height_);
        const ssize_t n = v4l2_->read(fd_, raw.data(), raw.size());
        if (n < ssize_t(raw.size())) return last_;
        std::vector<std::uint8_t> rgba(std::size_t(width_) * height_ * 4);
        for (unsigned y = 0; y < height_; ++y)
            for (unsigned x = 0; x < width_; ++x) {
                const std::uint8_t* p = raw.data() + std::size_t(y) * stride_ + x * 3;
                std::uint8_t* q = rgba.data() + (std::size_t(y) * width_ + x) * 4;
                q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
            }
        last_ = cg::Image::createWithRGBA(width_, height_, rgba.data(), std::size_t(width_) * 4);
        return last_;
    }

private:
    const V4L2* v4l2_ = nullptr;
    int fd_ = -1;
    unsigned width_ = 0, height_ = 0, stride_ = 0;
    cg::ImageRef last_;
};

struct FeedState {
    bool overridden = false;
    cg::ImageRef shown;  // the picture put before the camera (null: dark)
    std::map<std::string, cg::ImageRef> decoded;
    std::size_t next = 0;
    std::unique_ptr<V4L2Camera> v4l2;
    bool warned = false;

    static std::shared_ptr<FeedState> shared() {
        return ns::sharedInstance<FeedState>([] { return std::make_shared<FeedState>(); });
    }

    cg::ImageRef fileFrame() {
        const ns::Value frames = ns::Settings::shared()->value("camera.frames");
        const auto& list = frames.asArray();
        if (list.empty()) return nullptr;
        const std::string name = list[next++ % list.size()].stringValue();
        auto it = decoded.find(name);
        if (it == decoded.end()) {
            ns::Error error;
            auto image = decodeFile(CameraFeed::resolvePath(name), &error);
            if (!image && !warned) {
                ns::logWarning("camera: %s\n", error.localizedDescription().c_str());
                warned = true;
            }
            it = decoded.emplace(name, image.value_or(nullptr)).first;
        }
        return it->second;
    }
};

}  // namespace feed_detail

bool CameraFeed::hasCamera() { return ns::Settings::shared()->string("camera.source", "files") != "none"; }

double CameraFeed::framesPerSecond() {
    const double fps = ns::Settings::shared()->real("camera.fps", 10);
    return fps >= 0.5 && fps <= 60 ? fps : 10;
}

std::string CameraFeed::resolvePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    if (::access(path.c_str(), F_OK) == 0) return path;
    return ns::pathByAppending(ns::Bundle::mainBundle()->resourcePath(), path);
}

bool CameraFeed::showImageFile(const std::string& path, ns::Error* error) {
    auto image = feed_detail::decodeFile(resolvePath(path), error);
    if (!image) return false;
    showImage(*image);
    return true;
}

void CameraFeed::showImage(cg::ImageRef image) {
    auto state = feed_detail::FeedState::shared();
    state->overridden = true;
    state->shown = std::move(image);
}

void CameraFeed::showNothing() { showImage(nullptr); }

void CameraFeed::useSource() {
    auto state = feed_detail::FeedState::shared();
    state->overridden = false;
    state->shown = nullptr;
}

cg::ImageRef CameraFeed::nextFrame() {
    if (!hasCamera()) return nullptr;
    auto state = feed_detail::FeedState::shared();
    cg::ImageRef frame;
    if (state->overridden) {
        frame = state->shown;
    } else if (ns::Settings::shared()->string("camera.source", "files") == "v4l2") {
        if (!state->v4l2)
            state->v4l2 = std::make_unique<feed_detail::V4L2Camera>(
                ns::Settings::shared()->string("camera.device", "/dev/video0"));
        frame = state->v4l2->frame();
    } else {
        frame = state->fileFrame();
    }
    return frame ? frame : feed_detail::darkFrame();
}

}  // namespace av
