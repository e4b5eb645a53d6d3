#pragma once

namespace pw
{

// Ends the application's event loops when the program is asked to terminate (SIGTERM, SIGINT,
// SIGHUP), so the window is destroyed as at a normal end: the crawl stops and the working file
// is removed, without the questions of a close (a signal cannot answer them). Without this the
// process died on the spot and left its working file behind.
// Call once, after the application object exists.
void QuitOnTerminationSignals();

} // namespace pw
