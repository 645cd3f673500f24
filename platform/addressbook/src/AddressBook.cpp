/*
 * Keeps the process-wide access status, the prepared answer and the path override behind one
 * mutex, and turns vCard text into Person records. people() checks the status, works out the path,
 * reads the file and passes its text to parseVCards, which joins folded lines and then handles one
 * property at a time. The file is read and parsed without the lock held. The parser touches none
 * of the shared state, so it can be used on text without any access.
 */
#include "ab/AddressBook.h"

#include <mutex>
#include <sstream>

#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"

namespace ab {

namespace addressbook_detail {

// The answer matters only while the status is NotDetermined. An empty path means that no override
// is set.
struct State {
    std::mutex mutex;
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    bool answer = true;
    std::string path;
};

// A local static is built on first use, and the language makes that first use thread-safe; the
// mutex inside guards what follows.
State& state() {
    static State s;
    return s;
}

// Unfolds continuation lines (a line starting with a blank or tab continues
// the one before) and drops the line ends.
std::vector<std::string> unfoldedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The carriage return goes before lines are joined, or it would end up in the middle of a
        // folded value. Only the first blank of a continuation is dropped: "010-1234" followed by
        // "  5678" gives "010-1234 5678". A continuation with no line before it is kept as a line
        // of its own.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

// An escaped n or N becomes a line break, any other escaped character stands for itself, and a
// lone backslash at the very end is kept.
std::string unescaped(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char c = v[++i];
            out += (c == 'n' || c == 'N') ? '\n' : c;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The components of a structured value, split at unescaped ';'.
std::vector<std::string> components(const std::string& v) {
    // Escaped pairs are copied whole and undone only after the split, otherwise "\;" would look
    // like a separator. "Li\;Wang;Lei" gives "Li;Wang" and "Lei"; an empty value gives one empty
    // part.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            parts.back() += v.substr(i, 2);
            ++i;
        } else if (v[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += v[i];
        }
    }
    for (auto& p : parts) p = unescaped(p);
    return parts;
}

// Changes ASCII letters only, so UTF-8 bytes pass through untouched and the result does not depend
// on the locale.
std::string upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Looks anywhere in the parameter text, and the first match in this order wins: "TYPE=HOME,CELL"
// is "mobile".
std::string phoneLabel(const std::string& params) {
    const std::string p = upper(params);
    if (p.find("CELL") != std::string::npos) return "mobile";
    if (p.find("HOME") != std::string::npos) return "home";
    if (p.find("WORK") != std::string::npos) return "work";
    return "other";
}

}  // namespace addressbook_detail

AuthorizationStatus AddressBook::authorizationStatus() {
    auto& s = addressbook_detail::state();
    std::lock_guard lock(s.mutex);
    return s.status;
}

void AddressBook::setAuthorizationStatus(AuthorizationStatus status) {
    auto& s = addressbook_detail::state();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

void AddressBook::setAccessAnswer(bool grant) {
    auto& s = addressbook_detail::state();
    std::lock_guard lock(s.mutex);
    s.answer = grant;
}

// The status changes during the call itself, before the completion is heard and even when there is
// none. The completion runs after the lock is released, so it may call back into AddressBook
// without blocking on the mutex.
void AddressBook::requestAccess(std::function<void(bool granted)> completion) {
    bool granted = false;
    {
        auto& s = addressbook_detail::state();
        std::lock_guard lock(s.mutex);
        if (s.status == AuthorizationStatus::NotDetermined)
            s.status = s.answer ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
        granted = s.status == AuthorizationStatus::Authorized;
    }
    if (!completion) return;
    ns::dispatchAsync(ns::mainQueue(), [completion = std::move(completion), granted] { completion(granted); });
}

std::string AddressBook::contactsPath() {
    auto& s = addressbook_detail::state();
    std::lock_guard lock(s.mutex);
    // The override wins over the setting, and the setting over the default path.
    if (!s.path.empty()) return s.path;
    // A run can be pointed at a sample book.
    if (auto configured = ns::Settings::shared()->string("addressBook.path"); !configured.empty()) return configured;
    return ns::homeDirectory() + "/Library/AddressBook/contacts.vcf";
}

void AddressBook::setContactsPath(std::string path) {
    auto& s = addressbook_detail::state();
    std::lock_guard lock(s.mutex);
    s.path = std::move(path);
}

std::vector<Person> AddressBook::people() {
    if (authorizationStatus() != AuthorizationStatus::Authorized) return {};
    // Read as the other home files are: a regular file of bounded size only.
    auto data = ns::FileManager::defaultManager()->readData(contactsPath());
    return data ? parseVCards(std::string(data->begin(), data->end())) : std::vector<Person>{};
}

std::vector<Person> AddressBook::parseVCards(const std::string& text) {
    using namespace addressbook_detail;
    std::vector<Person> out;
    Person current;
    std::string fullName;
    bool inCard = false;
    for (const auto& line : unfoldedLines(text)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // A group prefix is cut only when the dot comes before any ';', so a dot inside the
        // parameters stays. Without parameters find gives npos, the largest value, and the
        // comparison still holds.
        std::string head = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        // A group prefix ("item1.TEL") names no other property.
        if (const auto dot = head.find('.'); dot != std::string::npos && dot < head.find(';')) head = head.substr(dot + 1);
        const auto semi = head.find(';');
        const std::string name = upper(head.substr(0, semi));
        const std::string params = semi == std::string::npos ? std::string() : head.substr(semi + 1);
        // A BEGIN inside an open card starts afresh, which drops the card that was never ended.
        if (name == "BEGIN" && upper(value) == "VCARD") {
            inCard = true;
            current = Person();
            fullName.clear();
        } else if (!inCard) {
            continue;
        } else if (name == "END" && upper(value) == "VCARD") {
            inCard = false;
            // Built at END, so N and FN may come in either order within the card.
            current.compositeName = current.lastName + current.firstName;
            if (current.compositeName.empty()) current.compositeName = fullName;
            // Taken before the push, so the first person gets 1, and dropped cards use up no
            // number.
            current.recordId = static_cast<std::int32_t>(out.size() + 1);
            out.push_back(std::move(current));
        } else if (name == "N") {
            const auto parts = components(value);
            current.lastName = parts.size() > 0 ? parts[0] : "";
            current.firstName = parts.size() > 1 ? parts[1] : "";
        } else if (name == "FN") {
            fullName = unescaped(value);
        } else if (name == "TEL") {
            std::string number = unescaped(value);
            // The prefix comes off before the test for emptiness, so a bare "tel:" adds no phone.
            if (number.rfind("tel:", 0) == 0) number = number.substr(4);
            if (!number.empty()) current.phones.push_back({phoneLabel(params), number});
        }
    }
    return out;
}

}  // namespace ab
