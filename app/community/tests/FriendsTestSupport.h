#pragma once
// Shared by the friends tests: an address book written as a vCard file, a
// loopback server that answers every call with the replies a test queues,
// and the files of the friends screens.

// The client posts its envelope as a form; batches of contacts pass the
// library's default limit for forms.
#ifndef CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH
#define CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH (1024 * 1024)
#endif
#include <httplib.h>

#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CommunityTestSupport.h"
#include "ab/AddressBook.h"
#include "app/community/ContactDataSource.h"
#include "ns/Json.h"
#include "ns/Sandbox.h"
#include "ns/UserDefaults.h"

namespace community_testing {

// Answers each POST with the next queued reply, then with the default one.
class ReplyServer {
public:
    explicit ReplyServer(ns::Value fallback) : fallback_(std::move(fallback)) {
        server_.Post(R"(.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            {
                std::lock_guard lock(mutex_);
                ++calls_;
                ns::Value reply = fallback_;
                if (!queue_.empty()) {
                    reply = queue_.front();
                    queue_.pop_front();
                }
                body = ns::json::write(reply);
            }
            res.set_content(body, "application/json");
        });
        // One request a connection: a connection kept open would hold stop() for
        // the whole keep-alive time (five seconds) at every test's end.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~ReplyServer() {
        server_.stop();
        thread_.join();
    }
    ReplyServer(const ReplyServer&) = delete;
    ReplyServer& operator=(const ReplyServer&) = delete;

    void queue(ns::Value reply) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(reply));
    }
    int calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<ns::Value> queue_;
    ns::Value fallback_;
    int calls_ = 0;
    int port_ = -1;
};

inline ns::Value success(const ns::Value& pdata) { return app_testing::CallCatcher::envelope(pdata); }
inline ns::Value refusal() { return app_testing::CallCatcher::envelope(ns::Value(), 1, "上传失败"); }
inline ns::Value friendEntry(const std::string& id, const std::string& name, const std::string& mobile) {
    return ns::Value::dictionary({{"id", ns::Value(id)},
                                  {"clientId", ns::Value("c" + id)},
                                  {"name", ns::Value(name)},
                                  {"mobile", ns::Value(mobile)},
                                  {"isuser", "1"},
                                  {"isTwitterBind", 0},
                                  {"logonName", ns::Value(mobile)},
                                  {"nickName", "昵称"},
                                  {"addDate", "2026-12-01 08:30:00"}});
}

class FriendsTest : public CommunityTest {
protected:
    void SetUp() override {
        CommunityTest::SetUp();
        bookPath = ns::documentsDirectory() + "/friends-test.vcf";
        ab::AddressBook::setContactsPath(bookPath);
        ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::Authorized);
        ab::AddressBook::setAccessAnswer(true);
        writeBook({});
    }
    void TearDown() override {
        CommunityTest::TearDown();
        ab::AddressBook::setContactsPath("");
        ab::AddressBook::setAuthorizationStatus(ab::AuthorizationStatus::NotDetermined);
    }

    // People as (family name, given name, number); empty parts are left out.
    struct Person {
        std::string family, given, number;
    };
    void writeBook(const std::vector<Person>& people) {
        std::ofstream out(bookPath);
        for (const auto& p : people) {
            out << "BEGIN:VCARD\nVERSION:3.0\n";
            if (!p.family.empty() || !p.given.empty()) out << "N:" << p.family << ";" << p.given << ";;;\n";
            if (!p.number.empty()) out << "TEL;TYPE=CELL:" << p.number << "\n";
            out << "END:VCARD\n";
        }
    }
    // n people 联系人0 .. with numbers 1370000000i.
    static std::vector<Person> numbered(int n, int from = 0) {
        std::vector<Person> out;
        for (int i = from; i < from + n; ++i)
            out.push_back({"联系人", std::to_string(i), std::to_string(13700000000LL + i)});
        return out;
    }
    static std::string defaultText(const char* key) {
        return ns::UserDefaults::standardUserDefaults()->stringForKey(key).value_or("");
    }

    std::string bookPath;
};

}  // namespace community_testing
