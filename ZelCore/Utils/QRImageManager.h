#pragma once
// The boarding passes' QR images, kept as JPEG files in Documents/QRFolder so
// a pass shows again without the network, with the index "qrIndex" (a keyed
// archive of the names, oldest first) beside them. Each save also hands the
// image to the app group, where the watch finds the latest one. At most
// kLimit images stay: every save trims the oldest.
//
// Image names come from outside data, so every name is made a plain file
// name inside the folder (safeFileName) before it touches the disk; the
// boarding-pass screens build theirs with imageName(), which keeps the
// session identifier out of it.
//
// Make a fresh instance for each use: it reads the index when made. Main
// thread; file-system failures are ignored.

#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"
#include "ns/Object.h"
#include "ui/Image.h"

class QRImageManager : public ns::Object {
    ZEL_OBJECT(QRImageManager, ns::Object)
public:
    static constexpr std::size_t kLimit = 10;
    static constexpr const char* kIndexFileName = "qrIndex";
    // Longer names are cut and given a digest of the whole name.
    static constexpr std::size_t kMaxNameBytes = 120;

    // Creates the folder and loads the index (empty when missing or unreadable).
    void init() override;

    // "<digest of sid>_<flight date>_<flight or ticket number>_<coupon>.jpg",
    // each part reduced to letters, digits and "-".
    static std::string imageName(std::string_view sid, std::string_view flightDate, std::string_view number,
                                 std::string_view coupon);
    // The name as a file of the folder: no "/", "\", NUL or "..", not the
    // index's name, not empty, at most kMaxNameBytes bytes.
    static std::string safeFileName(std::string_view name);

    std::string rootFolderName() const;
    // Writes the file of that (safe) name in the folder, replacing it.
    void saveData(const ns::Data& data, const std::string& fileName);
    // Moves the name to the end of the index, writes the JPEG (quality 1.0)
    // and the index, trims, and shares the image with the watch (7.0 and
    // above). A null image changes nothing.
    void saveQRImage(const ui::ImagePtr& image, const std::string& imageName);
    // Null when the file is missing or does not decode.
    ui::ImagePtr getQRImage(const std::string& imageName) const;
    // Stops sharing it, deletes its file and writes the index without it.
    void removeImageNamed(const std::string& imageName);
    // Deletes the oldest images until at most kLimit are left.
    void optimizeImageCache();

    // The safe names, oldest first.
    const std::vector<std::string>& fileNameArray() const { return fileNameArray_; }

private:
    std::string pathFor(const std::string& safeName) const;
    void writeIndex();

    std::vector<std::string> fileNameArray_;
};
