#pragma once
// The bottom bar of the detail screens: a white strip with a light top line
// and equally wide items, each an icon over a short title, drawn by the bar
// itself (no item subviews; its accessibility elements give their titles and
// places). Touching an item highlights it in green; lifting
// the finger inside the item (or within 15 points of it) calls the target
// with the item's index. Disabled items draw faded and ignore touches.
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ns/Value.h"
#include "ui/Image.h"
#include "ui/View.h"

class ZelToolBar : public ui::View {
    ZEL_VIEW(ZelToolBar, ui::View)
public:
    // The action gets the item index as a number.
    using ItemAction = std::function<void(ns::Object& target, const ns::Value& index)>;

    void initWithFrame(const cg::Rect& frame) override;

    int imageWidth() const { return imageWidth_; }
    void setImageWidth(int width) { imageWidth_ = width; }
    int imageHieght() const { return imageHieght_; }
    void setImageHieght(int height) { imageHieght_ = height; }

    // The three lists have one entry per item.
    const std::vector<std::string>& aryTitle() const { return aryTitle_; }
    void setAryTitle(std::vector<std::string> titles) { aryTitle_ = std::move(titles); }
    const std::vector<std::string>& aryImage() const { return aryImage_; }
    void setAryImage(std::vector<std::string> names) { aryImage_ = std::move(names); }
    const std::vector<std::string>& aryHighlightImage() const { return aryHighlightImage_; }
    void setAryHighlightImage(std::vector<std::string> names) { aryHighlightImage_ = std::move(names); }
    // Loaded at the first layout after the lists agree; unset until then.
    const std::optional<std::vector<ui::ImagePtr>>& aryUIImage() const { return aryUIImage_; }
    void setAryUIImage(std::optional<std::vector<ui::ImagePtr>> images) { aryUIImage_ = std::move(images); }
    const std::optional<std::vector<ui::ImagePtr>>& aryHighlightUIImage() const { return aryHighlightUIImage_; }
    void setAryHighlightUIImage(std::optional<std::vector<ui::ImagePtr>> images) {
        aryHighlightUIImage_ = std::move(images);
    }
    const std::vector<bool>& aryEnable() const { return aryEnable_; }

    std::shared_ptr<ns::Object> target() const { return target_.lock(); }
    // The target is held weakly; an empty action means the target does not
    // answer it, and nothing is called.
    void setTarget(const std::shared_ptr<ns::Object>& target, ItemAction action);
    template <class T, class C>
    void setTarget(const std::shared_ptr<T>& target, void (C::*member)(const ns::Value& index)) {
        setTarget(std::static_pointer_cast<ns::Object>(target), [member](ns::Object& t, const ns::Value& index) {
            if (auto* c = dynamic_cast<C*>(&t)) (c->*member)(index);
        });
    }

    void setTitle(const std::string& title, int index);
    void setImage(const std::string& imageName, int index);
    void setHighlightImage(const std::string& imageName, int index);
    void setEnable(bool enable, int index);
    // Items start enabled: missing entries are filled with true.
    bool isEnableAtIndex(int index);
    void clearSelection();

    int nIndexTouched() const { return nIndexTouched_; }
    bool bSelectedShow() const { return bSelectedShow_; }

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::EventPtr& event) override;

private:
    int itemCount() const { return int(aryTitle_.size()); }
    cg::Rect cellRect(int index) const;

    int nIndexTouched_ = -1;
    bool bSelectedShow_ = false;
    int imageWidth_ = 26;
    int imageHieght_ = 26;
    std::vector<std::string> aryTitle_, aryImage_, aryHighlightImage_;
    std::optional<std::vector<ui::ImagePtr>> aryUIImage_, aryHighlightUIImage_;
    std::vector<bool> aryEnable_;
    std::weak_ptr<ns::Object> target_;
    ItemAction action_;
};
