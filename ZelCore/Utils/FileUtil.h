#pragma once
// Paths of the program's own files: the documents folder and the user's
// photo in the temporary folder. Names come from callers and may hold
// outside text, so a name never leads out of its folder: "." and ".."
// parts are dropped (and the photo's name is one plain file name).

#include <string>
#include <string_view>

class FileUtil {
public:
    FileUtil() = delete;

    // A file or folder exists there.
    static bool fileExist(const std::string& path);
    // <home>/tmp/<name>.jpg
    static std::string userPhotoFolder(std::string_view name);
    // The name's path in the documents folder; a name with folders keeps them.
    static std::string documentPath(std::string_view name);
    // Removes the file or folder; a failure is ignored.
    static void removeItemAtPath(const std::string& path);
};
