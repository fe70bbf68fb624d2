/*
 * Drives each QtDialogs call through its real blocking dialog and checks both what the dialog
 * showed and what the call returned, then checks that the programs' font names resolve to
 * installed families. Before each blocking call, WhenShown starts a polling timer. When the modal
 * dialog of the wanted type appears, its lambda copies the dialog's state into locals captured by
 * reference and then accepts, rejects or clicks a button, so the call under test returns. That
 * order is required: WhenShown must come before the call, because the call does not return until
 * its dialog closes.
 */
#include "core/colour.h"
#include "session/fonts.h"
#include "session/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kalmora::platform;

namespace
{

// Runs `act` on the dialog of type `Dialog` once it is shown modally (the calls under test block
// in exec()).
template <typename Dialog> void WhenShown(std::function<void(Dialog *)> act)
{
    // Parenting the timer to qApp keeps it alive after WhenShown returns; its slot deletes it once
    // it has acted.
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // Before exec() starts, or while a dialog of another type is on top, the cast gives null
        // and the timer simply keeps polling.
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // The timer is stopped and scheduled for deletion before act runs, so a later tick
            // cannot run act a second time on the same dialog.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace

// The Qt dialogs behind the Dialogs interface, answered as a user would, and the font names of
// the programs resolving to installed fonts.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void message()
    {
        QtDialogs dialogs;
        QString text;
        QString title;
        int buttons = 0;
        // The references to the locals stay valid, because message() blocks until this lambda
        // closes the box.
        WhenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            title = box->windowTitle();
            buttons = int(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        dialogs.message(nullptr, QStringLiteral("画像が読み込めません"), QStringLiteral("エラー"));
        QCOMPARE(text, QStringLiteral("画像が読み込めません"));
        QCOMPARE(title, QStringLiteral("エラー"));
        // Only one button, the OK button, is expected on the box.
        QCOMPARE(buttons, 1);
    }

    // In the Cancel row the text is still changed inside the dialog, so this row checks that
    // rejecting discards the typed text and returns a null QString.
    void input_data()
    {
        // clang-format off
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << true << QStringLiteral("空豆商店");
        QTest::newRow("Cancel") << false << QString();
        // clang-format on
    }
    void input()
    {
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        QtDialogs dialogs;
        QString prompt;
        QString title;
        QString shownDefault;
        WhenShown<QInputDialog>([&](QInputDialog *dialog) {
            prompt = dialog->labelText();
            title = dialog->windowTitle();
            shownDefault = dialog->textValue();
            dialog->setTextValue(QStringLiteral("空豆商店"));
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(dialogs.input(nullptr, QStringLiteral("名前を入力"), QStringLiteral("登録"), QStringLiteral("x")),
            expected);
        QCOMPARE(prompt, QStringLiteral("名前を入力"));
        QCOMPARE(title, QStringLiteral("登録"));
        // The fourth argument of input() is the text already in the field when the dialog opens.
        QCOMPARE(shownDefault, QStringLiteral("x"));
    }

    void openFile()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("photo.jpg");
        {
            // An empty file is enough for the dialog to select. The inner scope closes the file
            // before the dialog lists the folder.
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList modelFilters;
        QtDialogs dialogs;
        QStringList filters;
        QString selectedFilter;
        QString title;
        QString folder;
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            selectedFilter = dialog->selectedNameFilter();
            title = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            // If no QFileSystemModel child is found, modelFilters stays empty and the later
            // comparison fails.
            if (auto *model = dialog->findChild<QFileSystemModel *>())
                modelFilters = model->nameFilters();
            dialog->selectFile(picture);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The list holds caption and pattern pairs. The first pattern is split at its semicolons
        // into four model filters, while the captions reach the dialog unchanged.
        const QString chosen = dialogs.openFile(nullptr, QStringLiteral("画像を開く"),
            { QStringLiteral("画像ﾌｧｲﾙ (*.bmp;*.gif;*.jpg;*.ico)"), QStringLiteral("*.bmp;*.gif;*.jpg;*.ico"),
                QStringLiteral("すべて"), QStringLiteral("*.*") },
            dir.path());
        QCOMPARE(chosen, picture);
        // The captions stay exactly as given, while the files are filtered by the given patterns.
        QCOMPARE(
            filters, QStringList({ QStringLiteral("画像ﾌｧｲﾙ (*.bmp;*.gif;*.jpg;*.ico)"), QStringLiteral("すべて") }));
        QCOMPARE(modelFilters, QStringList({ "*.bmp", "*.gif", "*.jpg", "*.ico" }));
        QCOMPARE(selectedFilter, filters.first());
        QCOMPARE(title, QStringLiteral("画像を開く"));
        // Both sides go through QDir::absolutePath, so they are compared in the same form.
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
    }

    void openFileCancelled()
    {
        QtDialogs dialogs;
        WhenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        // With the folder argument empty, cancelling must still return an empty string.
        QCOMPARE(dialogs.openFile(nullptr, "t", { "a", "*.bmp" }, QString()), QString());
    }

    void chooseColour_data()
    {
        // clang-format off
        QTest::addColumn<bool>("accept");
        QTest::addColumn<qint64>("expected");
        // OK returns the colour set inside the dialog, widened to qint64. Cancel returns -1, a
        // value that no std::uint32_t colour can take.
        QTest::newRow("OK") << true << qint64(Bgr(0x12, 0x34, 0x56));
        QTest::newRow("Cancel") << false << qint64(-1);
        // clang-format on
    }
    void chooseColour()
    {
        QFETCH(bool, accept);
        QFETCH(qint64, expected);
        // A custom colour chosen earlier does not survive to the next opening.
        QColorDialog::setCustomColor(3, Qt::red);
        QtDialogs dialogs;
        QColor shown;
        QList<QColor> custom;
        WhenShown<QColorDialog>([&](QColorDialog *dialog) {
            shown = dialog->currentColor();
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                custom << QColorDialog::customColor(i);
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(dialogs.chooseColour(nullptr, Bgr(255, 0, 0)), expected);
        // Bgr(255, 0, 0) is shown as QColor(255, 0, 0), so the first Bgr argument is the red
        // component.
        QCOMPARE(shown, QColor(255, 0, 0));
        QCOMPARE(custom, QList<QColor>(16, QColor(Qt::white)));
    }

    void fontSubstitutions_data()
    {
        // clang-format off
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("family");
        // These rows pass only when the IPA and Liberation font families are installed.
        QTest::newRow("gothic") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
        QTest::newRow("proportional gothic") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
        QTest::newRow("proportional mincho") << QStringLiteral("ＭＳ Ｐ明朝") << QStringLiteral("IPAPMincho");
        QTest::newRow("serif") << QStringLiteral("Times New Roman") << QStringLiteral("Liberation Serif");
        // clang-format on
    }
    void fontSubstitutions()
    {
        QFETCH(QString, asked);
        QFETCH(QString, family);
        InstallFontSubstitutions();
        // QFontInfo reports the family that was actually resolved, not the one requested in the
        // QFont.
        QCOMPARE(QFontInfo(QFont(asked, 12)).family(), family);
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
