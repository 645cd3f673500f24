#pragma once
// The sample back end's check-in state: per session (the request's "rsid"),
// what the session's check-ins, seat changes and cancellations did to each
// coupon, laid over the sample replies so that every later answer agrees:
//
//   205 a passenger checked in (its "resultCode" 0) holds its seat;
//   203 a changed seat replaces the old one;
//   the cancel page's confirmation (GET /web/checkin/cancel-confirm?token=T,
//       the token the seat information's "pwUrl" carries) opens the coupon
//       again and frees its seat;
//   201 seats the session holds show as taken ("C"), the change-mode map
//       names the passenger's own seat;
//   206 the journey list's "tkStatus";
//   202, 81 the seat and a QR code of it; an open coupon has no seat
//       information and no boarding pass;
//   208 the history: records of checked-in coupons, none of cancelled ones;
//   83 the Wallet pass of the ticket asked for, with its seat;
//   368 the check-in questions' first-use guide ("showOverLay"): once a session;
//   80 the watch's pass: its code drawn with the card's seat.
//
// Every other reply that names a trip of the sample world reads its ticket
// status and seat through checkinOf(), which the back end hands the world's
// view of the session (SampleWorld.h): the reply files name those facts
// ({{trip:xiaozhou.HU7601.seat}}), so no list of APIs is kept here.
//
// After the reply file has chosen its case, amend() records what the call
// did and changes the values the state decides. Only replies whose "perrcode" reads 0
// (BaseResponse::perrcodeOf) are amended, and none with a list longer than
// kMaxFilled. The replies also teach it each
// ticket's flight, airports, date and name. The QR pictures are drawn with libqrencode when the system has it (the
// qrencode package's library); without it the reply keeps the file's picture.
// Safe across the server's worker threads.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "SampleState.h"
#include "SampleWorld.h"
#include "ns/Data.h"
#include "ns/Date.h"
#include "ns/Value.h"

namespace sample_http {
struct Request;
struct Response;
}  // namespace sample_http

class SampleCheckins {
public:
    // The longest list of a reply that is filled in; a longer one is answered as it is.
    static constexpr std::size_t kMaxFilled = 1000;

    // base: the back end's own address, for the cancel page's address; now: the moment of the answer.
    void amend(const std::string& apiName, const ns::Value& envelope, ns::Value& reply, const std::string& base,
               const ns::Date& now, sample_state::Effect effect = sample_state::Effect::Change);
    // The cancel page's confirmation; false for any other request.
    bool handle(const sample_http::Request& req, sample_http::Response& res);
    // What the session did to the ticket's coupon (dashes or not), as the sample world reads it.
    SampleWorld::Checkin checkinOf(const std::string& sid, const std::string& ticket);

    // The PNG of the text's QR code (6 pixels a module, a margin of 2);
    // none without libqrencode.
    static std::optional<ns::Data> qrPicture(const std::string& text);
    // A reply's code ({"text", "buf", "signed"}) drawn anew for text; left as
    // it is when no picture can be made.
    static void redrawCode(ns::Value& code, const std::string& text);
    // The code ("bdPassCode") of holder drawn from its text when the reply gives the text alone.
    static void drawMissingCode(ns::Value& holder);
    // The boarding-pass code text with its seat field ("033C0001") set to seat.
    static std::string codeTextWithSeat(const std::string& text, const std::string& seat);
    // A .pkpass archive (stored, not signed) of pass.json with its manifest.
    static ns::Data passArchive(const ns::Value& passJson);

private:
    // What the session's replies told of a coupon, and what its calls did.
    struct Coupon {
        std::string ticket, coupon = "1", flight, date, dept, dest, name, deptCity, destCity;
        std::optional<bool> checkedIn;  // none: as the reply files say
        std::string seat;               // while checked in
        std::optional<ns::Date> changed;  // the last check-in, seat change or cancel
    };
    struct Session {
        std::map<std::string, Coupon> coupons;  // by ticket number
        bool guideShown = false;                // the questions' guide was asked for once
    };

    Session& sessionFor(const std::string& sid) { return sessions_[sid]; }
    static Coupon* find(Session& s, const std::string& ticket);
    void recordCheckin(Session& s, const ns::Value& params, const ns::Value& pdata, const ns::Date& now);
    void recordChange(Session& s, const ns::Value& params, const ns::Value& pdata, const ns::Date& now);
    void amendSeatMap(Session& s, const ns::Value& params, ns::Value& pdata);
    void amendSeatInfo(const std::string& sid, Session& s, const ns::Value& params, ns::Value& pdata,
                       const std::string& base);
    void amendHistory(Session& s, ns::Value& pdata);
    // Keeps the flight, airports, date and name a reply gives of a ticket.
    static void learn(Session& s, const std::string& ticket, const ns::Value& trip, const ns::Value& passenger);
    void amendBoardingPass(Session& s, const ns::Value& params, ns::Value& pdata);
    void amendWalletPass(Session& s, ns::Value& reply, const std::string& ticket);
    std::string tokenFor(const std::string& sid, const std::string& ticket);

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::map<std::string, std::pair<std::string, std::string>> tokens_;  // token -> session, ticket
    long nextToken_ = 1;
};
