#pragma once

namespace pw
{

// Lowers the calling thread's scheduling priority a little (nice +5) once, so that on a busy
// machine the window's GUI thread is given the processor before the crawl and the background
// jobs: they only wait a little longer, while a GUI thread kept waiting is a frozen window.
void YieldToInteractiveThreads();

} // namespace pw
