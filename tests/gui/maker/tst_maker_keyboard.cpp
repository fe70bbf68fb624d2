// The maker without a mouse: the menus from the keyboard (F10, Alt+F, Ctrl+O), the settings
// dialog's Tab order as laid out with the focus shown from the start, the calendar's place and the
// rectangle on the photo moved with the arrow keys, and a calendar registered by keys alone.

#include "image_canvas.h"
#include "maker_fixture.h"
#include "preview_box.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace kalmora;
using namespace kalmora::maker;
using testsupport::MakerFixture;
using testsupport::QuadrantImage;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace
{
// Makes `window` the active window, as the window manager does on a click, and waits for it.
bool Activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Presses Tab in the focused control until `target` has the focus; false after a whole round.
bool TabTo(QWidget *window, QWidget *target)
{
    for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}
} // namespace

class MakerKeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void tabOrderFollowsTheLayout();
    void menusFromTheKeyboard_data();
    void menusFromTheKeyboard();
    void keyboardPathToRegistration();
};

void MakerKeyboardTest::tabOrderFollowsTheLayout()
{
    MakerFixture maker;
    maker.start();
    QVERIFY(Activate(maker.sub()));
    // The focus starts on 型抜き, and shows there before any Tab was pressed.
    QCOMPARE(QApplication::focusWidget(), maker.dialog<QWidget>("Combo3"));
    QVERIFY(maker.sub()->testAttribute(Qt::WA_KeyboardFocusChange));
    // A selection enables the create button, the last stop.
    maker.sub()->Command1()->setEnabled(true);
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
        QStringList({ "Command2", "Command3", "Command4", "Command5", "Command6", "Combo4", "Combo2", "Combo1",
            "Command1", "HScroll1", "VScroll1", "Combo3" }));
}

void MakerKeyboardTest::menusFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "mfile";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "mfile";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << "mHelp";
    // 表示 is off before an image: the file menu opens instead.
    QTest::newRow("Alt+V without an image") << int(Qt::Key_V) << int(Qt::AltModifier) << "mfile";
}

void MakerKeyboardTest::menusFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    MakerFixture maker;
    maker.start();
    // Pressed in the settings dialog, where the focus starts: the main window's menu opens.
    QVERIFY(Activate(maker.sub()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto *opened = maker.window->findChild<QMenu *>(menu);
    QVERIFY(opened);
    QTRY_VERIFY(opened->isVisible());
    QCOMPARE(maker.window->menuBar()->activeAction(), opened->menuAction());
    QTest::keyClick(opened, Qt::Key_Escape);
}

void MakerKeyboardTest::keyboardPathToRegistration()
{
    MakerFixture maker;
    maker.start();
    maker.setViewport(QSize(500, 400));
    QVERIFY(Activate(maker.sub()));
    auto *shape = maker.dialog<QComboBox>("Combo3");
    QCOMPARE(QApplication::focusWidget(), shape);

    // Ctrl+O in the dialog opens the photo.
    const QString path = maker.writeImage("photo.png", QuadrantImage(QSize(400, 300), 200, 150));
    maker.dialogs.queueOpenFile(path);
    QTest::keyClick(shape, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(maker.dialogs.calls(Kind::OpenFile).size(), 1);
    maker.waitForImage();
    QVERIFY(maker.window->state().ImageLoaded);

    // ↓ on 型抜き picks the next shape.
    QVERIFY(Activate(maker.sub()));
    shape->setFocus();
    QTest::keyClick(shape, Qt::Key_Down);
    QCOMPARE(shape->currentIndex(), 1);

    // The rectangle: Ctrl+A takes the whole photo, the arrows move it (Shift: ten pixels).
    QVERIFY(Activate(maker.window.get()));
    QWidget *viewport = maker.window->findChild<QWidget *>("Base");
    viewport->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), viewport);
    QTest::keyClick(viewport, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(maker.window->selectionShown());
    QCOMPARE(maker.window->selectionRect(), (TwipsRect { 0, 0, 400 * 15, 300 * 15 }));
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(maker.window->selectionRect(), (TwipsRect { 15, 150, 400 * 15, 300 * 15 }));
    QVERIFY(!maker.sub()->Picture2()->picture().isNull());

    // The calendar's place: the preview's scroll bars take the arrows.
    QVERIFY(Activate(maker.sub()));
    auto *across = maker.dialog<QScrollBar>("HScroll1");
    QVERIFY(TabTo(maker.sub(), across));
    const int before = across->value();
    QTest::keyClick(across, Qt::Key_Right);
    QCOMPARE(across->value(), before + across->singleStep());
    auto *down = maker.dialog<QScrollBar>("VScroll1");
    QTest::keyClick(across, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), down);
    const int top = down->value();
    QTest::keyClick(down, Qt::Key_Down);
    QCOMPARE(down->value(), top + down->singleStep());

    // Tab to かれんだ～作成, Space, the name typed, registered.
    QVERIFY(TabTo(maker.sub(), maker.sub()->Command1()));
    maker.dialogs.queueInput(QStringLiteral("keys"));
    QTest::keyClick(maker.sub()->Command1(), Qt::Key_Space);
    QCOMPARE(maker.dialogs.messages(), QStringList { QStringLiteral("作成完了しました。") });
    const store::ProjectSettings stored = store::ReadProjectSettings(maker.app.path(), "keys");
    QCOMPARE(stored.PKA, 1);
    QCOMPARE(stored.CXX, before + across->singleStep());
    QCOMPARE(stored.CYY, top + down->singleStep());

    // Ctrl+Q ends the maker.
    QTest::keyClick(maker.sub()->Command1(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!maker.window->isVisible());
}

QTEST_MAIN(MakerKeyboardTest)
#include "tst_maker_keyboard.moc"
