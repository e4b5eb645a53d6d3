#pragma once

namespace pw
{

// Sets the C allocator up for crawling; call once at start-up, before any thread starts.
// A crawl allocates and frees a page body and its copies (tens to hundreds of KB) on two threads
// for every page. With glibc's defaults each of those frees handed memory back to the system and
// the next page faulted it in again: about an eighth of the crawl's CPU time. Memory is now
// handed back only beyond 64 MiB of free space at the top of a heap, and blocks below 16 MiB come
// from the heap rather than from a mapping of their own.
void TuneMemoryForCrawling();

} // namespace pw
