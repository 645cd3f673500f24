#pragma once
// UISearchBar: a bar 44 points tall holding a rounded search field (a
// ui::TextField subview, with a magnifier on its left) and, when shown, a
// cancel button "取消". What happens in the field reaches the bar's
// delegate: the begin of editing (which it may refuse), each typed change,
// the search key and the cancel button.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/TextField.h"
#include "ui/TextInputTraits.h"
#include "ui/View.h"

namespace ui {

class SearchBar;

// UISearchBarDelegate; every operation is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // nullopt: true.
    virtual std::optional<bool> searchBarShouldBeginEditing(SearchBar& searchBar) {
        (void)searchBar;
        return std::nullopt;
    }
    virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) { (void)searchBar; }
    // After each typed change (not after setText).
    virtual void searchBarTextDidChange(SearchBar& searchBar, const std::string& searchText) {
        (void)searchBar;
        (void)searchText;
    }
    virtual void searchBarSearchButtonClicked(SearchBar& searchBar) { (void)searchBar; }
    virtual void searchBarCancelButtonClicked(SearchBar& searchBar) { (void)searchBar; }
};

// UIKit's values.
enum class SearchBarStyle : std::uint8_t { Default = 0, Prominent = 1, Minimal = 2 };

namespace search_bar_detail {
class FieldDelegate;
}

class SearchBar : public View {
    ZEL_VIEW(SearchBar, View)
public:
    static constexpr double kHeight = 44;

    SearchBar();
    ~SearchBar() override;
    // A zero height becomes 44.
    void initWithFrame(const cg::Rect& frame) override;

    // Held weakly.
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);

    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool show) { setShowsCancelButton(show, false); }
    void setShowsCancelButton(bool show, bool animated);

    // The cancel button's and caret's colour is the tint (View's tintColor),
    // which they inherit from the bar.
    // The bar's colour; nullopt: the platform's grey.
    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    // Drawn over the whole bar instead of its colour.
    const ImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(ImagePtr image);
    SearchBarStyle searchBarStyle() const { return style_; }
    void setSearchBarStyle(SearchBarStyle style);

    // Passed to the field.
    TextAutocorrectionType autocorrectionType() const { return field_->autocorrectionType(); }
    void setAutocorrectionType(TextAutocorrectionType t) { field_->setAutocorrectionType(t); }
    TextAutocapitalizationType autocapitalizationType() const { return field_->autocapitalizationType(); }
    void setAutocapitalizationType(TextAutocapitalizationType t) { field_->setAutocapitalizationType(t); }
    KeyboardType keyboardType() const { return field_->keyboardType(); }
    void setKeyboardType(KeyboardType t) { field_->setKeyboardType(t); }

    // The search field (also found among the subviews) and the cancel button.
    const TextFieldPtr& searchField() const { return field_; }
    const ButtonPtr& cancelButton() const { return cancelButton_; }

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    bool isFirstResponder() const override { return field_->isFirstResponder(); }

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

private:
    friend class search_bar_detail::FieldDelegate;
    void updateLook();
    void cancelTapped();

    std::weak_ptr<SearchBarDelegate> delegate_;
    std::shared_ptr<search_bar_detail::FieldDelegate> fieldDelegate_;
    TextFieldPtr field_;
    ButtonPtr cancelButton_;
    bool showsCancelButton_ = false;
    std::optional<Color> barTintColor_;
    ImagePtr backgroundImage_;
    SearchBarStyle style_ = SearchBarStyle::Default;
};

using SearchBarPtr = std::shared_ptr<SearchBar>;

}  // namespace ui
