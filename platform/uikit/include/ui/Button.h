#pragma once
// UIButton: a control with a title, an image and a background image for each
// state. A state without its own value shows the normal state's.
//
// Look: a custom button shows exactly what it is given (white titles by
// default; while highlighted the image darkens, while disabled it fades,
// unless adjustsImageWhenHighlighted/Disabled are off). A system button
// draws its title in the tint colour, dims while highlighted and greys its
// title while disabled.
//
// Layout: the background image fills backgroundRectForBounds; within
// contentRectForBounds (the bounds less contentEdgeInsets) the image sits
// left of the title and the two are placed as one group by the content
// alignment, each then moved by its own edge insets.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/EdgeInsets.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

// UIButtonType, UIKit's values.
enum class ButtonType : std::uint8_t {
    Custom = 0,
    System = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5,
    RoundedRect = System,
};

class Button;
using ButtonPtr = std::shared_ptr<Button>;

class Button : public Control {
    ZEL_VIEW(Button, Control)
public:
    // buttonWithType: a button of the type with the zero frame.
    template <class Self_ = Button>
    static std::shared_ptr<Self_> buttonWithType(ButtonType type) {
        auto b = std::make_shared<Self_>();
        b->type_ = type;
        b->initWithFrame(cg::RectZero);
        return b;
    }

    // A custom button.
    void initWithFrame(const cg::Rect& frame) override;

    ButtonType buttonType() const { return type_; }

    // Per-state values (setTitle:forState: and the rest). nullopt / nullptr
    // removes the state's own value.
    void setTitle(std::optional<std::string> title, ControlState state);
    void setAttributedTitle(std::optional<AttributedString> title, ControlState state);
    void setTitleColor(std::optional<Color> color, ControlState state);
    void setTitleShadowColor(std::optional<Color> color, ControlState state);
    void setImage(ImagePtr image, ControlState state);
    void setBackgroundImage(ImagePtr image, ControlState state);
    // The value for the state, or the normal state's when it has none.
    std::optional<std::string> titleForState(ControlState state) const;
    std::optional<AttributedString> attributedTitleForState(ControlState state) const;
    std::optional<Color> titleColorForState(ControlState state) const;
    std::optional<Color> titleShadowColorForState(ControlState state) const;
    ImagePtr imageForState(ControlState state) const;
    ImagePtr backgroundImageForState(ControlState state) const;

    // For the current state.
    std::optional<std::string> currentTitle() const;
    std::optional<AttributedString> currentAttributedTitle() const;
    // What the title is drawn in now (the type's defaults included).
    Color currentTitleColor() const;
    std::optional<Color> currentTitleShadowColor() const;
    ImagePtr currentImage() const;
    ImagePtr currentBackgroundImage() const;

    // Made on first use; its font (system 15) and line-break mode are the
    // caller's to change, its text and colour follow the state.
    const LabelPtr& titleLabel();
    // Made on first use; shows currentImage.
    const ImageViewPtr& imageView();

    const EdgeInsets& contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // A soft white glow at the centre while highlighted.
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool on);
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool on);
    bool reversesTitleShadowWhenHighlighted() const { return reversesShadow_; }
    void setReversesTitleShadowWhenHighlighted(bool on);

    // Overridable geometry, in the button's coordinates.
    virtual cg::Rect backgroundRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect contentRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect titleRectForContentRect(const cg::Rect& contentRect) const;
    virtual cg::Rect imageRectForContentRect(const cg::Rect& contentRect) const;

    // The image and title side by side plus contentEdgeInsets, at least the
    // background image's size.
    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;

    void tintColorDidChange() override;

    std::string visibleText() const override;

protected:
    void controlStateDidChange() override;

private:
    template <class V>
    using PerState = std::map<ControlState, V>;
    template <class V>
    static const V* lookup(const PerState<V>& values, ControlState state);

    // Puts the current state's values into the subviews and lays out again.
    void updateForState();
    // The title's size when laid out alone in width w (0: no limit).
    cg::Size titleSize(double width) const;
    cg::Size imageSize() const;
    // Darkened or faded copies for the highlighted and disabled looks;
    // ownState: the state has a picture of its own (which is shown as it is).
    ImagePtr adjustedImage(const ImagePtr& image, bool ownState) const;
    void updateGlow();
    void ensureTitleLabel();
    void ensureImageView();

    ButtonType type_ = ButtonType::Custom;
    PerState<std::string> titles_;
    PerState<AttributedString> attributedTitles_;
    PerState<Color> titleColors_;
    PerState<Color> shadowColors_;
    PerState<ImagePtr> images_;
    PerState<ImagePtr> backgroundImages_;
    LabelPtr titleLabel_;
    ImageViewPtr imageView_;
    ImageViewPtr backgroundView_;
    ca::LayerPtr glow_;
    EdgeInsets contentEdgeInsets_{}, titleEdgeInsets_{}, imageEdgeInsets_{};
    bool showsTouch_ = false;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
    bool reversesShadow_ = false;
    // Adjusted copies made so far (few: a button has two pictures), so a
    // state change does not draw a new one each time.
    struct Adjusted {
        std::weak_ptr<Image> source;
        bool highlighted = false;
        ImagePtr copy;
    };
    mutable std::vector<Adjusted> adjusted_;
};

}  // namespace ui
