#pragma once
// Small label pieces: ZelLabel's factories of plain labels, TouchLabel (a
// label that tells its delegate when touched) and AnimationLabel (a label
// that slides in from the right). Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/Color.h"
#include "ui/Label.h"

class ZelLabel : public ui::Label {
    ZEL_VIEW(ZelLabel, ui::Label)
public:
    // Clear background and the system font of the size.
    static ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize);
    // As the qorinLabel factories.
    static ui::LabelPtr labelWithRect(const cg::Rect& rect, unsigned long tag, double fontSize);
    static ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor);
    static ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor,
                                      unsigned long tag);
};

class TouchProtocol {
public:
    virtual ~TouchProtocol() = default;
    virtual void beTouched(std::int64_t type) = 0;
};

class TouchLabel : public ui::Label {
    ZEL_VIEW(TouchLabel, ui::Label)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    // Held weakly.
    std::shared_ptr<TouchProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TouchProtocol> d) { delegate_ = std::move(d); }

private:
    std::int64_t type_ = 0;
    std::weak_ptr<TouchProtocol> delegate_;
};

class AnimationLabel : public ui::View {
    ZEL_VIEW(AnimationLabel, ui::View)
public:
    // The inner label waits just outside the right edge.
    void initWithFrame(const cg::Rect& frame) override;

    void setFont(ui::FontPtr font) { textLabel_->setFont(std::move(font)); }
    void setText(std::string text) { textLabel_->setText(std::move(text)); }
    void setTextColor(const ui::Color& color) { textLabel_->setTextColor(color); }
    void setTextAlignment(ui::TextAlignment a) { textLabel_->setTextAlignment(a); }

    // Slides the inner label in over 0.75 s and holds it at x 0.
    void showAnimation();
    void stopAnimation();
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }

private:
    std::shared_ptr<ui::Label> textLabel_;
};
