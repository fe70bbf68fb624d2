/*
 * Sets up viewer tests on disk and in memory. ViewerFolder owns a temporary folder with cprj and
 * pict subfolders. It writes project values, pictures and ini entries through the store functions,
 * so they end up where and how the viewer reads them. Project fills ProjectSettings with fixed
 * colours, and StartViewer builds a RunningViewer whose clock is set before its form is created
 * and loaded.
 */
#include "viewer_fixture.h"

#include "core/colour.h"
#include "store/app_files.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace kalmora::testsupport
{

QDateTime LastDayOfMarch2004()
{
    return QDateTime(QDate(2004, 3, 31), QTime(12, 0));
}

ViewerFolder::ViewerFolder()
{
    // Both subfolders exist before any project or picture is written into them.
    QDir(m_dir.path()).mkpath(QStringLiteral("cprj"));
    QDir(m_dir.path()).mkpath(QStringLiteral("pict"));
}

void ViewerFolder::addProject(
    const QString &name, const store::ProjectSettings &settings, const QColor &colour, QSize pictureSize)
{
    // The ten values are listed in the order of store::kProjectKeys, which the loop matches them
    // to by index.
    const std::int32_t values[] = { settings.PKA, settings.PBG, settings.CHE, settings.CDO, settings.CNI, settings.CBG,
        settings.CXX, settings.CYY, settings.VXX, settings.VYY };
    for (std::size_t i = 0; i < store::kProjectKeys.size(); ++i) {
        QVERIFY(store::WriteProjectValue(path(), name, QStringLiteral("Settings"),
            QString::fromLatin1(store::kProjectKeys[i]), QString::number(values[i])));
    }
    // An invalid colour, such as a default QColor, writes no picture.
    if (colour.isValid()) {
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(colour);
        // Saved as BMP whatever suffix the path has.
        QVERIFY(picture.save(store::PictureFilePath(path(), name), "BMP"));
    }
}

void ViewerFolder::writeIni(const QString &key, const QString &value)
{
    QVERIFY(store::WriteIni(path(), QStringLiteral("Settings"), key, value));
}

QString ViewerFolder::ini(const QString &key) const
{
    return store::ReadIni(path(), QStringLiteral("Settings"), key);
}

QString ViewerFolder::projectValue(const QString &name, const QString &key) const
{
    return store::ReadProjectValue(path(), name, QStringLiteral("Settings"), key);
}

store::ProjectSettings Project(int shape, int cxx, int cyy, int vxx, int vyy)
{
    store::ProjectSettings s;
    s.PKA = shape;
    s.PBG = 0;
    // The three caption colours are fixed, and PBG and CBG are 0, so tests can compare against
    // known values.
    s.CHE = std::int32_t(platform::Bgr(255, 255, 255));
    s.CDO = std::int32_t(platform::Bgr(0, 0, 255));
    s.CNI = std::int32_t(platform::Bgr(255, 0, 0));
    s.CBG = 0;
    s.CXX = cxx;
    s.CYY = cyy;
    s.VXX = vxx;
    s.VYY = vyy;
    return s;
}

std::unique_ptr<RunningViewer> StartViewer(const ViewerFolder &folder, const QDateTime &now)
{
    auto viewer = std::make_unique<RunningViewer>();
    // The clock is set before the form exists, so the form sees now from construction on. Load
    // then runs the load handler, which shows the viewer.
    viewer->clock.set(now);
    viewer->form = std::make_unique<viewer::Form1>(
        folder.path(), viewer->clock, viewer->dialogs, platform::TwipsPerPixel { 15, 15 });
    viewer->form->Load();
    return viewer;
}

} // namespace kalmora::testsupport
