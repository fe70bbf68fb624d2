// The toolkit's own texts in the boxes and dialogs both programs show, in Japanese like the rest of
// the interface once the programs have installed the toolkit's catalogue; and long paths in
// message boxes wrapped instead of stretching the box across the screen.

#include "session/qt_dialogs.h"
#include "session/toolkit_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kalmora::platform;

namespace
{

// Runs `act` on the modal dialog once it is shown (the calls under test block in exec()).
void WhenShown(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// The texts of every button and label of a dialog.
QStringList TextsOf(const QWidget *dialog)
{
    QStringList texts;
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

class TestToolkitTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The catalogue comes with the system's toolkit translations (qt6-translations-l10n).
        QVERIFY(InstallToolkitTranslations(*qApp));
    }

    void dialogsSpeakJapanese_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("expected");
        QTest::newRow("input box cancel") << 0 << QStringLiteral("キャンセル");
        QTest::newRow("open dialog open") << 1 << QStringLiteral("開く");
        QTest::newRow("open dialog cancel") << 1 << QStringLiteral("キャンセル");
        QTest::newRow("colour dialog cancel") << 2 << QStringLiteral("キャンセル");
        QTest::newRow("colour dialog custom colours") << 2 << QStringLiteral("カスタム");
    }
    void dialogsSpeakJapanese()
    {
        QFETCH(int, which);
        QFETCH(QString, expected);
        QtDialogs dialogs;
        QStringList shown;
        WhenShown([&](QDialog *dialog) {
            shown = TextsOf(dialog);
            dialog->reject();
        });
        if (which == 0)
            dialogs.input(nullptr, QStringLiteral("登録名を入力してください"), QStringLiteral("かるもら～"), {});
        else if (which == 1)
            dialogs.openFile(nullptr, QStringLiteral("画像ファイルを開く"), { "a", "*.bmp" }, QString());
        else
            dialogs.chooseColour(nullptr, 0);
        const QString all = shown.join(QLatin1Char('|'));
        QVERIFY2(all.contains(expected), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("Cancel")), qPrintable(all));
    }

    // What the toolkit's catalogue lacks: the file type "Folder", the colour dialog's "HTML:", and
    // sizes in "KiB" from the toolkit's locale data.
    void missingTextsAreOurs_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder type") << "QAbstractFileIconProvider"
                                     << "Folder" << QStringLiteral("フォルダー");
        QTest::newRow("file type") << "QAbstractFileIconProvider"
                                   << "%1 File" << QStringLiteral("%1 ファイル");
        QTest::newRow("colour code") << "QColorDialog"
                                     << "&HTML:" << QStringLiteral("カラーコード(&H):");
        // The catalogue's own texts still come from it.
        QTest::newRow("catalogue") << "QFileSystemModel"
                                   << "Date Modified" << QStringLiteral("更新日");
    }
    void missingTextsAreOurs()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(QCoreApplication::translate(context.toLatin1(), source.toLatin1()), expected);
    }

    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bytes") << qint64(512) << QStringLiteral("512 バイト");
        QTest::newRow("ten kilobytes") << qint64(10500) << QStringLiteral("10 KB");
        QTest::newRow("small kilobytes") << qint64(1536) << QStringLiteral("1.5 KB");
        QTest::newRow("megabytes") << qint64(3) * 1024 * 1024 << QStringLiteral("3.0 MB");
        QTest::newRow("gigabytes") << qint64(250) * 1024 * 1024 * 1024 << QStringLiteral("250 GB");
    }
    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(JapaneseDataSize(bytes), expected);
    }

    void longPathWraps()
    {
        const QString path = QStringLiteral("/home/user/") + QStringLiteral("とても長い名前のフォルダー/").repeated(10)
            + QStringLiteral("photo_2026_12_12_with_a_long_name.jpg");
        const QString text = QStringLiteral("画像ファイルが途中で切れています。\n\n") + path;
        QtDialogs dialogs;
        int width = 0;
        QString shownText;
        WhenShown([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            width = box->width();
            shownText = box->text();
            box->accept();
        });
        dialogs.message(nullptr, text, QStringLiteral("KALMORAM"));
        // Half a common screen at most (the box's own soft limit), not the whole screen.
        QVERIFY2(width > 0 && width <= 540, qPrintable(QString::number(width)));
        // Only invisible break chances were added.
        QCOMPARE(shownText.remove(QChar(0x200B)), text);
    }
};

QTEST_MAIN(TestToolkitTranslations)
#include "tst_toolkit_translations.moc"
