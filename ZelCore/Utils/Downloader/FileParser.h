#pragma once
// Finds what a fetched file references: the scripts, style sheets and
// images of an HTML page ("src" and "href" values in its head, the "src" of
// each "<img" in its body) and the images of a style sheet ("url(...)"),
// each resolved against the file's own folder. Other types are not parsed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"
#include "ns/Object.h"

class FileParser : public ns::Object {
    ZEL_OBJECT(FileParser, ns::Object)
public:
    static std::vector<std::string> fileTypeNeedtoParse();

    static std::shared_ptr<FileParser> createWithFileData(const ns::Data& data, std::string fileURLPath);
    // Keeps the URL, and the bytes as UTF-8 text when the URL's type (in
    // lower case) is parsed; text that is no UTF-8 is not kept.
    virtual void initWithFileData(const ns::Data& data, std::string fileURLPath);

    // The referenced URLs in text order (head "src", head "href", body
    // images); nullopt for a type that is not parsed.
    std::optional<std::vector<std::string>> getSubStringArray() const;
    std::vector<std::string> parseHTML() const;
    std::vector<std::string> parseHTMLHeader() const;
    std::vector<std::string> parseHTMLBody() const;
    std::vector<std::string> parseCSS() const;
    // The text between the first and the second separator, resolved;
    // nullopt when there are not two.
    std::optional<std::string> getFilePathString(std::string_view text, std::string_view separator) const;
    // The URL a reference names: the file's folder with each part of the
    // reference applied ("..": up one folder, never above the host; "" and
    // ".": nothing; any other part appended), so "/x" stays in the page's
    // folder.
    std::string getAbsolutURLString(std::string_view reference) const;

    const std::string& fileURLPath() const { return fileURLPath_; }
    const std::optional<std::string>& fileDataString() const { return fileDataString_; }

private:
    std::string fileURLPath_;
    std::optional<std::string> fileDataString_;
};
