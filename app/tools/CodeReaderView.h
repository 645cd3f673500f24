#pragma once
// The receipt scanner's reader view: the camera's picture filling the view
// and the reading of CodeScanSession, whose codes, with the picture they
// were read in, go to the reader delegate. After each delivery reading
// pauses until resumeReading or the next start. Main thread.

#include <memory>
#include <vector>

#include "app/tools/CodeScanSession.h"
#include "ui/Application.h"
#include "ui/View.h"

class CodeReaderView;

class CodeReaderViewDelegate {
public:
    virtual ~CodeReaderViewDelegate() = default;
    virtual void readerViewDidReadSymbols(CodeReaderView& readerView, const std::vector<ScannedCode>& symbols,
                                          const ui::ImagePtr& image) = 0;
};

class CodeReaderView : public ui::View {
    ZEL_VIEW(CodeReaderView, ui::View)
public:
    // Torch modes as the reader counts them.
    static constexpr long kTorchOff = 0, kTorchOn = 1, kTorchAuto = 2;

    ~CodeReaderView() override;
    void initWithFrame(const cg::Rect& frame) override;

    std::shared_ptr<CodeReaderViewDelegate> readerDelegate() const { return delegate_.lock(); }
    void setReaderDelegate(std::weak_ptr<CodeReaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void start();
    void stop();
    bool isRunning() const { return session_->isRunning(); }
    bool isReading() const { return session_->isRunning() && session_->isReading(); }
    void resumeReading() { session_->resumeReading(); }

    // What the torch does: kTorchOff, kTorchOn or kTorchAuto (no torch, no
    // camera: off).
    long torchMode() const;
    void setTorchMode(long mode);
    // The part of the picture read, in its unit coordinates; more than the
    // picture reads all of it.
    const cg::Rect& scanCrop() const { return scanCrop_; }
    void setScanCrop(const cg::Rect& crop);
    // The interface turns: the picture stays upright as the screen holds it.
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
    ui::InterfaceOrientation interfaceOrientation() const { return orientation_; }

    // The reading itself (code types on and off).
    const std::shared_ptr<CodeScanSession>& scanner() const { return session_; }

private:
    std::weak_ptr<CodeReaderViewDelegate> delegate_;
    std::shared_ptr<CodeScanSession> session_;
    std::shared_ptr<CodePreviewView> preview_;
    cg::Rect scanCrop_{0, 0, 1, 1};
    ui::InterfaceOrientation orientation_ = ui::InterfaceOrientation::Portrait;
    long wantedTorch_ = kTorchOff;
};
