// Helper process for the profile file tests: writes values into one file as fast as it can.
//
//   profile_writer <file> keys <prefix> <count> <least> <budget ms>
//                                                 writes <prefix>0, <prefix>1, ... in section "S",
//                                                 each with its number as value, <count> of them,
//                                                 or fewer once <budget ms> have gone by and at
//                                                 least <least> are written; prints how many it
//                                                 wrote; exit code 1 when a write fails
//   profile_writer <file> churn                   rewrites "counter" (1, 2, 3, ...) and a value of
//                                                 changing length in section "S" until killed;
//                                                 prints "written" once its first counter and value
//                                                 are in the file, so a test that kills it can wait
//                                                 for that instead of for a time

#include "files/profile_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

using kalmora::platform::WriteProfileString;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 7 && args[2] == QLatin1String("keys")) {
        const int count = args[4].toInt();
        const int least = args[5].toInt();
        const qint64 budgetMs = args[6].toLongLong();
        QElapsedTimer elapsed;
        elapsed.start();
        int written = 0;
        while (written < count && (written < least || elapsed.elapsed() < budgetMs)) {
            if (!WriteProfileString(
                    args[1], QStringLiteral("S"), args[3] + QString::number(written), QString::number(written)))
                return 1;
            ++written;
        }
        std::printf("%d\n", written);
        return 0;
    }
    if (args.size() >= 3 && args[2] == QLatin1String("churn")) {
        for (qint64 i = 1;; ++i) {
            WriteProfileString(args[1], QStringLiteral("S"), QStringLiteral("counter"), QString::number(i));
            WriteProfileString(
                args[1], QStringLiteral("S"), QStringLiteral("pad"), QString(int(i % 300), QLatin1Char('p')));
            // Unbuffered, so the line is in the pipe before the next write starts.
            if (i == 1 && ::write(STDOUT_FILENO, "written\n", 8) != 8)
                return 1;
        }
    }
    return 2;
}
