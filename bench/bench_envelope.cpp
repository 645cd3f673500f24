// The server envelope: the cost of building, digesting and enciphering one
// request body as ZelURLRequest sends it (the connection itself left out).
#include <benchmark/benchmark.h>

#include <string>

#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/Utils/CryptUtil.h"
#include "ZelCore/ZelCore.h"
#include "ns/Json.h"
#include "ScratchHome.h"

namespace bench_envelope {

// A home of its own, removed at exit.
// Everything of a send but the connection.
class UnsentRequest : public ZelURLRequest {
    ZEL_OBJECT(UnsentRequest, ZelURLRequest)
protected:
    std::shared_ptr<ns::URLConnection> openConnection(const ns::URLRequest&) override { return nullptr; }
};

ns::Value flightByNumberBody() {
    return ns::Value::dictionary({
        {"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "2016-05-10"}})},
        {"rcid", "10086001"},
        {"rsid", "SID123456"},
        {"rcuuid", "ZV7F3A9C2E4B6D8F"},
        {"rname", "newsearchbyflightno"},
        {"rpversion", "2.0"},
        {"rpid", "300002"},
        {"localKey", "CA15012016-05-10"},
    });
}

void setUp() {
    static bench::ScratchHome home;
    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string("1.0"));
    core->setRcVer(std::string("IOS_i03_04.04.108"));
    core->setRcChannel(std::string("00000000"));
}

// The whole of asynchronous(): header merge, defaults, network type, time
// key, session value, per-API record (a write-through of the defaults file),
// transaction id, digest, JSON, cipher, request, guard timer.
void BM_EnvelopeSend(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        ns::Value body = flightByNumberBody();
        auto request = UnsentRequest::create();
        request->asynchronous("/flightstatus/newsearchbyflightno", body);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_EnvelopeSend)->Unit(benchmark::kMicrosecond);

// Only the digest, the JSON text and the body cipher of a finished envelope.
void BM_EnvelopeDigestAndCipher(benchmark::State& state) {
    setUp();
    ns::Value body = flightByNumberBody();
    body.remove("localKey");
    body.set("rpver", "2.0");
    body.set("rchannel", "00000000");
    body.set("rcver", "IOS_i03_04.04.108");
    body.set("netType", "1");
    body.set("rkey", "2016-05-10 08:00:00 +0000");
    body.set("transactionID", "ZV7F303000021462867200000");
    for (auto _ : state) {
        ns::Value b = body;
        b.set("MD5digest", CryptUtil::md5WithKeys(
                               {"2016-05-10", "ZV7F303000021462867200000", "IOS_i03_04.04.108", "2.0", "00000000"}));
        auto sealed = CryptUtil::cryptWithDefaultKey(ns::dataFromString(ns::json::write(b)));
        benchmark::DoNotOptimize(sealed);
    }
}
BENCHMARK(BM_EnvelopeDigestAndCipher);

}  // namespace bench_envelope

ZEL_DEFINE_CLASS(bench_envelope::UnsentRequest)

BENCHMARK_MAIN();
