#pragma once
// UITableViewCell: one row of a table view. Its content view holds what the
// row shows (the style's labels and image view, made on first use, and
// whatever a subclass adds); around it sit the background views, the
// accessory on the right, the editing control on the left while editing,
// the delete button a swipe reveals, and the separator line at the bottom.
//
// Layout (layoutSubviews, overridable; call the base first): the content
// view spans the cell less the accessory's room, the editing indent and a
// section index; within it, 15 points from the edges:
//   default   image, then the text label filling the rest
//   subtitle  the text label above the detail label (system 12), as a pair centred
//   value1    the text label left, the detail label right-aligned in grey
//   value2    a right-aligned tinted text label (system 15) in a 67-point
//             column, the detail label after it
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/EdgeInsets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace ns {
class Class;
}

namespace ui {

class TableView;

// UIKit's values.
enum class TableViewCellStyle : std::uint8_t { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle : std::uint8_t { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellAccessoryType : std::uint8_t {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
    DetailButton = 4,
};
// MultipleSelection is Delete | Insert: a selection mark instead of a button.
enum class TableViewCellEditingStyle : std::uint8_t { None = 0, Delete = 1, Insert = 2, MultipleSelection = 3 };
enum class TableViewCellSeparatorStyle : std::uint8_t { None = 0, SingleLine = 1, SingleLineEtched = 2 };

// The cell's content view, a class of its own ("UITableViewCellContentView")
// so that code can tell a touch in a cell's content from one elsewhere.
class TableViewCellContentView : public View {
    ZEL_VIEW(TableViewCellContentView, View)
};

class TableViewCell : public View {
    ZEL_VIEW(TableViewCell, View)
public:
    // Width and height of a new cell; the table gives it its row's frame.
    static constexpr double kDefaultWidth = 320;
    static constexpr double kDefaultHeight = 44;

    // initWithStyle:reuseIdentifier:.
    template <class Self_ = TableViewCell>
    static std::shared_ptr<Self_> createWithStyle(TableViewCellStyle style, std::string reuseIdentifier) {
        auto c = std::make_shared<Self_>();
        c->initWithStyle(style, std::move(reuseIdentifier));
        return c;
    }
    // A cell of a registered class (a TableViewCell or subclass) made by its
    // factory: its initWithStyle runs with the default style and identifier.
    // Null when the class makes no cell.
    static std::shared_ptr<TableViewCell> createWithClass(const ns::Class& cellClass, const std::string& identifier);

    ~TableViewCell() override;
    // The default style, no identifier (or the one createWithClass passes on).
    void initWithFrame(const cg::Rect& frame) override;
    virtual void initWithStyle(TableViewCellStyle style, std::string reuseIdentifier);

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    // Content.
    const std::shared_ptr<TableViewCellContentView>& contentView() const { return contentView_; }
    const LabelPtr& textLabel();
    // Null for the default style.
    const LabelPtr& detailTextLabel();
    const ImageViewPtr& imageView();

    // Background views: under the content; the selected one shows while the
    // cell is selected or highlighted (made on first need, light grey,
    // unless set).
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    const ViewPtr& selectedBackgroundView();
    void setSelectedBackgroundView(ViewPtr view);

    // Accessory: a custom view wins over the type. Hidden while editing.
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const ViewPtr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(ViewPtr view);

    // State.
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    // The style the table gave for editing this row.
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    // Moves the content right while editing (true), by kEditingIndent.
    static constexpr double kEditingIndent = 38;
    bool shouldIndentWhileEditing() const { return shouldIndentWhileEditing_; }
    void setShouldIndentWhileEditing(bool on);
    // Whether the delete button shows (after a swipe or the editing control).
    bool showingDeleteConfirmation() const { return deleteShown_; }

    // The separator's insets; nullopt follows the table.
    const std::optional<EdgeInsets>& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(std::optional<EdgeInsets> inset);

    // The parts the table reacts to, for its touch handling and the test
    // driver: null until shown.
    const ViewPtr& deleteConfirmationView() const { return deleteButton_; }
    const ViewPtr& editingControl() const { return editingControl_; }
    // The accessory's view when it is a button (detail types), else null.
    ViewPtr accessoryButton() const;

    void layoutSubviews() override;

private:
    friend class TableView;

    void updateSelectionLook(bool animated);
    void updateAccessory();
    void updateEditingControl();
    // The table's share of the look.
    void applyTableSettings(TableViewCellSeparatorStyle style, const Color& color, const EdgeInsets& inset,
                            double trailing, bool lastInSection);
    void setEditingStyleFromTable(TableViewCellEditingStyle style) {
        editingStyle_ = style;
        updateEditingControl();
        setNeedsLayout();
    }
    // The swipe: the content moves left by offset (<= 0) with the delete button under it.
    void setSwipeOffset(double offset);
    void setDeleteButtonTitle(const std::string& title);
    void showDeleteConfirmation(const std::string& title, bool animated);
    void hideDeleteConfirmation(bool animated);
    double deleteButtonWidth() const;
    void resetTableState();

    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    std::shared_ptr<TableViewCellContentView> contentView_;
    LabelPtr textLabel_, detailTextLabel_;
    ImageViewPtr imageView_;
    ViewPtr backgroundView_, selectedBackgroundView_;
    bool selectedBackgroundIsDefault_ = false;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    ViewPtr accessoryView_;
    ViewPtr accessoryGlyph_;  // the drawn accessory of a type
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::Delete;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool shouldIndentWhileEditing_ = true;
    std::optional<EdgeInsets> separatorInset_;

    // Set by the table.
    TableViewCellSeparatorStyle tableSeparatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::colorWithRed(200 / 255.0, 199 / 255.0, 204 / 255.0);
    EdgeInsets tableSeparatorInset_{0, 15, 0, 0};
    double trailingInset_ = 0;  // room for the section index
    bool lastInSection_ = false;
    ViewPtr separator_;
    ViewPtr editingControl_;
    ViewPtr deleteButton_;
    double swipeOffset_ = 0;
    bool deleteShown_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

}  // namespace ui
