#include "fetch/curl_handles.h"

#include <mutex>

namespace pw::detail
{

namespace
{

void EnsureCurlInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Freed when the thread ends; the easy handle is detached by then, as every lease detaches it.
struct ThreadHandles {
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    bool inUse = false;

    ThreadHandles() = default;
    ThreadHandles(const ThreadHandles &) = delete;
    ThreadHandles &operator=(const ThreadHandles &) = delete;
    ~ThreadHandles()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi); // closes the cached connections
    }
};

ThreadHandles &ThisThreadHandles()
{
    thread_local ThreadHandles handles;
    return handles;
}

} // namespace

CurlHandleLease::CurlHandleLease()
{
    EnsureCurlInitialised();
    ThreadHandles &thread = ThisThreadHandles();
    if (thread.inUse) {
        m_ownHandles = true;
        m_multi = curl_multi_init();
        m_easy = curl_easy_init();
        return;
    }
    if (!thread.multi)
        thread.multi = curl_multi_init();
    if (!thread.easy)
        thread.easy = curl_easy_init();
    if (!thread.multi || !thread.easy)
        return;
    thread.inUse = true;
    m_multi = thread.multi;
    m_easy = thread.easy;
}

CurlHandleLease::~CurlHandleLease()
{
    if (m_attached)
        curl_multi_remove_handle(m_multi, m_easy);
    if (m_ownHandles) {
        if (m_easy)
            curl_easy_cleanup(m_easy);
        if (m_multi)
            curl_multi_cleanup(m_multi);
    } else if (valid()) {
        // Drops the options, which point into the finished request (buffers, callbacks' data).
        curl_easy_reset(m_easy);
        ThisThreadHandles().inUse = false;
    }
}

bool CurlHandleLease::attach()
{
    m_attached = curl_multi_add_handle(m_multi, m_easy) == CURLM_OK;
    return m_attached;
}

} // namespace pw::detail
