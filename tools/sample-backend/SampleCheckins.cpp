/*
 * Keeps, for each session, what its check-in calls did to a ticket's coupon and rewrites later
 * replies to agree with it. amend is the way in for API replies: it picks the reply by API name,
 * stores check-ins and seat changes in the session's coupons, and lays the stored seat and state
 * over the reply. handle serves the cancel page, finding the coupon through a token that
 * amendSeatInfo put in the page's address, and checkinOf reads one coupon's state. All three work
 * under mutex_. A coupon's checkedIn has three states: true for checked in, false for cancelled,
 * and unset while the session has done neither, in which case the reply's own data stands.
 * Boarding codes are drawn here as QR pictures in PNG form, and wallet passes are packed as ZIP
 * archives.
 */
#include "SampleCheckins.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <regex>
#include <vector>

#include "HttpServer.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/TicketNumber.h"
#include "ns/Crypto.h"
#include "ns/Json.h"
#include "ns/SharedLibrary.h"
#include "ns/String.h"

namespace sample_checkins_detail {

// The few members of libqrencode's QRcode this file reads.
struct QRcode {
    // The library fills this struct and it is read through a pointer, so the order and types of
    // the members must match the library's own layout.
    int version;
    int width;
    unsigned char* data;  // width * width modules, bit 0 set for a dark one
};
using EncodeString = QRcode* (*)(const char*, int version, int level, int hint, int caseSensitive);
using FreeCode = void (*)(QRcode*);
// The values of QR_ECLEVEL_M and QR_MODE_8, written out because the library's header is not
// included.
constexpr int kLevelM = 1, kMode8 = 2;

// The library is opened at run time, so the program starts without it. ok must be checked before
// calling through either pointer, as qrPicture does.
struct QrLibrary {
    EncodeString encode = nullptr;
    FreeCode free = nullptr;
    bool ok = false;
    QrLibrary() {
        ok = ns::openLibrary("libqrencode.so.4", {{"QRcode_encodeString", reinterpret_cast<void**>(&encode)},
                                                  {"QRcode_free", reinterpret_cast<void**>(&free)}});
    }
};

const QrLibrary& qrLibrary() {
    // A function-local static: the library is opened on the first call only, and C++ makes that
    // first call safe between threads.
    static const QrLibrary library;
    return library;
}

// Highest byte first, the order PNG uses for lengths, sizes and checksums. The two functions below
// write lowest byte first, as ZIP wants, so the helpers are not interchangeable.
void put32(ns::Data& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void put16le(ns::Data& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32le(ns::Data& out, std::uint32_t v) {
    // Low half first: 0x04034b50 comes out as the bytes 50 4B 03 04, the "PK" mark that opens a
    // ZIP entry.
    put16le(out, v & 0xFFFF);
    put16le(out, v >> 16);
}

// Appends one chunk: length, type, body, checksum. The length counts the body alone, while the
// checksum covers type and body together, hence the joined copy in typed. type must have at least
// four characters.
void pngChunk(ns::Data& out, const char* type, const ns::Data& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    ns::Data typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An 8-bit grey PNG of the pixels, rows of width bytes.
std::optional<ns::Data> png(const std::vector<std::uint8_t>& pixels, std::uint32_t width) {
    // width must be above zero and divide pixels.size() evenly, since the loop copies whole rows
    // and the height in the header is the quotient.
    ns::Data raw;
    for (std::size_t row = 0; row * width < pixels.size(); ++row) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), pixels.begin() + row * width, pixels.begin() + (row + 1) * width);
    }
    // compressBound gives the worst-case size, so the buffer cannot be too small. compress then
    // writes the real size back into packedSize, and the buffer is cut to it so that no padding
    // ends up in the IDAT chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    ns::Data packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return std::nullopt;
    packed.resize(packedSize);
    ns::Data out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ns::Data header;
    put32(header, width);
    put32(header, static_cast<std::uint32_t>(pixels.size() / width));
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8 bits, grey, deflate, no filter, no interlace
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

// Bytes as a list of numbers. With signedBytes set, those above 127 are written as negative: 0x89
// is 137 unsigned and 137 - 256 = -119 signed.
ns::Value bytesValue(const ns::Data& bytes, bool signedBytes) {
    ns::Value out = ns::Value::emptyArray();
    for (std::uint8_t b : bytes) out.append(signedBytes && b > 127 ? static_cast<long>(b) - 256 : static_cast<long>(b));
    return out;
}

// Nil becomes "", so the many text(...).empty() tests below treat a missing member and an empty
// one alike.
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

// The member's value for writing, created as a dictionary when missing.
ns::Value& member(ns::Value& v, const char* key) {
    // A value of another kind is replaced by an empty dictionary, so whatever it held is lost.
    if (!v.isDictionary()) v = ns::Value::emptyDictionary();
    ns::Dictionary& d = v.mutableDictionary();
    if (!d.contains(key)) d.set(key, ns::Value::emptyDictionary());
    return d[key];
}

bool succeeded(const ns::Value& pdata) { return pdata.isDictionary() && pdata["errCode"].integerValue() == 0; }

// A list short enough to fill in.
bool fillable(const ns::Value& list) { return list.isArray() && list.count() <= SampleCheckins::kMaxFilled; }

// "34A" as the code's four-character seat field "034A"; "U34A" keeps its deck letter out.
std::string seatField(std::string seat) {
    // The deck letter goes before the padding. "U34A" becomes "34A" and then "034A", "7C" becomes
    // "007C", and an empty seat becomes "0000".
    if (!seat.empty() && (seat[0] == 'U' || seat[0] == 'u')) seat.erase(0, 1);
    while (seat.size() < 4) seat.insert(seat.begin(), '0');
    // A seat longer than four characters keeps its last four, so the field's width never changes.
    return seat.substr(seat.size() - 4);
}

}  // namespace sample_checkins_detail

// Draws the text as a QR code and returns it as a PNG, or nothing when the library did not open,
// the text is empty, or encoding or packing fails. Callers then keep the code they had.
std::optional<ns::Data> SampleCheckins::qrPicture(const std::string& text) {
    namespace d = sample_checkins_detail;
    const auto& lib = d::qrLibrary();
    if (!lib.ok || text.empty()) return std::nullopt;
    // Version 0 lets the library choose the smallest symbol that holds the text; the final 1 keeps
    // upper and lower case apart.
    d::QRcode* code = lib.encode(text.c_str(), 0, d::kLevelM, d::kMode8, 1);
    if (!code) return std::nullopt;
    constexpr int kScale = 6, kMargin = 2;
    // The margin is counted in modules on both sides. A symbol 21 modules wide gives 21 + 4 = 25
    // modules, so a picture of 25 * 6 = 150 pixels a side.
    const int modules = code->width + 2 * kMargin;
    const auto side = static_cast<std::uint32_t>(modules * kScale);
    // Starts all white, which also gives the margin; the loops below paint the dark modules only.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side, 255);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // The other bits of a module byte carry the library's own marks, so the byte must be
            // masked and not compared with 1. A dark module at x = 0, y = 0 fills pixels 12 to 17
            // in both directions.
            if (!(code->data[y * code->width + x] & 1)) continue;
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx)
                    pixels[static_cast<std::size_t>((y + kMargin) * kScale + dy) * side +
                           static_cast<std::size_t>((x + kMargin) * kScale + dx)] = 0;
        }
    // The symbol belongs to the library and goes back through its own free function. The modules
    // are already copied into pixels, so nothing reads it afterwards.
    lib.free(code);
    return d::png(pixels, side);
}

// Text and picture change together or not at all, so that the two never disagree when no picture
// can be drawn. The code's own "signed" member decides how the bytes are written.
void SampleCheckins::redrawCode(ns::Value& code, const std::string& text) {
    if (auto picture = qrPicture(text)) {
        code.set("text", text);
        code.set("buf", sample_checkins_detail::bytesValue(*picture, code["signed"].boolValue()));
    }
}

// Draws the picture for a code that has text but no "buf". An existing picture is kept, and a code
// without text stays as it is.
void SampleCheckins::drawMissingCode(ns::Value& holder) {
    if (!holder.isDictionary() || !holder["bdPassCode"].isDictionary() || holder["bdPassCode"]["buf"].exists()) return;
    const std::string text = sample_checkins_detail::text(holder["bdPassCode"]["text"]);
    if (!text.empty()) redrawCode(holder.mutableDictionary()["bdPassCode"], text);
}

// Puts the seat into a boarding code's text. The pattern looks for seat field, four-digit number
// and blank, as in "034A0001 ", and only its first four characters are replaced: with seat "7C" it
// reads "007C0001 ". Text without such a part comes back unchanged.
std::string SampleCheckins::codeTextWithSeat(const std::string& text, const std::string& seat) {
    static const std::regex field("[0-9]{3}[A-Z][0-9]{4} ");
    std::smatch m;
    if (!std::regex_search(text, m, field)) return text;
    std::string out = text;
    out.replace(static_cast<std::size_t>(m.position(0)), 4, sample_checkins_detail::seatField(seat));
    return out;
}

// Builds a ZIP in memory with pass.json and a manifest.json that holds the SHA-1 of the first. The
// pass is serialized once, because the hash must match the stored bytes exactly. Each entry is
// written to out while its directory record gathers in directory, which is appended at the end.
ns::Data SampleCheckins::passArchive(const ns::Value& passJson) {
    namespace d = sample_checkins_detail;
    const std::string pass = ns::json::write(passJson);
    const ns::Value manifestJson =
        ns::Value::dictionary({{"pass.json", ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf(pass)))}});
    const std::string manifest = ns::json::write(manifestJson);
    ns::Data out, directory;
    std::uint32_t count = 0;
    for (const auto& [name, body] :
         {std::pair<std::string, std::string>{"pass.json", pass}, {"manifest.json", manifest}}) {
        // Taken before the entry's header is written: the directory record must point at where
        // that header starts.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        const auto size = static_cast<std::uint32_t>(body.size());
        // Local header: stored, no flags, no time.
        d::put32le(out, 0x04034b50);
        // Version needed (20 for 2.0), flags, method 0 for stored, time and date.
        for (std::uint32_t v : {20u, 0u, 0u, 0u, 0u}) d::put16le(out, v);
        d::put32le(out, crc);
        // Packed and unpacked size are the same number because the body is stored without
        // compression.
        d::put32le(out, size);
        d::put32le(out, size);
        d::put16le(out, static_cast<std::uint32_t>(name.size()));
        d::put16le(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), body.begin(), body.end());
        d::put32le(directory, 0x02014b50);
        // As in the local header, but with the version that made the entry in front, hence one
        // value more.
        for (std::uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) d::put16le(directory, v);
        d::put32le(directory, crc);
        d::put32le(directory, size);
        d::put32le(directory, size);
        d::put16le(directory, static_cast<std::uint32_t>(name.size()));
        // Lengths of the extra field and the comment, disk number and internal attributes, all
        // unused here; the 32-bit zero after them is the external attributes.
        for (std::uint32_t v : {0u, 0u, 0u, 0u}) d::put16le(directory, v);
        d::put32le(directory, 0);
        d::put32le(directory, offset);
        directory.insert(directory.end(), name.begin(), name.end());
        ++count;
    }
    // Must be read before the directory is appended, while out.size() is still the place where it
    // will begin.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    d::put32le(out, 0x06054b50);
    // This disk, the disk holding the directory, entries on this disk and entries in total. The
    // last two agree because the archive is in one piece.
    for (std::uint32_t v : {0u, 0u, count, count}) d::put16le(out, v);
    d::put32le(out, static_cast<std::uint32_t>(directory.size()));
    d::put32le(out, directoryOffset);
    d::put16le(out, 0);
    return out;
}

// Tries the exact ticket first and then compares it with each stored one. The pointer leads into
// the session's own coupon, so writing through it changes the stored state; nullptr means the
// session knows no such ticket.
SampleCheckins::Coupon* SampleCheckins::find(Session& s, const std::string& ticket) {
    auto it = s.coupons.find(ticket);
    if (it != s.coupons.end()) return &it->second;
    // The trip records write some tickets without their dash.
    for (auto& [t, c] : s.coupons)
        if (ticket_number::same(ticket, t)) return &c;
    return nullptr;
}

// One token per session and ticket: asking again returns the one already issued, so repeated
// seat-info replies carry the same cancel address. The running number at the end keeps tokens
// distinct even if the random parts were equal.
std::string SampleCheckins::tokenFor(const std::string& sid, const std::string& ticket) {
    for (const auto& [token, owner] : tokens_)
        if (owner.first == sid && owner.second == ticket) return token;
    const std::string token = ns::crypto::hexString(ns::crypto::randomBytes(6)) + std::to_string(nextToken_++);
    tokens_[token] = {sid, ticket};
    return token;
}

// Stores the passengers a successful check-in reply accepted. Reply entry i belongs to request
// message i, so the lists are matched by position; an entry with a result code other than "0" is
// skipped without shifting the rest.
void SampleCheckins::recordCheckin(Session& s, const ns::Value& params, const ns::Value& pdata, const ns::Date& now) {
    using sample_checkins_detail::text;
    if (!sample_checkins_detail::succeeded(pdata)) return;
    const ns::Value& messages = params["c2sPaCheckInMessages"];
    const ns::Value& trip = pdata["checkinTravelInfo"];
    const ns::Value& infos = pdata["passengerInfos"];
    if (!infos.isArray()) return;
    for (std::size_t i = 0; i < infos.count(); ++i) {
        const ns::Value& e = infos[i];
        if (text(e["resultCode"]) != "0") continue;
        const ns::Value& message = messages.isArray() && i < messages.count() ? messages[i] : ns::Value();
        // The ticket as the request wrote it is preferred; the reply's is used when the request
        // has none at this position. Without either there is no key to store under.
        std::string ticket = text(message["tktNo"]);
        if (ticket.empty()) ticket = text(e["tktNum"]);
        if (ticket.empty()) continue;
        Coupon& c = s.coupons[ticket];
        c.ticket = ticket;
        // This and the next tests let an empty reply field leave what was learned earlier in
        // place.
        if (!text(e["coupon"]).empty()) c.coupon = text(e["coupon"]);
        if (!text(trip["fltno"]).empty()) c.flight = text(trip["fltno"]);
        if (!text(trip["flightDate"]).empty()) c.date = text(trip["flightDate"]);
        if (!text(trip["deptCode"]).empty()) c.dept = text(trip["deptCode"]);
        if (!text(trip["destCode"]).empty()) c.dest = text(trip["destCode"]);
        if (!text(e["passengerName"]).empty()) c.name = text(e["passengerName"]);
        // The seat in the reply wins over the one asked for. Unlike the fields above it is always
        // overwritten, so a seat from an earlier check-in cannot linger.
        c.seat = text(e["paSeatNum"]).empty() ? text(message["selectedSeatNum"]) : text(e["paSeatNum"]);
        // Also brings a cancelled coupon back to checked in.
        c.checkedIn = true;
        c.changed = now;
    }
}

// A seat change concerns one ticket, so only the reply's first passenger is read. It counts as a
// check-in too, even for a coupon not seen before; flight and name are not touched here.
void SampleCheckins::recordChange(Session& s, const ns::Value& params, const ns::Value& pdata, const ns::Date& now) {
    using sample_checkins_detail::text;
    if (!sample_checkins_detail::succeeded(pdata)) return;
    const ns::Value& e = pdata["passengerInfos"][0];
    const std::string ticket = text(params["tktNum"]);
    if (ticket.empty() || text(e["resultCode"]) != "0") return;
    Coupon& c = s.coupons[ticket];
    c.ticket = ticket;
    c.seat = text(e["paSeatNum"]).empty() ? text(params["selectedSeatNum"]) : text(e["paSeatNum"]);
    c.checkedIn = true;
    c.changed = now;
}

// Gathers the descriptive fields of a coupon from any reply that mentions it, creating the coupon
// if needed. Seat, checkedIn and the time of change are left alone, so reading a reply never
// counts as checking in.
void SampleCheckins::learn(Session& s, const std::string& ticket, const ns::Value& trip, const ns::Value& passenger) {
    using sample_checkins_detail::text;
    if (ticket.empty()) return;
    Coupon& c = s.coupons[ticket];
    c.ticket = ticket;
    // The first key with a non-empty value wins; if none has one, the field keeps its old value.
    auto take = [](std::string& field, const ns::Value& from, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (!text(from[key]).empty()) {
                field = text(from[key]);
                return;
            }
    };
    // The replies name the same thing differently, so the accepted spellings are listed in order
    // of preference.
    take(c.flight, trip, {"fltno", "flightNo", "flightNum"});
    take(c.date, trip, {"flightDate"});
    take(c.dept, trip, {"deptCode", "dept"});
    take(c.dest, trip, {"destCode", "dest"});
    take(c.deptCity, trip, {"deptCityName"});
    take(c.destCity, trip, {"destCityName"});
    take(c.name, passenger, {"passengerName"});
    take(c.coupon, passenger, {"coupon"});
}

// Brings a seat map in line with the session: seats held by its other checked-in coupons on the
// same flight and date are marked taken, and the traveller's own seat is shown as stored.
void SampleCheckins::amendSeatMap(Session& s, const ns::Value& params, ns::Value& pdata) {
    using sample_checkins_detail::text;
    if (!sample_checkins_detail::succeeded(pdata)) return;
    const ns::Value& trip = pdata["checkinTravelInfo"];
    const std::string ticket = text(params["tktNo"]), flight = text(trip["fltno"]), date = text(trip["flightDate"]);
    learn(s, text(pdata["passengerInfo"]["tktNum"]), trip, pdata["passengerInfo"]);
    // The seats the session's other coupons hold on this flight are taken.
    std::vector<std::string> held;
    for (const auto& [t, c] : s.coupons)
        if (t != ticket && c.checkedIn.value_or(false) && !c.seat.empty() && c.flight == flight && c.date == date)
            held.push_back(c.seat);
    // Looked up after learn, which may just have added this coupon.
    const Coupon* own = find(s, ticket);
    if (!held.empty() && sample_checkins_detail::fillable(pdata["seatMapInfo"])) {
        // The map is nested as decks, rows and cells. A level that is not a list, or is longer
        // than kMaxFilled, is passed over unchanged.
        for (auto& deck : pdata.mutableDictionary()["seatMapInfo"].mutableArray()) {
            if (!sample_checkins_detail::fillable(deck)) continue;
            for (auto& row : deck.mutableArray()) {
                if (!sample_checkins_detail::fillable(row)) continue;
                for (auto& cell : row.mutableArray())
                    if (cell.isDictionary() && std::find(held.begin(), held.end(), text(cell["seatNum"])) != held.end())
                        cell.set("seatType", "C");
            }
        }
    }
    // Tests whether checkedIn is set, not whether it is true: a cancelled coupon gets empty seats,
    // while an unset one keeps the reply's.
    if (own && own->checkedIn && pdata["passengerInfo"].isDictionary()) {
        ns::Value& p = pdata.mutableDictionary()["passengerInfo"];
        p.set("paSeatNum", *own->checkedIn ? own->seat : std::string());
        p.set("selectedSeatNum", *own->checkedIn ? own->seat : std::string());
    }
}

// Handles three cases: a cancelled coupon gets an error, a failed reply is rebuilt from the
// session's coupon if that is checked in, and a good reply gets the stored seat with a code
// redrawn to match.
void SampleCheckins::amendSeatInfo(const std::string& sid, Session& s, const ns::Value& params, ns::Value& pdata,
                                   const std::string& base) {
    namespace d = sample_checkins_detail;
    using d::text;
    const std::string ticket = text(params["tktNum"]);
    Coupon* c = find(s, ticket);
    // Comes before the success test, so that a cancelled coupon is refused even when the reply
    // files still show it as checked in.
    if (c && c->checkedIn && !*c->checkedIn) {
        pdata = ns::Value::dictionary({{"errCode", 5}, {"errMsg", "该客票未值机或已取消值机"}});
        return;
    }
    if (!d::succeeded(pdata)) {
        // A coupon this session checked in, of which the files know nothing.
        if (!c || !c->checkedIn || c->flight.empty()) return;
        // checkedIn can only be true here, as false has returned above. bdPassCode is left without
        // text on purpose of the steps below, which compose the text and draw the picture.
        pdata = ns::Value::dictionary({
            {"errCode", 0},
            {"checkinTravelInfo",
             ns::Value::dictionary(
                 {{"fltno", c->flight}, {"flightDate", c->date}, {"deptCode", c->dept}, {"destCode", c->dest}})},
            {"passengerInfo",
             ns::Value::dictionary(
                 {{"passengerName", c->name}, {"tktNum", ticket}, {"coupon", c->coupon}, {"paSeatNum", c->seat}})},
            {"boardingPass",
             ns::Value::dictionary({{"isSupport", 1},
                                    {"boardingPassAttention", "电子登机牌可直接扫码登机"},
                                    {"guideUrl", base + "/web/checkin/boarding-pass-guide.html"},
                                    {"guideUrlDes", "电子登机牌使用说明（部分机场需到柜台换取纸质登机牌）"},
                                    {"title", "电子登机牌"},
                                    {"des", "点击二维码查看详情"},
                                    {"bdPassCode", ns::Value::dictionary({{"type", "QR"}, {"signed", true}})}})},
            {"isAllowedModifySeat", 1},
            {"isAllowedCancel", 1},
            {"pwUrl", base + "/web/checkin/cancel.html?tktNo=" + ticket + "&coupon=" + c->coupon},
        });
    }
    // The coupon may not have existed at the first lookup, so it is looked up again once learn has
    // run.
    learn(s, ticket, pdata["checkinTravelInfo"], pdata["passengerInfo"]);
    c = find(s, ticket);
    if (c && c->checkedIn.value_or(false)) {
        d::member(pdata, "passengerInfo").set("paSeatNum", c->seat);
        ns::Value& pass = d::member(pdata, "boardingPass");
        if (pass["bdPassCode"].isDictionary()) {
            ns::Value& code = pass.mutableDictionary()["bdPassCode"];
            // Without a text one is composed. Flight "CA1234" from PEK to SHA in seat "12A" ends
            // in "PEKSHACA 1234 012A0001 100", a form in which codeTextWithSeat can find the seat
            // again. The size test matters because substr(2) throws on a string shorter than two
            // characters.
            const std::string codeText =
                text(code["text"]).empty()
                    ? "M1ZHOU/XIAO E" + c->flight + " " + c->dept + c->dest + c->flight.substr(0, 2) + " " +
                          (c->flight.size() > 2 ? c->flight.substr(2) : "") + " " + d::seatField(c->seat) + "0001 100"
                    : codeTextWithSeat(text(code["text"]), c->seat);
            redrawCode(code, codeText);
        }
    } else if (pdata["boardingPass"].isDictionary()) {
        // Not checked in by this session: the reply's seat and text stay, and only a missing
        // picture is added.
        drawMissingCode(pdata.mutableDictionary()["boardingPass"]);
    }
    // The cancel page tells the back end through a token of this coupon.
    if (pdata["pwUrl"].isString() && !ticket.empty()) {
        // The address may already have a query, as the one built above does; then the token
        // follows "&", otherwise "?".
        std::string url = text(pdata["pwUrl"]);
        url += (url.find('?') == std::string::npos ? "?" : "&") + std::string("token=") + tokenFor(sid, ticket);
        pdata.set("pwUrl", url);
    }
}

// Rebuilds the check-in list in two passes: the reply's records without the cancelled ones, then
// the session's check-ins that the reply did not list.
void SampleCheckins::amendHistory(Session& s, ns::Value& pdata) {
    using sample_checkins_detail::text;
    if (!pdata.isDictionary() || !sample_checkins_detail::fillable(pdata["records"])) return;
    ns::Value records = ns::Value::emptyArray();
    std::vector<std::string> listed;
    for (const auto& r : pdata["records"].asArray()) {
        const std::string ticket = text(r["tktNum"]);
        // A record holds flight and passenger fields side by side, so it serves as both sources.
        learn(s, ticket, r, r);
        Coupon* c = find(s, ticket);
        if (c && c->checkedIn && !*c->checkedIn) continue;  // cancelled: no longer a check-in
        ns::Value record = r;
        if (c && c->checkedIn.value_or(false)) {
            record.set("paSeatNum", c->seat);
            record.set("tktStatus", "CHECKED IN");
        }
        // Remembered so that the second pass does not add this ticket again.
        listed.push_back(ticket);
        records.append(record);
    }
    // Only checked-in coupons are added; those merely learned from a reply are not check-ins.
    for (const auto& [ticket, c] : s.coupons) {
        if (!c.checkedIn.value_or(false) || std::find(listed.begin(), listed.end(), ticket) != listed.end()) continue;
        records.append(ns::Value::dictionary({
            {"certId", "110101199001011234"},
            {"certType", "0"},
            {"coupon", c.coupon},
            {"deptCode", c.dept},
            {"destCode", c.dest},
            {"flightDate", c.date},
            {"passengerName", c.name},
            {"paSeatNum", c.seat},
            {"surName", ns::utf16Substring(c.name, 0, 1)},
            {"tktNum", ticket},
            {"flightNum", c.flight},
            {"tktStatus", "CHECKED IN"},
            {"isEboardingPassSupport", true},
        }));
    }
    pdata.set("records", records);
}

// A cancelled coupon is refused first, whatever the reply says. For one checked in here, the seat
// and the code's text and picture are replaced together.
void SampleCheckins::amendBoardingPass(Session& s, const ns::Value& params, ns::Value& pdata) {
    namespace d = sample_checkins_detail;
    using d::text;
    const std::string ticket = text(params["tktNo"]);
    Coupon* c = find(s, ticket);
    if (c && c->checkedIn && !*c->checkedIn) {
        pdata = ns::Value::dictionary({{"errCode", 6}, {"errMsg", "该客票未值机，暂无登机牌"}});
        return;
    }
    if (!d::succeeded(pdata)) return;
    learn(s, ticket, pdata, pdata);
    c = find(s, ticket);
    // No check-in by this session, so the reply's own seat is right and at most the picture is
    // missing.
    if (!c || !c->checkedIn.value_or(false)) return drawMissingCode(pdata);
    // Sets the seat only under the names the reply already uses and adds neither.
    for (const char* key : {"seatNo", "pseatnum"})
        if (pdata.contains(key)) pdata.set(key, c->seat);
    if (pdata["bdPassCode"].isDictionary() && !text(pdata["bdPassCode"]["text"]).empty()) {
        ns::Value& code = pdata.mutableDictionary()["bdPassCode"];
        redrawCode(code, codeTextWithSeat(text(code["text"]), c->seat));
    }
}

// Takes the whole reply and not just pdata, because a cancelled coupon also changes the top-level
// "code". A ticket the session does not know leaves the reply as it is.
void SampleCheckins::amendWalletPass(Session& s, ns::Value& reply, const std::string& ticket) {
    using sample_checkins_detail::text;
    Coupon* c = find(s, ticket);
    if (!c) return;
    if (c->checkedIn && !*c->checkedIn) {
        reply.set("code", 1);
        sample_checkins_detail::member(reply, "presp").set("pdata", ns::Value::emptyDictionary());
        return;
    }
    ns::Value& presp = sample_checkins_detail::member(reply, "presp");
    // Only a pass the reply already carries is replaced, and only once the flight is known, since
    // the description is built from it.
    if (!presp["pdata"]["pkPassData"].isArray() || c->flight.empty()) return;
    // The pass of this ticket, with the seat it holds now.
    const std::string from = c->deptCity.empty() ? c->dept : c->deptCity;
    const std::string to = c->destCity.empty() ? c->dest : c->destCity;
    std::string description = c->flight + " " + from + "-" + to + " 登机牌";
    ns::Value secondary = ns::Value::array({ns::Value::dictionary({{"key", "passenger"}, {"value", c->name}}),
                                            ns::Value::dictionary({{"key", "date"}, {"value", c->date}})});
    // A pass for a coupon without a stored check-in has no seat, neither in the description nor
    // among the fields.
    if (c->checkedIn.value_or(false) && !c->seat.empty()) {
        description += " 座位" + c->seat;
        secondary.append(ns::Value::dictionary({{"key", "seat"}, {"value", c->seat}}));
    }
    const ns::Value pass = ns::Value::dictionary({
        {"formatVersion", 1},
        {"passTypeIdentifier", "pass.com.zelvane.boarding"},
        {"serialNumber", ticket + "-" + c->coupon},
        {"teamIdentifier", "ZELVANE"},
        {"organizationName", "云翼行记"},
        {"description", description},
        {"boardingPass",
         ns::Value::dictionary(
             {{"transitType", "PKTransitTypeAir"},
              {"primaryFields", ns::Value::array({ns::Value::dictionary({{"key", "from"}, {"value", c->dept}}),
                                                  ns::Value::dictionary({{"key", "to"}, {"value", c->dest}})})},
              {"secondaryFields", secondary}})},
    });
    // Written as 0 to 255, unlike the boarding codes, whose "signed" member decides.
    presp.mutableDictionary()["pdata"].set("pkPassData", sample_checkins_detail::bytesValue(passArchive(pass), false));
}

void SampleCheckins::amend(const std::string& api, const ns::Value& envelope, ns::Value& reply, const std::string& base,
                           const ns::Date& now, sample_state::Effect effect) {
    using sample_checkins_detail::text;
    static const char* const kApis[] = {"API_CHECKIN_PACHECKIN",      "API_CHECKIN_CHANGESEAT",
                                        "API_CHECKIN_SHOWSEATMAP",    "API_CHECKIN_GETJOURNEY",
                                        "API_CHECKIN_GETSEATINFO",    "API_CHECKIN_GETCHECKINRECORD",
                                        "API_TICKET_GETBOARDINGPASS", "API_TICKET_PASS",
                                        "API_CHECKIN_QUESTIONHOME",   "API_TICKET_BOARDCARD"};
    // Other APIs leave here before the lock is taken and with their reply untouched.
    if (std::find(std::begin(kApis), std::end(kApis), api) == std::end(kApis)) return;
    if (!reply.isDictionary() || !reply["presp"].isDictionary()) return;
    // As the programs read it: "abc" or null is no success.
    if (BaseResponse::perrcodeOf(reply["presp"]["perrcode"]) != 0) return;
    const std::string sid = text(envelope["rsid"]);
    const ns::Value& params = envelope["rparams"];
    // Held to the end of the function. putBack is declared after it and so is destroyed first,
    // which keeps its work on sessions_ under the lock; it also has to stand before the first use
    // of sessions_ below.
    std::lock_guard lock(mutex_);
    // The cancel tokens handed out stay: they name a coupon, not what it holds.
    const sample_state::PutBack putBack(effect, sessions_);
    Session& s = sessionFor(sid);
    ns::Value& pdata = sample_checkins_detail::member(reply, "presp").mutableDictionary()["pdata"];
    if (api == "API_CHECKIN_PACHECKIN") {
        recordCheckin(s, params, pdata, now);
    } else if (api == "API_CHECKIN_CHANGESEAT") {
        // Recorded first, so that the lookup below finds a coupon the session had not met before.
        recordChange(s, params, pdata, now);
        // The reply speaks of the coupon that changed.
        const Coupon* c = find(s, text(params["tktNum"]));
        if (c && pdata["passengerInfos"].isArray() && pdata["passengerInfos"].count() > 0) {
            // Fields the coupon does not know are left as the reply has them.
            ns::Value& e = pdata.mutableDictionary()["passengerInfos"].mutableArray()[0];
            const std::pair<const char*, const std::string*> fields[] = {{"flightNum", &c->flight},
                                                                         {"flightDate", &c->date},
                                                                         {"deptCode", &c->dept},
                                                                         {"destCode", &c->dest},
                                                                         {"passengerName", &c->name}};
            for (const auto& [key, value] : fields)
                if (!value->empty()) e.set(key, *value);
        }
    } else if (api == "API_CHECKIN_SHOWSEATMAP") {
        amendSeatMap(s, params, pdata);
    } else if (api == "API_CHECKIN_GETJOURNEY") {
        if (!sample_checkins_detail::fillable(pdata["s2cCheckinTravelInfo"])) return;
        for (auto& trip : pdata.mutableDictionary()["s2cCheckinTravelInfo"].mutableArray()) {
            if (!trip.isDictionary()) continue;
            const std::string ticket = text(trip["tktNo"]);
            // Each trip entry carries its own ticket number, so it feeds the coupon and is then
            // corrected from it.
            learn(s, ticket, trip, trip);
            const Coupon* c = find(s, ticket);
            // True gives "CHECKED IN", false "OPEN FOR USE"; with checkedIn unset the reply's
            // status stays.
            if (c && c->checkedIn) trip.set("tkStatus", *c->checkedIn ? "CHECKED IN" : "OPEN FOR USE");
        }
    } else if (api == "API_CHECKIN_GETSEATINFO") {
        amendSeatInfo(sid, s, params, pdata, base);
    } else if (api == "API_CHECKIN_GETCHECKINRECORD") {
        amendHistory(s, pdata);
    } else if (api == "API_TICKET_GETBOARDINGPASS") {
        amendBoardingPass(s, params, pdata);
    } else if (api == "API_TICKET_BOARDCARD") {
        // The watch's pass: its code carries the card's seat.
        const std::string codeText = text(pdata["bdPassCode"]["text"]), seat = text(pdata["boardCards"][0]["pseat"]);
        if (pdata["bdPassCode"].isDictionary() && !codeText.empty() && !seat.empty())
            redrawCode(pdata.mutableDictionary()["bdPassCode"], codeTextWithSeat(codeText, seat));
    } else if (api == "API_CHECKIN_QUESTIONHOME") {
        // A first-use guide: the session sees it once.
        if (pdata["showOverLay"].boolValue()) {
            // The old mark is read before it is set: the first reply still shows the guide, later
            // ones do not.
            if (s.guideShown) pdata.set("showOverLay", false);
            s.guideShown = true;
        }
    } else if (api == "API_TICKET_PASS") {
        // The request may name the ticket in either member; "tktNo" goes first.
        const std::string ticket = text(params["tktNo"]).empty() ? text(params["ticketNo"]) : text(params["tktNo"]);
        amendWalletPass(s, reply, ticket);
    }
}

// Only looks: an unknown session or ticket gives an empty Checkin and creates nothing. The seat is
// filled in only while the coupon is checked in.
SampleWorld::Checkin SampleCheckins::checkinOf(const std::string& sid, const std::string& ticket) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sid);
    const Coupon* c = it == sessions_.end() ? nullptr : find(it->second, ticket);
    if (!c) return {};
    return {c->checkedIn, c->checkedIn.value_or(false) ? c->seat : std::string(), c->changed};
}

// Returns false for any other path, leaving res untouched, and true once it has answered, also
// when the answer is 404.
bool SampleCheckins::handle(const sample_http::Request& req, sample_http::Response& res) {
    if (req.path != "/web/checkin/cancel-confirm") return false;
    res.contentType = "application/json; charset=utf-8";
    std::lock_guard lock(mutex_);
    auto it = tokens_.find(req.param("token"));
    // The token alone names session and ticket, so the page need not send either.
    Coupon* c = it == tokens_.end() ? nullptr : find(sessionFor(it->second.first), it->second.second);
    if (!c) {
        res.status = 404;
        res.body = R"({"result": 1, "message": "未找到该值机记录"})";
        return true;
    }
    // Set to false, not reset or erased: that value makes the seat-info and boarding-pass replies
    // refuse the ticket and the history drop it. An unset value would let the reply files' own
    // check-in show again.
    c->checkedIn = false;
    c->seat.clear();
    // Lets a reader of checkinOf see when the state last changed, as the recording functions do
    // with the time passed to them.
    c->changed = ns::Date::now();
    res.body = R"({"result": 0, "message": "已取消值机，座位已释放"})";
    return true;
}
