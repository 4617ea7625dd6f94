#pragma once

class QCoreApplication;

namespace ui {

// Ends the program as its Exit button does when it is asked to stop with SIGTERM (a session that logs out, `kill`)
// or SIGINT (Ctrl+C in the terminal it was started from), so that it exits with status 0 rather than being killed.
void QuitOnTerminationSignals(QCoreApplication& application);

} // namespace ui
