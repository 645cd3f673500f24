#pragma once
// The share text editor: the text beside a thumbnail of the picture; send
// hands picture, text and platform back to the delegate (the share manager),
// which carries the share out. The screen stays after sending.

#include <memory>
#include <string>

#include "app/sharing/ShareDelegate.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"

class ShareDetailViewController : public ui::ViewController, public ui::TextViewDelegate {
    ZEL_OBJECT(ShareDetailViewController, ui::ViewController)
public:
    std::shared_ptr<ShareDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ShareDelegate> d) { delegate_ = std::move(d); }
    const ui::ImagePtr& shareImage() const { return shareImage_; }
    void setShareImage(ui::ImagePtr image) { shareImage_ = std::move(image); }
    const ns::Value& shareDictionary() const { return shareDictionary_; }
    void setShareDictionary(ns::Value d) { shareDictionary_ = std::move(d); }
    const std::string& platformStr() const { return platformStr_; }
    void setPlatformStr(std::string p) { platformStr_ = std::move(p); }
    long long platformIndex() const { return platIndex_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The share button and the Return key.
    void send();
    void back();

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::ImageView>& thumbnail() const { return thumbnail_; }

    std::optional<bool> textViewShouldChangeTextInRange(ui::TextView& textView, ns::Range range,
                                                        const std::string& replacement) override;

private:
    std::weak_ptr<ShareDelegate> delegate_;
    ui::ImagePtr shareImage_;
    ns::Value shareDictionary_;
    std::string platformStr_;
    long long platIndex_ = 0;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::ImageView> thumbnail_;
};
