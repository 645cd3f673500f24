#pragma once
// The full-screen code reader that QRScanViewController presents: a reader
// view over the whole screen, the caller's overlay on it and a 取消 bar at
// the bottom. The first code read ends it: the delegate gets the codes and
// the picture, or the cancel. CodeImageReader reads the codes of a still
// picture with the same choice of code types.

#include <memory>
#include <string>
#include <vector>

#include "app/tools/CodeReaderView.h"
#include "ui/ViewController.h"

class CodeReaderViewController;

// What the reader picked: the codes of one picture and the picture.
struct CodeReaderResult {
    std::vector<ScannedCode> symbols;
    ui::ImagePtr originalImage;
};

class CodeReaderControllerDelegate {
public:
    virtual ~CodeReaderControllerDelegate() = default;
    virtual void readerControllerDidFinishPickingMediaWithInfo(CodeReaderViewController& reader,
                                                               const CodeReaderResult& info) = 0;
    virtual void readerControllerDidCancel(CodeReaderViewController& reader) = 0;
};

class CodeReaderViewController : public ui::ViewController, public CodeReaderViewDelegate {
    ZEL_OBJECT(CodeReaderViewController, ui::ViewController)
public:
    void init() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<CodeReaderControllerDelegate> readerDelegate() const { return delegate_.lock(); }
    void setReaderDelegate(std::weak_ptr<CodeReaderControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The orientations the reader turns to (interface-orientation mask bits).
    long supportedOrientationsMask() const { return orientations_; }
    void setSupportedOrientationsMask(long mask) { orientations_ = mask; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    // A help page after a failed read: this reader has none to show.
    bool showsHelpOnFail() const { return showsHelpOnFail_; }
    void setShowsHelpOnFail(bool on) { showsHelpOnFail_ = on; }
    const cg::Rect& scanCrop() const { return readerView_->scanCrop(); }
    void setScanCrop(const cg::Rect& crop) { readerView_->setScanCrop(crop); }
    const ui::ViewPtr& cameraOverlayView() const { return overlay_; }
    void setCameraOverlayView(ui::ViewPtr view);
    const std::shared_ptr<CodeReaderView>& readerView() const { return readerView_; }
    // The reading's code types.
    const std::shared_ptr<CodeScanSession>& scanner() const { return readerView_->scanner(); }

    void cancel();
    void readerViewDidReadSymbols(CodeReaderView& readerView, const std::vector<ScannedCode>& symbols,
                                  const ui::ImagePtr& image) override;

private:
    std::weak_ptr<CodeReaderControllerDelegate> delegate_;
    std::shared_ptr<CodeReaderView> readerView_;
    ui::ViewPtr overlay_;
    long orientations_ = 2;  // portrait
    bool showsHelpOnFail_ = true;
    bool done_ = false;
};

// Reads the codes of still pictures.
class CodeImageReader : public ns::Object {
    ZEL_OBJECT(CodeImageReader, ns::Object)
public:
    void setCodeTypeEnabled(const std::string& type, bool enabled);
    std::vector<ScannedCode> scanImage(const ui::ImagePtr& image) const;

private:
    std::vector<std::string> disabled_;
};
