// Wayland sessions run the programs on their X server unless the user chose a Qt platform.

#include "session/session_platform.h"

#include <QTest>

using namespace kalmora::platform;

// Each test checks one piece: PlatformForSession on four given environment values,
// WindowPlacesKnown on a platform name, or PreferX11OnWayland on the real process environment.
class TestSessionPlatform : public QObject
{
    Q_OBJECT

private slots:
    void platformForSession_data()
    {
        QTest::addColumn<QByteArray>("qtPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("display");
        // An empty expected value means no platform is forced and Qt's own choice stands.
        QTest::addColumn<QByteArray>("expected");
        // qtPlatform, WAYLAND_DISPLAY, XDG_SESSION_TYPE, DISPLAY
        QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray("x11") << QByteArray(":0")
                                     << QByteArray();
        // A WAYLAND_DISPLAY socket alone is enough to mark a Wayland session, and with DISPLAY set
        // the answer is xcb.
        QTest::newRow("Wayland by socket")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << QByteArray("xcb");
        QTest::newRow("Wayland by session type")
            << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray(":1") << QByteArray("xcb");
        // The session type is compared without regard to case, so "Wayland" counts the same as
        // "wayland".
        QTest::newRow("session type in capitals")
            << QByteArray() << QByteArray() << QByteArray("Wayland") << QByteArray(":1") << QByteArray("xcb");
        // A platform the user already set always wins: nothing is chosen, even with every Wayland
        // sign present.
        QTest::newRow("user chose wayland") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("wayland")
                                            << QByteArray(":0") << QByteArray();
        QTest::newRow("user chose offscreen")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << QByteArray();
        // Without DISPLAY there is no X server to fall back on, so nothing is chosen although both
        // Wayland signs are set.
        QTest::newRow("Wayland without XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray() << QByteArray();
        QTest::newRow("no session at all")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }
    void platformForSession()
    {
        QFETCH(QByteArray, qtPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, expected);
        QCOMPARE(PlatformForSession({ qtPlatform, waylandDisplay, sessionType, display }), expected);
    }

    void windowPlacesKnown_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("known");
        QTest::newRow("X11") << QStringLiteral("xcb") << true;
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << true;
        // Plain Wayland and its EGL variant are both expected to report false, while xcb and
        // offscreen report true.
        QTest::newRow("Wayland") << QStringLiteral("wayland") << false;
        QTest::newRow("Wayland with EGL") << QStringLiteral("wayland-egl") << false;
    }
    void windowPlacesKnown()
    {
        QFETCH(QString, platform);
        QFETCH(bool, known);
        QCOMPARE(WindowPlacesKnown(platform), known);
    }

    void setsTheEnvironmentOnlyWhenAsked()
    {
        // The calls read and write the real environment, so each step first sets the variables it
        // relies on; QT_QPA_PLATFORM is cleared so the first call starts with no user choice.
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("DISPLAY", ":0");
        PreferX11OnWayland();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

        // A value already present is the user's choice and must come back unchanged.
        qputenv("QT_QPA_PLATFORM", "wayland");
        PreferX11OnWayland();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));

        // With no Wayland socket and an X11 session type, nothing is written, so the variable
        // stays unset rather than set to an empty value.
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("XDG_SESSION_TYPE", "x11");
        PreferX11OnWayland();
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
};

QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "tst_session_platform.moc"
