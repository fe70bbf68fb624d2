#include "session/desktop_identity.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <array>

namespace kalmora::platform
{

QString DesktopId(Program program)
{
    return program == Program::Viewer ? QStringLiteral("io.github.kalmora.Viewer")
                                      : QStringLiteral("io.github.kalmora.Maker");
}

namespace
{

// The sizes the programs carry their icon in, and those of them a window manager draws from the
// window's own icon: title bars, task bars and task switchers take 16 to 64 pixels, and every
// window hands all sizes of its icon to the X server.
constexpr std::array kBuiltInSizes { 16, 32, 48, 64, 128, 256 };
constexpr std::array kWindowIconSizes { 16, 32, 48, 64 };

template <std::size_t N> QIcon ReadBuiltInIcon(Program program, const std::array<int, N> &sizes)
{
    const QString id = DesktopId(program);
    QIcon icon;
    for (int size : sizes)
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(id), QSize(size, size));
    return icon;
}

// Adding a file to an icon decodes it there and then. Every window asks for the icon while it is
// made, so the pictures are decoded once for the whole run (and kept until its end, like the
// application's window icon that holds them anyway).
const QIcon &BuiltInIcon(Program program)
{
    if (program == Program::Viewer) {
        static const QIcon *const viewer = new QIcon(ReadBuiltInIcon(Program::Viewer, kBuiltInSizes));
        return *viewer;
    }
    static const QIcon *const maker = new QIcon(ReadBuiltInIcon(Program::Maker, kBuiltInSizes));
    return *maker;
}

// An installed copy puts its icon into the hicolor theme, which every icon theme falls back to.
// Looking for those few files is far cheaper than asking the icon theme, which reads the index
// of every theme on the way; a build folder or a portable copy has none of them.
bool IconInstalled(Program program)
{
    static const QString dirs[] = { QStringLiteral("scalable"), QStringLiteral("16x16"), QStringLiteral("32x32"),
        QStringLiteral("48x48"), QStringLiteral("64x64"), QStringLiteral("128x128"), QStringLiteral("256x256") };
    const QString id = DesktopId(program);
    for (const QString &root : QIcon::themeSearchPaths()) {
        for (const QString &dir : dirs) {
            const QString stem = root + QStringLiteral("/hicolor/") + dir + QStringLiteral("/apps/") + id;
            if (QFileInfo::exists(stem + QStringLiteral(".png")) || QFileInfo::exists(stem + QStringLiteral(".svg")))
                return true;
        }
    }
    return false;
}

QIcon ReadWindowIcon(Program program)
{
    if (!IconInstalled(program))
        return ReadBuiltInIcon(program, kWindowIconSizes);
    const QIcon themed = QIcon::fromTheme(DesktopId(program), BuiltInIcon(program));
    QIcon icon;
    for (int size : kWindowIconSizes)
        icon.addPixmap(themed.pixmap(QSize(size, size)));
    return icon;
}

} // namespace

QIcon ProgramIcon(Program program)
{
    return IconInstalled(program) ? QIcon::fromTheme(DesktopId(program), BuiltInIcon(program)) : BuiltInIcon(program);
}

QIcon WindowIcon(Program program)
{
    // Made once per run, like the built-in icon: every window of the program asks for it.
    if (program == Program::Viewer) {
        static const QIcon *const viewer = new QIcon(ReadWindowIcon(Program::Viewer));
        return *viewer;
    }
    static const QIcon *const maker = new QIcon(ReadWindowIcon(Program::Maker));
    return *maker;
}

void SetUpDesktopIdentity(Program program)
{
    QGuiApplication::setDesktopFileName(DesktopId(program));
    QGuiApplication::setWindowIcon(WindowIcon(program));
}

} // namespace kalmora::platform
