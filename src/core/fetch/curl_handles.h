#pragma once

#include <curl/curl.h>

// The libcurl handles of one request. Each thread keeps one multi handle and one easy handle
// for as long as it runs: the multi handle's connection cache keeps connections open between the
// thread's requests, so a crawl that fetches one page after another from the same server pays
// for one TCP connection (and one TLS handshake), not one per page. libcurl reuses a connection
// only for the same server, scheme and TLS settings (a connection made without certificate
// verification never serves a request that verifies), and closes every connection that a
// transfer left unfinished (stopped, timed out, cut off, refused) instead of keeping it.
// Nothing is shared between threads.
namespace pw::detail
{

class CurlHandleLease
{
  public:
    // Takes the calling thread's handles. A lease taken while they are in use (a request made
    // from inside another request's callback) gets handles of its own, freed with it.
    CurlHandleLease();
    // Detaches the easy handle and resets its options; the connection stays in the cache.
    ~CurlHandleLease();
    CurlHandleLease(const CurlHandleLease &) = delete;
    CurlHandleLease &operator=(const CurlHandleLease &) = delete;

    // False when libcurl could not create the handles.
    bool valid() const { return m_multi && m_easy; }
    CURLM *multi() const { return m_multi; }
    CURL *easy() const { return m_easy; }
    // Adds the easy handle to the multi handle until the lease ends.
    bool attach();

  private:
    bool m_ownHandles = false;
    bool m_attached = false;
    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
};

} // namespace pw::detail
