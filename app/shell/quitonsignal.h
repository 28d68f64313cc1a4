#pragma once

class QCoreApplication;

// The desktop's way of ending the app (logout, shutdown, Ctrl+C, a closed terminal) is a signal;
// left to the default, the process dies before `aboutToQuit`, so the delayed library save and the
// window's placement would be lost. This turns SIGTERM, SIGINT and SIGHUP into a normal quit.
namespace QuitOnSignal
{

// Call once, after the application object exists; the handler lives as long as `app`.
void install(QCoreApplication *app);

} // namespace QuitOnSignal
