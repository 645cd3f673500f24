#pragma once
// The interface objects of a watch screen (WKInterfaceLabel, WKInterfaceImage,
// WKInterfaceButton, WKInterfaceGroup, WKInterfaceTable, WKInterfaceTimer):
// what a controller sets, laid out by the watch's flow layout and drawn by
// our UI layer. A group lays its shown children out one after another,
// across or down; each object takes a width and a height that fit its
// content, a share of its group's, or a fixed number of points, and sits at
// its alignment. Hidden objects take no room.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Data.h"
#include "ns/Date.h"
#include "ns/Object.h"
#include "ns/Timer.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace watchkit {

class InterfaceGroup;

enum class Alignment { Leading, Center, Trailing };

struct Dimension {
    enum class Kind { Fit, Relative, Fixed };
    Kind kind = Kind::Fit;
    double value = 0;
    static Dimension fit() { return {}; }
    static Dimension relative(double share) { return {Kind::Relative, share}; }
    static Dimension fixed(double points) { return {Kind::Fixed, points}; }
};

// The pictures of a watch interface: the watch's own cache first (images
// added through InterfaceDevice), then the app's resources.
ui::ImagePtr imageForName(const std::string& name);

class InterfaceObject : public ns::Object {
    ZEL_OBJECT(InterfaceObject, ns::Object)
public:
    void init() override;

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    void setAlpha(double alpha);
    const Dimension& width() const { return width_; }
    const Dimension& height() const { return height_; }
    void setWidth(Dimension width);
    void setHeight(Dimension height);
    // setWidth: / setHeight: of WatchKit: fixed points.
    void setWidth(double points) { setWidth(Dimension::fixed(points)); }
    void setHeight(double points) { setHeight(Dimension::fixed(points)); }
    Alignment horizontalAlignment() const { return hAlign_; }
    Alignment verticalAlignment() const { return vAlign_; }
    void setHorizontalAlignment(Alignment a);
    void setVerticalAlignment(Alignment a);

    // The view that draws the object.
    const ui::ViewPtr& view() const { return view_; }
    // The size its content wants at most that width.
    virtual cg::Size fittingSize(double maxWidth) const;
    // Placed at frame (in its group's view).
    virtual void layoutInFrame(const cg::Rect& frame);

    InterfaceGroup* group() const { return group_; }

protected:
    virtual ui::ViewPtr makeView();
    // Something that changes its size happened: its screen lays out again.
    void setNeedsLayout();

private:
    friend class InterfaceGroup;
    ui::ViewPtr view_;
    InterfaceGroup* group_ = nullptr;
    bool hidden_ = false;
    Dimension width_;
    Dimension height_;
    Alignment hAlign_ = Alignment::Leading;
    Alignment vAlign_ = Alignment::Leading;
};

using InterfaceObjectPtr = std::shared_ptr<InterfaceObject>;

class InterfaceLabel : public InterfaceObject {
    ZEL_OBJECT(InterfaceLabel, InterfaceObject)
public:
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setTextColor(const ui::Color& color);
    ui::Color textColor() const;
    void setFontSize(double size, bool bold = false);
    // 0: as many as it takes.
    void setNumberOfLines(long lines);
    void setTextAlignment(ui::TextAlignment alignment);

    cg::Size fittingSize(double maxWidth) const override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }

protected:
    ui::ViewPtr makeView() override;

private:
    std::shared_ptr<ui::Label> label_;
    std::string text_;
};

class InterfaceImage : public InterfaceObject {
    ZEL_OBJECT(InterfaceImage, InterfaceObject)
public:
    void setImageNamed(const std::string& name);
    void setImageData(const ns::Data& data);
    void setImage(const ui::ImagePtr& image);
    // The name last set (empty after data or a picture).
    const std::string& imageName() const { return name_; }
    const ui::ImagePtr& image() const { return image_; }
    void setTintColor(std::optional<ui::Color> color);

    cg::Size fittingSize(double maxWidth) const override;

protected:
    ui::ViewPtr makeView() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    ui::ImagePtr image_;
    std::string name_;
};

class InterfaceButton : public InterfaceObject {
    ZEL_OBJECT(InterfaceButton, InterfaceObject)
public:
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void setTitleColor(const ui::Color& color);
    void setBackgroundColor(const ui::Color& color);
    void setBackgroundImageNamed(const std::string& name);
    void setBackgroundImageData(const ns::Data& data);
    void setBackgroundImage(const ui::ImagePtr& image);
    const std::string& backgroundImageName() const { return backgroundName_; }
    ui::ImagePtr backgroundImage() const;
    void setEnabled(bool enabled);
    // The connected action (a controller's operation).
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // As a tap does.
    void press();
    // A button whose face is a group of objects (instead of a title).
    void setContentGroup(const std::shared_ptr<InterfaceGroup>& group);
    const std::shared_ptr<InterfaceGroup>& contentGroup() const { return content_; }

    // A title's height; a picture's size without one; nothing without either.
    cg::Size fittingSize(double maxWidth) const override;
    void layoutInFrame(const cg::Rect& frame) override;
    const std::shared_ptr<ui::Button>& button() const { return button_; }

protected:
    ui::ViewPtr makeView() override;

private:
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<InterfaceGroup> content_;
    std::string title_;
    std::string backgroundName_;
    std::function<void()> action_;
};

class InterfaceGroup : public InterfaceObject {
    ZEL_OBJECT(InterfaceGroup, InterfaceObject)
public:
    enum class Layout { Horizontal, Vertical };

    void addChild(const InterfaceObjectPtr& object);
    const std::vector<InterfaceObjectPtr>& children() const { return children_; }
    void removeAllChildren();
    Layout layout() const { return layout_; }
    void setLayout(Layout layout);
    void setSpacing(double spacing);
    void setInsets(const ui::EdgeInsets& insets);
    void setBackgroundColor(const ui::Color& color);
    void setCornerRadius(double radius);
    void setBackgroundImageNamed(const std::string& name);
    void setBackgroundImageData(const ns::Data& data);
    void setBackgroundImage(const ui::ImagePtr& image);
    const std::string& backgroundImageName() const { return backgroundName_; }
    const ui::ImagePtr& backgroundImage() const { return background_; }

    cg::Size fittingSize(double maxWidth) const override;
    void layoutInFrame(const cg::Rect& frame) override;

    // The screen's own group: asked to lay out again when its objects change.
    void setLayoutRequest(std::function<void()> request) { layoutRequest_ = std::move(request); }
    void requestLayout();
    // The screen's own group, as on the watch: its children's relative
    // heights are shares of the visible page, and what follows them
    // scrolls. Unset (0), they share the group's own height.
    void setPageHeight(double height) { pageHeight_ = height; }

protected:
    ui::ViewPtr makeView() override;

private:
    cg::Size childSize(const InterfaceObject& child, const cg::Size& inner, bool forFit) const;

    std::vector<InterfaceObjectPtr> children_;
    Layout layout_ = Layout::Vertical;
    double spacing_ = 2;
    ui::EdgeInsets insets_;
    double pageHeight_ = 0;
    std::shared_ptr<ui::ImageView> backgroundView_;
    ui::ImagePtr background_;
    std::string backgroundName_;
    std::function<void()> layoutRequest_;
};

using InterfaceGroupPtr = std::shared_ptr<InterfaceGroup>;

// A table of rows, each of a row type of the interface description: the row
// controller (an object of the row type's class) with its objects connected.
class InterfaceTable : public InterfaceGroup {
    ZEL_OBJECT(InterfaceTable, InterfaceGroup)
public:
    void setNumberOfRows(long count, const std::string& rowType);
    void setRowTypes(const std::vector<std::string>& rowTypes);
    long numberOfRows() const { return static_cast<long>(rows_.size()); }
    std::shared_ptr<ns::Object> rowControllerAtIndex(long index) const;
    // The row's group (its view takes the taps).
    InterfaceGroupPtr rowGroupAtIndex(long index) const;
    // A tap on a row: to the handler (the controller's table:didSelectRowAtIndex:).
    void setSelectionHandler(std::function<void(InterfaceTable&, long)> handler) { selection_ = std::move(handler); }
    void selectRow(long index);

private:
    struct Row {
        std::shared_ptr<ns::Object> controller;
        InterfaceGroupPtr group;
    };
    std::vector<Row> rows_;
    std::function<void(InterfaceTable&, long)> selection_;
};

// A label counting to or from a date, once a second while started.
class InterfaceTimer : public InterfaceLabel {
    ZEL_OBJECT(InterfaceTimer, InterfaceLabel)
public:
    void setDate(ns::Date date);
    void start();
    void stop();
    bool isRunning() const { return static_cast<bool>(timer_); }
    // "H:MM:SS" or "M:SS" of the time between now and the date.
    static std::string textFor(double seconds);
    void refresh();

private:
    ns::Date date_;
    std::shared_ptr<ns::Timer> timer_;
};

}  // namespace watchkit
