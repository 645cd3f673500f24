// The request entry against the sample back end: the install queue's one
// re-install, its failures, uploads, the no-network notice, and calls that
// get no reply at all.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <thread>

#include "app/testing/ServicesTest.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Clock.h"
#include "ns/Log.h"
#include "ns/Reachability.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"

namespace zel_request_handler_test {

using service_testing::RecordingDelegate;
using services_testing::Posted;
using services_testing::ServicesTest;

// The re-install tests expect this pair in local storage afterwards, so both must match what the
// sample back end hands out.
constexpr const char* kStoredClientID = "10086002";
constexpr const char* kStoredCUUID = "ZV2B4D6F8A0C2E4B6D8F0A1C3E5B7D9F1";

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

// Only the start city varies, so a posted envelope can be traced back to the call that made it.
ns::Value areaSearch(const char* from) { return ns::Value::dictionary({{"rstartcity", from}, {"rendcity", "XXX"}}); }

// Sends PEK, SHA and CAN back to back without running the event loop between them. It clears no
// stored identifier itself: local storage must already hold none, or one that counts as missing,
// or the calls would go out without a re-install.
std::vector<std::shared_ptr<RecordingDelegate>> sendThreeWithoutClientId() {
    std::vector<std::shared_ptr<RecordingDelegate>> delegates;
    const char* cities[] = {"PEK", "SHA", "CAN"};
    for (int i = 0; i < 3; ++i) {
        delegates.push_back(RecordingDelegate::create());
        ZelRequestHandler::invoke(ServicesTest::api(64), areaSearch(cities[i]), delegates.back(), i);
    }
    return delegates;
}

// Three calls lead to five posts: one re-install, one device token update, then the three searches
// in the order they were made.
TEST_F(ServicesTest, ThreeCallsWithoutClientIdShareOneReInstallAndGoAgainInOrder) {
    // One character counts as missing.
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("0")));
    // The same token must turn up twice below, as rdevicetoken in the re-install and as
    // deviceToken in the update that follows it.
    defaults()->setObject(ns::Value("tok-1"), "device_token");
    // A provisional identifier that a successful re-install has to remove; its absence is checked
    // below.
    defaults()->setObject(ns::Value("provisional"), "LOCALUUID");

    auto delegates = sendThreeWithoutClientId();
    ASSERT_TRUE(runUntilSettled(delegates)) << ui->joined();

    EXPECT_EQ(postedApis(), (std::vector<std::string>{"API_SYSTEM_REINSTALL", "API_SYSTEM_UPDEVICETOKEN",
                                                      "API_FLIGHTSTATUS_SEARCHBYAREA", "API_FLIGHTSTATUS_SEARCHBYAREA",
                                                      "API_FLIGHTSTATUS_SEARCHBYAREA"}));
    const std::vector<Posted> sent = posted();
    // Stops the test here on a wrong count, since the lines below index sent[0] to sent[4].
    ASSERT_EQ(sent.size(), 5u);
    const ns::Value& reinstall = sent[0].envelope;
    // The stored "0" must not travel as an identifier: the envelope leaves the key out altogether.
    EXPECT_FALSE(reinstall.contains("rcid"));
    EXPECT_EQ(reinstall["rparams"]["rdevicetoken"], ns::Value("tok-1"));
    EXPECT_EQ(reinstall["rparams"]["ostype"], ns::Value("iPhone 9.0"));

    EXPECT_EQ(LocalDataManager::getClientID(), kStoredClientID);
    EXPECT_EQ(LocalDataManager::getCUUID(), kStoredCUUID);
    // The new client identifier is also handed to the extension's store, not just to local
    // storage.
    EXPECT_EQ(ExtensionDataManager::getClientID(), kStoredClientID);
    EXPECT_FALSE(defaults()->objectForKey("LOCALUUID").exists());

    const ns::Value& token = sent[1].envelope;
    EXPECT_EQ(token["rparams"]["deviceToken"], ns::Value("tok-1"));
    EXPECT_EQ(token["rparams"]["isIosNotificationOpened"].integerValue(), 1);

    const char* order[] = {"PEK", "SHA", "CAN"};
    for (int i = 0; i < 3; ++i) {
        // Posts 0 and 1 are the re-install and the token update, so call i is post 2 + i; for i =
        // 1 that is sent[3], the SHA search.
        const ns::Value& e = sent[2 + i].envelope;
        EXPECT_EQ(e["rparams"]["rstartcity"], ns::Value(order[i]));
        // The calls were made while "0" was stored, so these identifiers show that the envelope is
        // completed when the call goes out again.
        EXPECT_EQ(e["rcid"], ns::Value(kStoredClientID));
        EXPECT_EQ(e["rcuuid"], ns::Value(kStoredCUUID));
        // Waiting and being sent later must not show to the delegate: one start, one finish.
        EXPECT_EQ(delegates[i]->joined(), "start finish") << i;
    }
    EXPECT_TRUE(queueIdle());
    // The re-install call showed the loading view and its end hid it.
    ASSERT_EQ(ui->loadingServices.size(), 1u);
    EXPECT_EQ(ui->loadingServices[0]->serviceType(), 1);
    EXPECT_EQ(ui->joined(), "show:0 | hide");
}

// Ways a re-install call ends without a client identifier.
enum class ReInstallEnd { TransportFailure, Cancelled, NoIdentifiers, ErrorBlock };

class ReInstallFailure : public ServicesTest, public ::testing::WithParamInterface<ReInstallEnd> {};

// Whatever ends the re-install, the three waiting calls each fail once with the same error, and
// the queue is left ready for a fresh re-install.
TEST_P(ReInstallFailure, FailsEachWaitingCallOnceAndTheNextCallInstallsAgain) {
    // Declared outside the switch so that the server, started for Cancelled alone, lives until the
    // test ends.
    std::optional<services_testing::SilentServer> silent;
    switch (GetParam()) {
        case ReInstallEnd::TransportFailure:
            service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
            break;
        case ReInstallEnd::Cancelled:
            // The re-install has to be still running when the test cancels it, so it goes to a
            // server that gives no answer.
            silent.emplace();
            service_testing::useServer(silent->origin());
            break;
        case ReInstallEnd::NoIdentifiers:
            // The device token travels in the re-install's parameters, so its text is how the test
            // picks the sample back end's reply; the next case does the same.
            defaults()->setObject(ns::Value("no-identifiers"), "device_token");
            break;
        case ReInstallEnd::ErrorBlock:
            defaults()->setObject(ns::Value("error-block"), "device_token");
            break;
    }

    auto delegates = sendThreeWithoutClientId();
    if (GetParam() == ReInstallEnd::Cancelled) {
        // The close button of the loading view.
        ASSERT_TRUE(ns::Clock::runUntil([&] { return !ui->loadingServices.empty(); }, 10));
        ui->loadingServices[0]->cancelService();
    }
    ASSERT_TRUE(runUntilSettled(delegates)) << ui->joined();

    // One is expected even for TransportFailure, where no server gets the request, so posted() has
    // to count on the sending side.
    EXPECT_EQ(posted("API_SYSTEM_REINSTALL").size(), 1u);
    // The token update belongs to a successful re-install and must not follow a failed one.
    EXPECT_TRUE(posted("API_SYSTEM_UPDEVICETOKEN").empty());
    for (const auto& d : delegates) {
        EXPECT_EQ(d->joined(), "start fail");
        ASSERT_TRUE(d->error);
        EXPECT_EQ(d->error->domain(), "error");
        // The delegates get the queue's own error, not the cause: a refused connection and a reply
        // without identifiers look the same to them.
        EXPECT_EQ(d->error->code(), request_entry::kInstallFailedErrorCode);
    }
    EXPECT_TRUE(queueIdle());
    // With no identifier stored, the next call has to ask for a re-install again.
    EXPECT_FALSE(LocalDataManager::isIdentifierPresent(LocalDataManager::getClientID()));

    // Undoes the chosen failure, both the server address and the token text, so that the second
    // re-install can succeed.
    service_testing::useServer(backendOrigin());
    defaults()->setObject(ns::Value("tok-2"), "device_token");
    auto next = RecordingDelegate::create();
    ZelRequestHandler::invoke(api(64), areaSearch("PEK"), next, 2);
    ASSERT_TRUE(runUntilSettled({next}));
    // The failed re-install plus the new one; a queue that still thought itself busy would stay at
    // 1.
    EXPECT_EQ(posted("API_SYSTEM_REINSTALL").size(), 2u);
    EXPECT_EQ(next->joined(), "start finish");
    EXPECT_EQ(LocalDataManager::getClientID(), kStoredClientID);
}

INSTANTIATE_TEST_SUITE_P(Ends, ReInstallFailure,
                         ::testing::Values(ReInstallEnd::TransportFailure, ReInstallEnd::Cancelled,
                                           ReInstallEnd::NoIdentifiers, ReInstallEnd::ErrorBlock));

// A TLS server on loopback with a certificate that signs itself and names
// another host.
class ForeignCertificateServer {
public:
    // Builds key, certificate and server in turn, and returns once the server accepts connections.
    ForeignCertificateServer() : key_(EVP_EC_gen("P-256")), certificate_(X509_new()) {
        // The version field counts from zero, so 2 means X.509 version 3.
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        // Valid from an hour ago until a day from now, so the dates cannot be why a client refuses
        // it.
        X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 86400);
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("other.example"),
                                   -1, -1, 0);
        // Issuer equals subject, which together with signing by its own key makes the certificate
        // self-signed.
        X509_set_issuer_name(certificate_, name);
        X509_set_pubkey(certificate_, key_);
        // Signing comes last because the signature covers the fields set above; a later change
        // would break it.
        X509_sign(certificate_, key_, EVP_sha256());
        server_ = std::make_unique<httplib::SSLServer>(certificate_, key_);
        // The reply is a plain success, so a client that accepted the certificate would finish and
        // the test would notice.
        server_->Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"presp": {"perrcode": 0, "pdata": {}}})", "application/json");
        });
        // Binding before the thread starts makes the port known to origin() without any locking.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: stop() lets the listening thread return, join() waits for it, and the
    // server goes before the certificate and key it was built from.
    ~ForeignCertificateServer() {
        server_->stop();
        thread_.join();
        server_.reset();
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    // Key and certificate are owned as raw pointers and freed in the destructor. The class cannot
    // be copied, because its unique_ptr and thread members cannot, so nothing is freed twice.
    EVP_PKEY* key_;
    X509* certificate_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// Three different transport errors reach the delegate with their own codes, while the traveller
// sees the same notice for each.
TEST_F(ServicesTest, ACallWithoutAnyReplyFailsAndTheTravellerIsToldAsOfATimeOut) {
    // With an identifier stored, each call is sent directly and no re-install gets in between.
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string(kStoredClientID)));
    ForeignCertificateServer tls;
    const std::string closed = "http://127.0.0.1:" + std::to_string(service_testing::closedPort());
    struct Case {
        const char* name;
        std::string origin;
        const char* sample;  // the fault the sample back end plays
        long code;
        std::string warning;  // after the program's name; "" for none
    };
    const Case cases[] = {
        {"nothing listens", closed, "", ns::kURLErrorCannotConnectToHost,
         ": warning: cannot reach " + closed + "; is zelvane-sample-backend running?\n"},
        {"cut after the headers", backendOrigin(), "drop", ns::kURLErrorNetworkConnectionLost, ""},
        {"a certificate for another host", tls.origin(), "", ns::kURLErrorServerCertificateUntrusted,
         ": warning: " + tls.origin() + " sent a certificate that is not trusted"},
    };
    ns::setLogLevel(ns::LogLevel::Warning);  // the default, whatever $ZELVANE_LOG says
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service_testing::useServer(c.origin);
        ui->events.clear();
        auto d = RecordingDelegate::create();
        ns::Value params = areaSearch("PEK");
        // An empty sample name leaves the parameter out, so only the "drop" case asks the back end
        // for a fault.
        if (*c.sample) params.set("_sample", c.sample);
        ::testing::internal::CaptureStderr();
        ZelRequestHandler::invoke(api(64), params, d, 0);
        const bool settled = runUntilSettled({d});
        // Capturing ends before the ASSERT below, which may leave the test; that is why the result
        // of the wait is kept in a variable first.
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(settled);
        EXPECT_EQ(d->joined(), "start fail");
        ASSERT_TRUE(d->error);
        EXPECT_EQ(d->error->domain(), ns::kURLErrorDomain);
        EXPECT_EQ(d->error->code(), c.code);
        EXPECT_EQ(ui->joined(), "notice:网络好像不是很给力^-^");
        // An empty warning is a strict check: nothing at all may be written to stderr.
        if (c.warning.empty())
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(c.warning), std::string::npos) << said;
    }
    ns::resetLogLevel();
}

TEST_F(ServicesTest, WithoutNetworkEverySendingOperationOnlyShowsTheNotice) {
    // The argument true stands for "no network" here, as the notices expected below show.
    sc::Reachability::simulateNetwork(true);
    auto d = RecordingDelegate::create();
    ns::Value params = ns::Value::emptyDictionary();
    EXPECT_FALSE(ZelRequestHandler::invoke(api(64), areaSearch("PEK"), d, 2));  // so the caller can undo its change
    ZelRequestHandler::invokeWithStream(api(31), params, ns::URLRequest::streamWithData(ns::Data()), d, 1);
    ZelRequestHandler::uploadImage(api(31), params, nullptr, d, 0);
    // The condition never holds, so this keeps the event loop running for the full 0.3 seconds.
    ns::Clock::runUntil([] { return false; }, 0.3);  // an install step would have run by now

    // One notice for each of the three calls; the delegate does not even hear a start.
    EXPECT_EQ(ui->joined(), "notice:请检查网络设置 | notice:请检查网络设置 | notice:请检查网络设置");
    EXPECT_TRUE(d->events.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
    EXPECT_TRUE(queueIdle());
    sc::Reachability::simulateNetwork(std::nullopt);
}

// No client identifier is stored, so the upload first waits for a re-install; its stream and its
// kind must survive the wait.
TEST_F(ServicesTest, QueuedUploadKeepsItsStreamAndGoesAgainAsAnUpload) {
    auto d = RecordingDelegate::create();
    ns::Value params = ns::Value::dictionary({{"rtype", "1"}});
    ZelRequestHandler::invokeWithStream(api(31), params, ns::URLRequest::streamWithData(ns::dataFromString("jpeg")), d,
                                        1);
    ASSERT_TRUE(runUntilSettled({d}));

    const auto uploads = posted("API_ACCOUNT_UPLOADHEAD");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].upload);
    EXPECT_EQ(uploads[0].envelope["rcid"], ns::Value(kStoredClientID));
    // An upload carries its parameters at the top level of the envelope, not under rparams as the
    // searches do.
    EXPECT_EQ(uploads[0].envelope["rtype"], ns::Value("1"));
    EXPECT_EQ(d->joined(), "start finish");
}

TEST_F(ServicesTest, ImageUploadCompletesTheParametersWhateverTheIdentifiersLength) {
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("0")));
    // The caller's own rpver is there to be overwritten: uploadImage fills in params in place, and
    // "9.9" becomes "1.0".
    ns::Value params = ns::Value::dictionary({{"rpver", "9.9"}});
    auto d = RecordingDelegate::create();
    ZelRequestHandler::uploadImage(api(31), params, nullptr, d, 0);
    // Filling in takes the stored identifier as it is, even one too short to send with.
    EXPECT_EQ(params["rcid"], ns::Value("0"));
    EXPECT_EQ(params["rpver"], ns::Value("1.0"));
    EXPECT_EQ(params["rcver"], ns::Value("IOS_i03_04.04.108"));
    EXPECT_EQ(params["rchannel"], ns::Value("00000000"));
    // Four digits for the year, five times two for the rest, and five hyphens make 19.
    EXPECT_EQ(params["rkey"].stringValue().size(), 19u);  // yyyy-MM-dd-hh-mm-ss
    // "0" counts as missing for the send: the upload waits for a re-install.
    ASSERT_TRUE(runUntilSettled({d}));
    EXPECT_EQ(postedApis(),
              (std::vector<std::string>{"API_SYSTEM_REINSTALL", "API_SYSTEM_UPDEVICETOKEN", "API_ACCOUNT_UPLOADHEAD"}));
}

// A second install call made while the first is running is refused with its own error code and
// does not disturb the first.
TEST_F(ServicesTest, InstallCallsAreSentOneAtATime) {
    auto first = RecordingDelegate::create();
    auto second = RecordingDelegate::create();
    ZelRequestHandler::invoke(api(0), ns::Value::emptyDictionary(), first, 0);
    ZelRequestHandler::invoke(api(1), ns::Value::emptyDictionary(), second, 0);
    // Refused, but told as any call is: the start now, the ending later.
    EXPECT_EQ(second->joined(), "start");
    ASSERT_TRUE(runUntilSettled({first, second}));
    EXPECT_EQ(second->joined(), "start fail");
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->code(), request_entry::kInstallRunningErrorCode);
    EXPECT_EQ(first->joined(), "start finish");
    // The refused call never became a request.
    EXPECT_EQ(postedApis(), (std::vector<std::string>{"API_SYSTEM_INSTALL"}));
    EXPECT_TRUE(queueIdle());
}

}  // namespace zel_request_handler_test
