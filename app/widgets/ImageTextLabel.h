#pragma once
// A picture with a small white caption over it (a badge of the ticket list).

#include <memory>
#include <optional>
#include <string>

#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"

class ImageTextLabel : public ui::View {
    ZEL_OBJECT(ImageTextLabel, ui::View)
public:
    static std::shared_ptr<ImageTextLabel> createWithFrame(const cg::Rect& frame, const ui::ImagePtr& image);
    using ui::View::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const ui::ImagePtr& image);

    // nullopt clears the caption.
    void updateTextLabel(const std::optional<std::string>& text);
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    void setTextLabel(std::shared_ptr<ui::Label> l) { textLabel_ = std::move(l); }

private:
    std::shared_ptr<ui::Label> textLabel_;
};
