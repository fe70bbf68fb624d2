// The toolkit floor of the viewer as a program of its own, for bench/run.sh to start next to the
// viewer and the other desktop calendars: the application object, the calendar's font names, and
// the bare frameless window with the viewer's picture, its heart outline and the hundred calendar
// labels set directly; then it waits for events like any desktop program.
//
//   bare_calendar_window PICTURE

#include "bare_window.h"
#include "session/fonts.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_calendar_window PICTURE\n");
        return 2;
    }
    kalmora::platform::InstallFontSubstitutions();
    std::unique_ptr<QWidget> window;
    if (!kalmora::benchsupport::StartBareWindow(
            window, QString::fromLocal8Bit(argv[1]), kalmora::benchsupport::HeartOutline(), 100)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    return app.exec();
}
