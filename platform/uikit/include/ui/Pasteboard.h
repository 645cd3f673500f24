#pragma once
// UIPasteboard: the general pasteboard. Its text is kept in memory and, while
// the program shows a desktop window (the SDL host), is the desktop's
// clipboard, so that what the program copies can be pasted elsewhere.
// Posts kPasteboardChangedNotification when its contents change. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ui/Image.h"

namespace ui {

inline constexpr const char* kPasteboardChangedNotification = "UIPasteboardChangedNotification";

class Pasteboard : public ns::Object {
    ZEL_OBJECT(Pasteboard, ns::Object)
public:
    static std::shared_ptr<Pasteboard> generalPasteboard();

    // The first text ("" when none).
    std::string string() const;
    void setString(const std::string& text);
    std::vector<std::string> strings() const;
    void setStrings(std::vector<std::string> texts);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    bool hasStrings() const { return !strings().empty(); }
    // Counts every change (changeCount).
    long changeCount() const { return changeCount_; }

    // The desktop's clipboard, set by the window host while it runs (empty
    // functions: none).
    struct DesktopClipboard {
        std::function<std::optional<std::string>()> read;
        std::function<void(const std::string&)> write;
    };
    static void setDesktopClipboard(DesktopClipboard clipboard);

private:
    void changed();

    std::vector<std::string> strings_;
    ImagePtr image_;
    long changeCount_ = 0;
};

}  // namespace ui
