// The toolkit's focus connections that a closed popup menu leaves behind are undone; the active
// window keeps its own.

#include "session/focus_tracking.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace kalmora::platform;

namespace
{

// Whether `window` still has the toolkit's focus connection (checked by undoing it).
bool HadFocusConnection(QWindow *window)
{
    return QObject::disconnect(
        window, SIGNAL(focusObjectChanged(QObject *)), qApp, SLOT(_q_updateFocusObject(QObject *)));
}

void ConnectLikeTheToolkit(QWindow *window)
{
    QObject::connect(window, SIGNAL(focusObjectChanged(QObject *)), qApp, SLOT(_q_updateFocusObject(QObject *)));
}

} // namespace

class TestFocusTracking : public QObject
{
    Q_OBJECT

private slots:
    void staleConnectionsGoActiveWindowKeepsItsOwn()
    {
        QWidget active;
        active.show();
        active.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&active));
        QMenu menu;
        menu.addAction(QStringLiteral("項目"));
        menu.winId(); // its window, as a menu that has been shown has one
        QWindow *menuWindow = menu.windowHandle();
        QVERIFY(menuWindow != nullptr);
        QCOMPARE(QGuiApplication::focusWindow(), active.windowHandle());
        // Three openings' worth left on the closed menu's window.
        for (int i = 0; i < 3; ++i)
            ConnectLikeTheToolkit(menuWindow);

        QCOMPARE(ReleaseInactiveFocusTracking(), 1);
        QVERIFY(!HadFocusConnection(menuWindow));
        // The active window's connection stays: the toolkit follows its focus through it.
        QVERIFY(HadFocusConnection(active.windowHandle()));
        ConnectLikeTheToolkit(active.windowHandle());
        // Nothing left to undo the second time.
        QCOMPARE(ReleaseInactiveFocusTracking(), 0);
    }

    void menuOpenedAndClosedLeavesNothing()
    {
        // The real path, as far as this platform takes it: a popup shown and closed again and again.
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QMenu menu;
        menu.addAction(QStringLiteral("項目"));
        for (int i = 0; i < 5; ++i) {
            menu.popup(owner.mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            menu.close();
            QTRY_VERIFY(!menu.isVisible());
        }
        ReleaseInactiveFocusTracking();
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window != QGuiApplication::focusWindow())
                QVERIFY2(!HadFocusConnection(window), qPrintable(window->objectName()));
        }
    }
};

QTEST_MAIN(TestFocusTracking)
#include "tst_focus_tracking.moc"
