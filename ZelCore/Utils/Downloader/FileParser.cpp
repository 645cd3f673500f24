/*
 * Finds the files that an HTML page or a style sheet refers to, by plain text search, and returns
 * them as URLs built on the file's own. initWithFileData keeps the text only for a handled type,
 * and getSubStringArray chooses the scan by the extension in the URL. Each scan splits the text at
 * a marker, takes the reference out of the pieces behind it and passes it through
 * getAbsolutURLString. Duplicates stay in the list, so the caller has to sort them out.
 */
#include "ZelCore/Utils/Downloader/FileParser.h"

#include <algorithm>

#include "ZelCore/Utils/Downloader/DownloadUtil.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(FileParser)

namespace file_parser_detail {

// Byte offset of the first match of an ASCII needle, without regard to case.
std::size_t findNoCase(const std::string& haystack, std::string_view needle, std::size_t from = 0) {
    const std::string lower = ns::lowercaseString(haystack);
    return lower.find(ns::lowercaseString(needle), from);
}

// The length of the "scheme://host" root of a URL, or 0 when it has none.
std::size_t rootLength(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return 0;
    const auto slash = url.find('/', scheme + 3);
    return slash == std::string_view::npos ? url.size() : slash;
}

}  // namespace file_parser_detail

std::vector<std::string> FileParser::fileTypeNeedtoParse() { return {"html", "css"}; }

std::shared_ptr<FileParser> FileParser::createWithFileData(const ns::Data& data, std::string fileURLPath) {
    auto p = create();
    p->initWithFileData(data, std::move(fileURLPath));
    return p;
}

void FileParser::initWithFileData(const ns::Data& data, std::string fileURLPath) {
    fileURLPath_ = std::move(fileURLPath);
    fileDataString_.reset();
    const auto type = DownloadUtil::getFileTypeByFilename(fileURLPath_);
    if (!type) return;
    const auto parsed = fileTypeNeedtoParse();
    // For a type that is not handled the text stays nullopt, as it does below for bytes that are
    // not UTF-8. The scans then return an empty list.
    if (std::find(parsed.begin(), parsed.end(), ns::lowercaseString(*type)) == parsed.end()) return;
    std::string text(data.begin(), data.end());
    if (ns::isValidUTF8(text)) fileDataString_ = std::move(text);
}

// nullopt means that the type is not one to search; an empty list means that it was searched, or
// had no usable text, and gave nothing.
std::optional<std::vector<std::string>> FileParser::getSubStringArray() const {
    const auto type = DownloadUtil::getFileTypeByFilename(fileURLPath_);
    if (!type) return std::nullopt;
    const std::string lower = ns::lowercaseString(*type);
    if (lower == "html") return parseHTML();
    if (lower == "css") return parseCSS();
    return std::nullopt;
}

std::vector<std::string> FileParser::parseHTML() const {
    std::vector<std::string> all = parseHTMLHeader();
    for (auto& u : parseHTMLBody()) all.push_back(std::move(u));
    return all;
}

std::vector<std::string> FileParser::parseHTMLHeader() const {
    std::vector<std::string> found;
    if (!fileDataString_) return found;
    const std::string& text = *fileDataString_;
    // The needle has no ">" so that a tag with attributes is found too. Without both a start and a
    // later end tag the head gives no references.
    const auto begin = file_parser_detail::findNoCase(text, "<head");
    const auto end = file_parser_detail::findNoCase(text, "</head>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return found;
    const std::string head = text.substr(begin, end - begin);
    // Each piece after the first begins right behind an attribute name, and the first quoted text
    // in it is the reference: src="a.js" leaves ="a.js" and gives a.js. All src values come before
    // the href values, whatever their order in the page.
    for (const char* attribute : {"src", "href"}) {
        const auto pieces = ns::componentsSeparatedByString(head, attribute);
        for (std::size_t i = 1; i < pieces.size(); ++i)
            if (auto url = getFilePathString(pieces[i], "\"")) found.push_back(std::move(*url));
    }
    return found;
}

std::vector<std::string> FileParser::parseHTMLBody() const {
    std::vector<std::string> found;
    if (!fileDataString_) return found;
    const std::string& text = *fileDataString_;
    const auto begin = file_parser_detail::findNoCase(text, "<body");
    if (begin == std::string::npos) return found;
    // The body is taken from its start tag to the end of the text, so a missing end tag does no
    // harm. Each piece after the first runs from one image tag to the next.
    const auto images = ns::componentsSeparatedByString(std::string_view(text).substr(begin), "<img");
    for (std::size_t i = 1; i < images.size(); ++i) {
        const auto parts = ns::componentsSeparatedByString(images[i], "src");
        if (parts.size() < 2) continue;
        // Only the piece behind the first "src" is used, so an image gives at most one URL.
        if (auto url = getFilePathString(parts[1], "\"")) found.push_back(std::move(*url));
    }
    return found;
}

std::vector<std::string> FileParser::parseCSS() const {
    std::vector<std::string> found;
    if (!fileDataString_) return found;
    const auto pieces = ns::componentsSeparatedByString(*fileDataString_, "url(");
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // In "a{b:url(i/x.png)}" the piece is "i/x.png)}", and the cut at ")" leaves "i/x.png". A
        // piece without a ")" is skipped.
        const auto close = pieces[i].find(')');
        if (close == std::string::npos) continue;
        found.push_back(getAbsolutURLString(std::string_view(pieces[i]).substr(0, close)));
    }
    return found;
}

std::optional<std::string> FileParser::getFilePathString(std::string_view text, std::string_view separator) const {
    const auto first = text.find(separator);
    if (first == std::string_view::npos) return std::nullopt;
    const auto from = first + separator.size();
    // Searched from behind the opening separator, which would otherwise be found again. Without a
    // closing one the result is nullopt, not the rest of the text.
    const auto second = text.find(separator, from);
    if (second == std::string_view::npos) return std::nullopt;
    return getAbsolutURLString(text.substr(from, second - from));
}

std::string FileParser::getAbsolutURLString(std::string_view reference) const {
    const std::size_t root = file_parser_detail::rootLength(fileURLPath_);
    std::string result = fileURLPath_;
    const auto last = result.rfind('/');
    if (last != std::string::npos && last >= root) result.erase(last);
    for (const auto& part : ns::componentsSeparatedByString(reference, "/")) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            const auto slash = result.rfind('/');
            // The same limit stops the climb at the host, so surplus ".." parts have no effect.
            if (slash != std::string::npos && slash >= root) result.erase(slash);
            continue;
        }
        result += "/" + part;
    }
    return result;
}
