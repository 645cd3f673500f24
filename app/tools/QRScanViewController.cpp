/*
 * Presents a full-screen code reader and takes its result by scanning the captured picture a
 * second time. scanBtnAction builds the reader and its overlay and starts the timer that moves the
 * line; a result and a cancel both stop the timer, put the line back and dismiss the reader. After
 * a result, the still picture is read once the dismissal has ended, and its first code is
 * repaired, stored and logged. The timer and the result closure hold the screen weakly, so neither
 * keeps it alive.
 */
#include "app/tools/QRScanViewController.h"

#include <iostream>

#include "av/CodeReader.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(QRScanViewController)

namespace qr_scan_detail {

// The code points of UTF-8 text, or nullopt when it is not UTF-8.
std::optional<std::vector<char32_t>> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes that must follow; a stray continuation byte or a
        // lead byte from 0xF8 up gives -1.
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0) return std::nullopt;
        char32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= n; ++k) {
            if (i + std::size_t(k) >= s.size()) return std::nullopt;
            const auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 =
            // 233, which is U+00E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are no UTF-8.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += std::size_t(n) + 1;
    }
    return out;
}

}  // namespace qr_scan_detail

// Undoes UTF-8 that was read as Latin-1: the characters U+00C3 U+00A9 become the bytes C3 A9,
// which are valid UTF-8 for U+00E9. A lone U+00E9 becomes the single byte E9, which is not valid,
// so that text comes back as given.
std::string QRScanViewController::repairedText(const std::string& text) {
    auto points = qr_scan_detail::codePoints(text);
    if (!points) return text;
    std::string bytes;
    for (char32_t cp : *points) {
        // A character above 0xFF can't stand for one byte, so the text was not misread this way.
        if (cp > 0xFF) return text;
        bytes.push_back(static_cast<char>(cp));
    }
    // Latin-1 bytes that make no UTF-8 were meant as Latin-1.
    return qr_scan_detail::codePoints(bytes) ? bytes : text;
}

QRScanViewController::~QRScanViewController() {
    if (timer_) timer_->invalidate();
}

void QRScanViewController::scanBtnAction() {
    num_ = 0;
    upOrdown_ = false;
    reader_ = CodeReaderViewController::create();
    reader_->setReaderDelegate(self<QRScanViewController>());
    reader_->setSupportedOrientationsMask(30);
    reader_->setShowsHelpOnFail(false);
    reader_->setScanCrop({0.1, 0.2, 0.8, 0.8});
    reader_->scanner()->setCodeTypeEnabled(av::kMetadataObjectTypeInterleaved2of5Code, false);

    auto overlay = ui::View::createWithFrame({0, 0, 320, 420});
    overlay->setBackgroundColor(ui::Color::clearColor());
    auto label = ui::Label::createWithFrame({20, 20, 280, 40});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setNumberOfLines(2);
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    label->setText("请将扫描的二维码至于下面的框内\n谢谢！");
    overlay->addSubview(label);
    auto frame = ui::ImageView::createWithImage(ui::Image::imageNamed("pick_bg.png"));
    frame->setFrame({20, 80, 280, 280});
    overlay->addSubview(frame);
    line_ = ui::ImageView::createWithImage(ui::Image::imageNamed("line.png"));
    line_->setFrame({30, 10, 220, 2});
    frame->addSubview(line_);
    reader_->setCameraOverlayView(overlay);

    // A timer left from an earlier call would move the same line too, doubling its speed.
    if (timer_) timer_->invalidate();
    std::weak_ptr<QRScanViewController> weak = self<QRScanViewController>();
    timer_ = ns::Timer::timerWithTimeInterval(kLineStep, true, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->animation1();
    });
    ns::RunLoop::main().addTimer(timer_, ns::RunLoop::kCommonModes);
    presentViewController(reader_, true);
}

void QRScanViewController::animation1() {
    if (!line_) return;
    if (!upOrdown_) {
        ++num_;
        // The line turns at step 130, so its y runs from 10 to 270; at 0.02 s a step, each way
        // takes 2.6 s.
        if (2 * num_ >= 260) upOrdown_ = true;
    } else {
        --num_;
        if (num_ <= 0) upOrdown_ = false;
    }
    line_->setFrame({30, 10 + 2.0 * num_, 220, 2});
}

void QRScanViewController::resetLine() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    num_ = 0;
    upOrdown_ = false;
    if (line_) line_->setFrame({30, 10, 220, 2});
}

void QRScanViewController::takeOffReader(CodeReaderViewController& reader, std::function<void()> then) {
    // reader_ may be the last owner and is cleared below, so the closure holds the reader until
    // its dismissal has ended.
    auto keep = reader.self<CodeReaderViewController>();
    reader.dismissViewControllerAnimated(true, [keep, then = std::move(then)] {
        keep->removeFromParentViewController();
        if (then) then();
    });
    // If reader_ already holds a different reader, that one is left in place.
    if (reader_ == keep) reader_.reset();
}

void QRScanViewController::readerControllerDidFinishPickingMediaWithInfo(CodeReaderViewController& reader,
                                                                         const CodeReaderResult& info) {
    resetLine();
    const ui::ImagePtr picture = info.originalImage;
    std::weak_ptr<QRScanViewController> weak = self<QRScanViewController>();
    takeOffReader(reader, [weak, picture] {
        auto me = weak.lock();
        if (!me) return;
        auto still = CodeImageReader::create();
        auto codes = still->scanImage(picture);
        // A still without a readable code leaves the earlier lastText_ as it was.
        if (codes.empty()) return;
        me->lastText_ = repairedText(codes.front().text);
        ns::logDebug("QR code read: %s", ns::escapedForLog(*me->lastText_).c_str());
    });
}

void QRScanViewController::readerControllerDidCancel(CodeReaderViewController& reader) {
    resetLine();
    takeOffReader(reader, {});
}
