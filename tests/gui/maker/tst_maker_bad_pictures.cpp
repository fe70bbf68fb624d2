// Broken picture files opened in the maker: each shows a message with a description, and the
// picture loaded before stays, with its caption, canvas and preview.

#include "bad_pictures.h"
#include "image_canvas.h"
#include "maker_fixture.h"
#include "pictures/image_files.h"

#include <QLabel>
#include <QTest>

using namespace kalmora;
using namespace kalmora::testsupport;

// Each broken file is opened over a good picture; the caption, canvas and preview taken after the
// good load are the baseline every refusal is compared against.
class TestMakerBadPictures : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the test slot, so the image-reading setup is in place for every load that
    // follows.
    void initTestCase() { platform::ConfigureImageReading(); }

    void badFileKeepsPreviousPicture()
    {
        MakerFixture maker;
        maker.start();
        // The first picture is 640 x 480 and the last one 300 x 200, so the final size check can
        // only pass if the later load really replaced the picture.
        const QString good = maker.writeImage("good.png", QuadrantImage(QSize(640, 480), 320, 240));
        maker.loadImage(good);
        QVERIFY(maker.dialogs.messages().isEmpty());
        const QString caption = maker.window->windowTitle();
        const QImage canvas = maker.main<maker::ImageCanvas>("Picture1")->picture();
        // The preview is compared as grabbed pixels, so any repaint that changed what the sub
        // window shows would fail the check.
        const QImage preview = maker.sub()->grab().toImage();
        QVERIFY(!canvas.isNull());

        // The temporary folder and the corpus files in it are removed when the test slot returns.
        QTemporaryDir corpusDir;
        const testing::PictureCorpus corpus = testing::MakePictureCorpus(corpusDir.path());
        int tried = 0;
        for (const testing::PictureFile &bad : corpus.bad) {
            // The recorded dialogs are cleared for each file, so exactly one message must come
            // from this file alone, not from earlier ones.
            maker.dialogs.clear();
            maker.loadImage(bad.path);
            const QStringList messages = maker.dialogs.messages();
            QVERIFY2(messages.size() == 1, qPrintable(bad.name));
            QVERIFY2(!messages[0].trimmed().isEmpty(), qPrintable(bad.name));
            QCOMPARE(maker.dialogs.lastCall()->title, QStringLiteral("KALMORAM"));
            QVERIFY2(maker.window->windowTitle() == caption, qPrintable(bad.name));
            QVERIFY2(maker.main<maker::ImageCanvas>("Picture1")->picture() == canvas, qPrintable(bad.name));
            QVERIFY2(maker.sub()->grab().toImage() == preview, qPrintable(bad.name));
            // Counts the bad files actually opened, for the closing log line.
            ++tried;
        }

        // And the maker goes on: the next good picture loads.
        maker.dialogs.clear();
        maker.loadImage(maker.writeImage("next.png", QuadrantImage(QSize(300, 200), 150, 100)));
        QVERIFY(maker.dialogs.messages().isEmpty());
        QCOMPARE(maker.main<maker::ImageCanvas>("Picture1")->picture().size(), QSize(300, 200));
        qInfo("counts: maker: %d broken picture files opened, each refused with a message, the previous picture kept",
            tried);
    }
};

QTEST_MAIN(TestMakerBadPictures)
#include "tst_maker_bad_pictures.moc"
