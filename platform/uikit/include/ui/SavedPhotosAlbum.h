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
#include <vector>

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

    // What a file holds, by its first bytes (PNG, JPEG, GIF, BMP, TIFF,
    // WebP) or, for a movie, its name (.mov, .mp4, .m4v); None for anything
    // else, a missing file, or one over "photos.maxFileBytes" (32 MiB).
    enum class ItemKind : std::uint8_t { None, Picture, Movie };
    static ItemKind kindOfFile(const std::string& path);
    // The album's pictures and movies, in the order they were added.
    static std::vector<std::string> albumFiles();
    // A file the person adds to the album themselves (outside this program,
    // as the drive step "album-add" does): copied as the next IMG_NNNN with
    // its extension; the path of the copy, or "" with the error.
    static std::string addFile(const std::string& path, ns::Error* error = nullptr);
};

}  // namespace ui
