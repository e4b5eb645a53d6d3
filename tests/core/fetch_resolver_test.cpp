// A stop during a slow name lookup. The lookup is made slow by a getaddrinfo of this test
// program, which the dynamic linker prefers to the C library's for the whole process.
#include "fetch/fetcher.h"
#include "fetch_test_options.h"

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <thread>

namespace
{

constexpr const char *kSlowHost = "slow-lookup.test";
std::atomic<int> slowLookups{0};

} // namespace

extern "C" int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints,
                           struct addrinfo **res)
{
    using Real = int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::strcmp(node, kSlowHost) == 0) {
        ++slowLookups;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return EAI_NONAME;
    }
    return real(node, service, hints, res);
}

namespace pw
{
namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FetchResolver, StopDuringSlowLookupReturnsPromptly)
{
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        const int lookupsBefore = slowLookups.load();
        std::atomic<bool> stop{false};
        Clock::time_point stoppedAt;
        std::thread stopper([&] {
            std::this_thread::sleep_for(200ms);
            stoppedAt = Clock::now();
            stop = true;
        });
        const FetchResult got = FetchPage(QStringLiteral("http://%1/").arg(kSlowHost),
                                          test::TestFetchOptions(stack, 10000, 10000), &stop);
        const auto returnedAt = Clock::now();
        stopper.join();
        EXPECT_GT(slowLookups.load(), lookupsBefore); // the lookup really was the slow one
        EXPECT_LT(returnedAt - stoppedAt, 100ms);
        EXPECT_EQ(got.statusCode, stack == HttpStack::V1 ? -1 : 404);
        EXPECT_TRUE(got.errorMessage.contains("stopped"));
    }
}

} // namespace
} // namespace pw
