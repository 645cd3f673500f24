#pragma once
// The saved-photos album (UIImageWriteToSavedPhotosAlbum and the photo
// library's authorisation). Pictures land as PNG files IMG_NNNN.PNG in
// Media/DCIM/100APPLE/ of the home folder. Access follows the authorisation
// status: not determined asks once (the answer comes from the setting
// "photos.answer", "allow" unless it says "deny"), denied and restricted
// refuse. The completion runs on the main run loop after the file is
// written or the write is refused.
//
// Main thread.

#include <functional>
#include <string>

#include "ns/Error.h"
#include "ui/Image.h"

namespace ui {

// ALAuthorizationStatus / PHAuthorizationStatus.
enum class PhotoAuthorizationStatus : std::uint8_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class SavedPhotosAlbum {
public:
    static constexpr const char* kErrorDomain = "ALAssetsLibraryErrorDomain";
    static constexpr long kAccessDeniedError = -3311;
    static constexpr long kWriteFailedError = -3301;

    // Kept in the home's Library/Preferences, like the system's own record.
    static PhotoAuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(PhotoAuthorizationStatus status);

    // The completion gets the file's path, or the error (its path empty).
    using Completion = std::function<void(const std::string& path, const ns::Error* error)>;
    static void writeImage(const ImagePtr& image, Completion completion);

    static std::string albumFolder();
};

}  // namespace ui
