#pragma once
// A second, simpler QR scanning screen on the full-screen reader: its only
// action, scanBtnAction, presents the reader with a framed overlay and a
// moving line; the picture of the code read is read again as a still and the
// text goes to the log. Nothing in the program opens it.

#include <memory>
#include <optional>
#include <string>

#include "app/tools/CodeReaderViewController.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Timer.h"
#include "ui/ImageView.h"

class QRScanViewController : public ZelUIViewController, public CodeReaderControllerDelegate {
    ZEL_OBJECT(QRScanViewController, ZelUIViewController)
public:
    static constexpr double kLineStep = 0.02;

    ~QRScanViewController() override;

    void scanBtnAction();
    void animation1();

    void readerControllerDidFinishPickingMediaWithInfo(CodeReaderViewController& reader,
                                                       const CodeReaderResult& info) override;
    void readerControllerDidCancel(CodeReaderViewController& reader) override;

    // A text whose characters all lie in ISO Latin-1, read again as the UTF-8
    // its bytes make; any other text, or bytes that make no UTF-8, unchanged.
    static std::string repairedText(const std::string& text);

    const ui::ImageViewPtr& line() const { return line_; }
    bool isTimerRunning() const { return timer_ != nullptr; }
    int num() const { return num_; }
    bool upOrdown() const { return upOrdown_; }
    const std::shared_ptr<CodeReaderViewController>& reader() const { return reader_; }
    // The last text read, as written to the log.
    const std::optional<std::string>& lastText() const { return lastText_; }

private:
    void resetLine();
    void takeOffReader(CodeReaderViewController& reader, std::function<void()> then);

    ui::ImageViewPtr line_;
    std::shared_ptr<ns::Timer> timer_;
    int num_ = 0;
    bool upOrdown_ = false;
    std::shared_ptr<CodeReaderViewController> reader_;
    std::optional<std::string> lastText_;
};
