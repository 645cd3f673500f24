/*
 * Keeps a limited number of QR images as JPEG files in one folder, with an archived index of their
 * names. init loads the index into fileNameArray_, whose order is the order of saving, oldest
 * first; saving and removing change that list and the files, then write the index again. Names
 * from callers pass through safeFileName before they become paths. From 7.0 on the image saved
 * last is also shared through ExtensionDataManager.
 */
#include "ZelCore/Utils/QRImageManager.h"

#include <algorithm>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Crypto.h"
#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/Sandbox.h"

ZEL_DEFINE_CLASS(QRImageManager)

namespace qr_image_detail {

// A SHA-1 has 40 hex digits, of which the first hexDigits are kept.
std::string digest(std::string_view text, std::size_t hexDigits) {
    return ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf(text))).substr(0, hexDigits);
}

// Letters, digits and "-" only, at most 32 of them.
std::string plainPart(std::string_view part) {
    std::string out;
    for (char c : part) {
        // Counts bytes, not characters: a two-byte UTF-8 letter becomes "__".
        if (out.size() == 32) break;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        out += ok ? c : '_';
    }
    return out;
}

// The longest prefix of at most max bytes that does not end inside a UTF-8 sequence.
std::string_view utf8Prefix(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    // s[n] is the first byte left out. While it continues a sequence, the cut moves back to that
    // sequence's first byte: for the bytes 61 C3 A9 and max 2 it moves from 2 to 1 and leaves "a".
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

}  // namespace qr_image_detail

std::string QRImageManager::imageName(std::string_view sid, std::string_view flightDate, std::string_view number,
                                      std::string_view coupon) {
    namespace d = qr_image_detail;
    // The session identifier enters only as a digest, so it cannot be read off the file name.
    return d::digest(sid, 20) + "_" + d::plainPart(flightDate) + "_" + d::plainPart(number) + "_" +
           d::plainPart(coupon) + ".jpg";
}

std::string QRImageManager::safeFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    // No ".." anywhere (the first dot of a pair becomes "_"), so no name can
    // mean a parent folder.
    for (std::size_t at; (at = out.find("..")) != std::string::npos;) out[at] = '_';
    // The loop above has already turned ".." into "_.", so only a lone "." is left to catch. The
    // index's own name gets a "_" in front, so no image can overwrite the index.
    if (out.empty() || out == "." || out == kIndexFileName) out.insert(out.begin(), '_');
    if (out.size() > kMaxNameBytes) {
        // The digest of the full original name keeps two long names with the same beginning apart.
        // The tail takes 17 bytes, so the prefix gets kMaxNameBytes less 17.
        std::string tail = "-";
        tail += qr_image_detail::digest(name, 16);
        out = std::string(qr_image_detail::utf8Prefix(out, kMaxNameBytes - tail.size())) + tail;
    }
    return out;
}

void QRImageManager::init() {
    auto fm = ns::FileManager::defaultManager();
    fm->createDirectoryAtPath(rootFolderName(), true);
    fileNameArray_.clear();
    const auto archive = fm->readData(pathFor(kIndexFileName));
    if (!archive) return;
    const auto names = ns::KeyedUnarchiver::unarchiveObjectWithData(*archive);
    if (!names) return;
    // The index is read back as it was written; a name that is not a plain
    // file name of the folder did not come from here and is not used.
    for (const auto& n : names->asArray())
        if (n.isString() && safeFileName(n.asString()) == n.asString()) fileNameArray_.push_back(n.asString());
}

std::string QRImageManager::rootFolderName() const { return ns::pathByAppending(ns::documentsDirectory(), "QRFolder"); }

std::string QRImageManager::pathFor(const std::string& safeName) const {
    return ns::pathByAppending(rootFolderName(), safeName);
}

void QRImageManager::saveData(const ns::Data& data, const std::string& fileName) {
    // The index name must pass unchanged: safeFileName would put "_" in front of it, and init
    // would not find the file.
    const std::string safe = fileName == kIndexFileName ? fileName : safeFileName(fileName);
    ns::FileManager::defaultManager()->writeData(data, pathFor(safe));
}

void QRImageManager::saveQRImage(const ui::ImagePtr& image, const std::string& imageName) {
    const auto jpeg = ui::ImageJPEGRepresentation(image, 1.0);
    if (!jpeg) return;
    const std::string name = safeFileName(imageName);
    // Saving a known name again moves it to the end, so it counts as the newest and is trimmed
    // last.
    fileNameArray_.erase(std::remove(fileNameArray_.begin(), fileNameArray_.end(), name), fileNameArray_.end());
    fileNameArray_.push_back(name);
    // Trimmed on every save, so the folder never holds more than the limit.
    optimizeImageCache();

    saveData(*jpeg, name);
    writeIndex();

    if (ns::Device::current()->isSystemVersionAtLeast("7.0")) ExtensionDataManager::saveQRImage(*jpeg, name);
}

ui::ImagePtr QRImageManager::getQRImage(const std::string& imageName) const {
    const auto data = ns::FileManager::defaultManager()->readData(pathFor(safeFileName(imageName)));
    return data ? ui::Image::imageWithData(*data) : nullptr;
}

void QRImageManager::removeImageNamed(const std::string& imageName) {
    const std::string name = safeFileName(imageName);
    // Done before the list is searched, so the shared copy goes even when the name is not in the
    // index.
    if (ns::Device::current()->isSystemVersionAtLeast("7.0")) ExtensionDataManager::removeQRImage(name);
    const auto it = std::find(fileNameArray_.begin(), fileNameArray_.end(), name);
    if (it == fileNameArray_.end()) return;
    ns::FileManager::defaultManager()->removeItemAtPath(pathFor(name));
    fileNameArray_.erase(it);
    writeIndex();
}

void QRImageManager::writeIndex() {
    ns::Value names = ns::Value::emptyArray();
    for (const auto& n : fileNameArray_) names.append(n);
    if (const auto index = ns::KeyedArchiver::archivedDataWithRootObject(names)) saveData(*index, kIndexFileName);
}

void QRImageManager::optimizeImageCache() {
    if (fileNameArray_.size() <= kLimit) return;
    auto fm = ns::FileManager::defaultManager();
    // Drops from the front, the oldest first, deleting each file before its name. The index is not
    // written here; saveQRImage does that afterwards.
    while (fileNameArray_.size() > kLimit) {
        fm->removeItemAtPath(pathFor(fileNameArray_.front()));
        fileNameArray_.erase(fileNameArray_.begin());
    }
}
