#pragma once
// "分享模式": a flight or trip share made with a photo under a flight
// watermark (拍照分享) or with the screenshot (截图分享), on two pages.

#include <memory>

#include "app/sharing/CustomImagePickerController.h"
#include "app/sharing/ShareDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ScrollView.h"

class CameraModelSelectViewController : public ZelUIViewController, public CustomImagePickerControllerDelegate {
    ZEL_OBJECT(CameraModelSelectViewController, ZelUIViewController)
public:
    const ns::Value& shareDictionary() const { return shareDictionary_; }
    void setShareDictionary(ns::Value d) { shareDictionary_ = std::move(d); }
    std::shared_ptr<ShareDelegate> shareDelegate() const { return shareDelegate_.lock(); }
    void setShareDelegate(std::weak_ptr<ShareDelegate> d) { shareDelegate_ = std::move(d); }

    void viewDidLoad() override;
    // The buttons: tag 0 photo, tag 1 screenshot.
    void chooseMode(ui::Control& sender);
    void cameraPhoto(const ui::ImagePtr& image) override;

    const std::shared_ptr<ui::ScrollView>& pager() const { return pager_; }

private:
    void openTextEditor(const ui::ImagePtr& picture);

    ns::Value shareDictionary_;
    std::weak_ptr<ShareDelegate> shareDelegate_;
    std::shared_ptr<ui::ScrollView> pager_;
};
