/*
 * Chooses the Qt platform from the environment before the application exists, and later tells
 * whether the running platform reports and accepts window positions, warning once when not.
 */
#include "session/session_platform.h"

#include "core/platform_log.h"

#include <QGuiApplication>
#include <QtGlobal>

namespace kalmora::platform
{

SessionEnvironment SessionEnvironment::fromProcess()
{
    return { qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY") };
}

QByteArray PlatformForSession(const SessionEnvironment &env)
{
    // A platform the user set in QT_QPA_PLATFORM is never overridden.
    if (!env.qtPlatform.isEmpty())
        return {};
    // The session type matches case-insensitively; without DISPLAY there is no X server to fall
    // back on.
    const bool wayland = !env.waylandDisplay.isEmpty() || env.sessionType.toLower() == "wayland";
    if (!wayland || env.display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

void PreferX11OnWayland()
{
    const QByteArray platform = PlatformForSession(SessionEnvironment::fromProcess());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

bool WindowPlacesKnown(const QString &platformName)
{
    // "wayland", "wayland-egl", "wayland-brcm" and the like.
    return !platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

bool WindowPlacesKnown()
{
    // Without a GUI application there is no platform to ask, so places count as known.
    if (!qGuiApp || WindowPlacesKnown(QGuiApplication::platformName()))
        return true;
    // The function-local flag limits the warning to the first false answer of the process.
    static bool told = false;
    if (!told) {
        told = true;
        qCWarning(lcPlatform, "%s",
            qUtf8Printable(
                QStringLiteral("このデスクトップ (Wayland) ではウィンドウの位置を知ることも指定することもできないため、"
                               "ウィンドウの位置は保存も復元もしません。保存済みの位置はそのまま残り、"
                               "X11 のセッションで使われます。")));
    }
    return false;
}

} // namespace kalmora::platform
