// A second process for the store's tests, writing with the store's own functions as the maker and
// the viewer do.
//
//   store_peer register <appDir> <name> <cxx>     one registration (CXX and the picture's colour from <cxx>)
//   store_peer recreate <appDir> <name> <count>   <count> registrations, each checked before the next
//   store_peer position <appDir> <name> <count>   <count> window position writes, as after drags;
//                                                 prints "written" after the first
//   store_peer repair <appDir> - 0                what either program does at its start
//
// "register" prints, when the registration could be neither completed nor undone, the three
// places the failure names, one a line: the new project file, the new picture, the earlier
// project file.
// "recreate" prints how many registrations it later found undone and exits 2 when there were any.

#include "store/app_files.h"
#include "store/project_picture.h"
#include "store/project_writer.h"

#include <QImage>
#include <QStringList>

#include <cstdio>

using namespace kalmora::store;

namespace
{

QRgb ColourOf(int i)
{
    return qRgb(i % 256, (i / 256) % 256, 128);
}

bool Register(const QString &appDir, const QString &name, int i, bool report = false)
{
    ProjectSettings values;
    values.PKA = 3;
    values.CXX = i;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(ColourOf(i));
    ProjectWriteFailure failure;
    const bool done = WriteCalendarProject(appDir, name, values, picture, &failure);
    if (report && failure.unfinished) {
        std::printf("%s\n%s\n%s\n", qPrintable(failure.project), qPrintable(failure.newPicture),
            qPrintable(failure.oldProject));
    }
    return done;
}

// Whether the project on disk is registration `i`, both files.
bool IsRegistration(const QString &appDir, const QString &name, int i)
{
    const QImage picture(PictureFilePath(appDir, name));
    return ReadProjectSettings(appDir, name).CXX == i && !picture.isNull() && picture.pixel(0, 0) == ColourOf(i);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return 64;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString appDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    if (mode == QLatin1String("register"))
        return Register(appDir, name, count, true) ? 0 : 1;
    if (mode == QLatin1String("repair"))
        return RepairRegistrations(appDir) ? 0 : 1;
    if (mode == QLatin1String("position")) {
        for (int i = 0; i < count; ++i) {
            WriteProjectPosition(appDir, name, 15 * i, -15 * i);
            if (i == 0) {
                // A test racing another process against these writes starts it from here.
                std::printf("written\n");
                std::fflush(stdout);
            }
        }
        return 0;
    }
    if (mode == QLatin1String("recreate")) {
        int undone = 0;
        for (int i = 1; i <= count; ++i) {
            if (!Register(appDir, name, i))
                return 1;
            if (!IsRegistration(appDir, name, i))
                ++undone;
        }
        // A late position write of the old file would show only now.
        if (!IsRegistration(appDir, name, count))
            ++undone;
        std::printf("%d\n", undone);
        return undone == 0 ? 0 : 2;
    }
    return 64;
}
