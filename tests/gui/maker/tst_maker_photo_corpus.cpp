// The JPEG corpus opened in the maker every way a photo comes: named on the command line (the
// reading that starts before the toolkit, as main() hands it over), chosen in the open dialog, and
// dropped on the window. Each way gives the same result: the same picture, or the same refusal
// with the same message; the memory taken stays bounded; the windows answer while a photo
// decodes, and a photo asked for meanwhile replaces the slow one.

#include "early_jpeg.h"
#include "files/platform_texts.h"
#include "image_holder.h"
#include "maker_fixture.h"
#include "pictures/image_files.h"
#include "pictures/jpeg_decoding.h"
#include "support/jpeg_corpus.h"
#include "support/peak_memory.h"

#include <QAction>
#include <QBuffer>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <malloc.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kalmora;
using namespace kalmora::testsupport;

namespace
{

enum class Way { CommandLine, Dialog, Drop };
constexpr Way kWays[] = { Way::CommandLine, Way::Dialog, Way::Drop };

const char *WayName(Way way)
{
    return way == Way::CommandLine ? "command line" : (way == Way::Dialog ? "dialog" : "drop");
}

// Starts opening `path` the given way; the decoding goes on behind.
void StartOpening(MakerFixture &maker, Way way, const QString &path)
{
    switch (way) {
    case Way::CommandLine:
        maker.window->LoadStartupImage(
            path, std::make_unique<maker::EarlyPicture>(QFile::encodeName(path).toStdString()));
        break;
    case Way::Dialog:
        maker.dialogs.queueOpenFile(path);
        maker.window->findChild<QAction *>("mOpen")->trigger();
        break;
    case Way::Drop: {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(maker.window.get(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(maker.window.get(), &drop);
        break;
    }
    }
}

// What the user ends up with: the picture held at 100 % (null when refused) and the message.
struct Result {
    QImage picture;
    QString message;
    qint64 peakMiB = 0;
};

Result Open(Way way, const QString &path)
{
    MakerFixture maker;
    maker.start();
    // Memory an earlier open freed but the allocator kept would serve this one unseen (and after a
    // large block was freed the allocator keeps the next ones in its heap): give it back first, so
    // that what this open needs shows in the peak.
    ::malloc_trim(0);
    testing::ResetPeakMemory();
    const qint64 before = testing::ResidentMemoryMiB();
    StartOpening(maker, way, path);
    maker.waitForImage();
    Result result;
    result.peakMiB = testing::PeakMemoryMiB() - before;
    if (maker.window->state().ImageLoaded)
        result.picture = maker.main<maker::ImageHolder>("bPic")->picture();
    result.message = maker.dialogs.messages().join(u'|');
    return result;
}

} // namespace

class TestMakerPhotoCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::ConfigureImageReading();
        QVERIFY(m_dir.isValid());
    }

    void sameResultEveryWay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("reason");
        for (const testing::JpegSample &sample : testing::JpegCorpus()) {
            // Named .png: what the file holds decides, not its name.
            const QString path = m_dir.filePath(QStringLiteral("corpus %1.png").arg(m_count++));
            QVERIFY(testing::WriteFile(path, sample.data));
            QTest::newRow(qPrintable(sample.name)) << path << sample.shown << QString();
        }
        // Other formats: read early from the command line, decoded by the toolkit's readers.
        const QString png = m_dir.filePath(QStringLiteral("quadrants.jpg"));
        QVERIFY(QuadrantImage(QSize(200, 150), 100, 75).save(png, "PNG"));
        QTest::newRow("PNG under a JPEG name") << png << true << QString();
        QByteArray bmp;
        {
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(QuadrantImage(QSize(200, 150), 100, 75).save(&buffer, "BMP"));
        }
        const QString cutBmp = m_dir.filePath(QStringLiteral("cut.bmp"));
        QVERIFY(testing::WriteFile(cutBmp, bmp.left(bmp.size() / 2)));
        QTest::newRow("BMP cut short") << cutBmp << false << platform::texts::kPictureCutShort;
        const QString pipe = m_dir.filePath(QStringLiteral("pipe.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QTest::newRow("named pipe") << pipe << false << platform::texts::kFileNotRegular;
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("none.jpg")) << false
                                 << platform::texts::kFileMissing;
    }
    void sameResultEveryWay()
    {
        QFETCH(QString, path);
        QFETCH(bool, shown);
        QFETCH(QString, reason);
        std::optional<Result> first;
        for (Way way : kWays) {
            const Result result = Open(way, path);
            const QByteArray what = QByteArray(QTest::currentDataTag()) + ", " + WayName(way);
            QVERIFY2(result.picture.isNull() != shown, what.constData());
            QVERIFY2(result.message.isEmpty() == shown, what.constData());
            if (!reason.isEmpty())
                QVERIFY2(result.message.contains(reason), qPrintable(result.message));
            // The photos are 320 x 240; the hostile ones claim gigabytes.
            QVERIFY2(result.peakMiB < 48, qPrintable(what + ": " + QByteArray::number(result.peakMiB) + " MiB"));
            if (!first) {
                first = result;
                continue;
            }
            QVERIFY2(result.message == first->message, what.constData());
            QVERIFY2(result.picture == first->picture, what.constData());
        }
    }

    // Another program shortens the photo while the maker reads it, each way: the maker shows the
    // whole photo or refuses it, and goes on.
    void shortenedWhileDecoding()
    {
        const QByteArray photo = testing::JpegPhoto(QSize(3000, 2000));
        const QString path = m_dir.filePath(QStringLiteral("shrinking.jpg"));
        for (Way way : kWays) {
            for (int attempt = 0; attempt < 5; ++attempt) {
                QVERIFY(testing::WriteFile(path, photo));
                MakerFixture maker;
                maker.start();
                StartOpening(maker, way, path);
                QCOMPARE(::truncate(QFile::encodeName(path).constData(), photo.size() / 2), 0);
                maker.waitForImage();
                if (maker.window->state().ImageLoaded)
                    QCOMPARE(maker.main<maker::ImageHolder>("bPic")->picture().size(), QSize(3000, 2000));
                else
                    QCOMPARE(maker.dialogs.messages().size(), 1);
            }
        }
    }

    // A photo that takes long to decode: the window answers meanwhile and says so in its caption;
    // a photo opened meanwhile is the one shown, and the slow one never shows or complains.
    void slowPhotoReplacedByTheNext()
    {
        const QString slow = m_dir.filePath(QStringLiteral("slow.jpg"));
        QVERIFY(testing::WriteFile(slow, testing::JpegRepeatedScans(QSize(2000, 1500), platform::kMaxJpegScans)));
        const QString next = m_dir.filePath(QStringLiteral("next.jpg"));
        QVERIFY(testing::WriteFile(next, testing::JpegPhoto(QSize(320, 240))));
        for (Way way : kWays) {
            MakerFixture maker;
            maker.start();
            // Announced at once: how long the decoding takes depends on the machine.
            maker.window->SetLoadingNoticeDelay(0);
            StartOpening(maker, way, slow);
            QVERIFY(maker.window->imageLoading());
            QVERIFY(
                QTest::qWaitFor([&] { return maker.window->windowTitle().startsWith(QStringLiteral("読み込み中")); }));
            StartOpening(maker, way == Way::CommandLine ? Way::Dialog : way, next);
            maker.waitForImage();
            QCOMPARE(maker.window->windowTitle(), next);
            QCOMPARE(maker.main<maker::ImageHolder>("bPic")->picture().size(), QSize(320, 240));
            QVERIFY(maker.dialogs.messages().isEmpty());
        }
    }

    // A photo turned by its orientation tag, named on the command line, is decoded once: it takes
    // no more memory than the same photo upright (one 3000 x 2000 picture is 23 MiB).
    void turnedPhotoDecodedOnce()
    {
        const QByteArray photo = testing::JpegPhoto(QSize(3000, 2000));
        qint64 peak[2] = {};
        for (int turned = 0; turned < 2; ++turned) {
            const QString path = m_dir.filePath(QStringLiteral("turned %1.jpg").arg(turned));
            QVERIFY(testing::WriteFile(path, testing::WithExifOrientation(photo, turned ? 6 : 1)));
            const Result result = Open(Way::CommandLine, path);
            QCOMPARE(result.picture.size(), turned ? QSize(2000, 3000) : QSize(3000, 2000));
            peak[turned] = result.peakMiB;
        }
        qInfo("counts: peak %lld MiB upright, %lld MiB turned", peak[0], peak[1]);
        QVERIFY2(peak[1] < peak[0] + 12, qPrintable(QStringLiteral("%1 against %2 MiB").arg(peak[1]).arg(peak[0])));
    }

    // Closing while a photo decodes: the window goes at once, abandoning the decoding.
    void closedWhileDecoding()
    {
        const QString slow = m_dir.filePath(QStringLiteral("slow.jpg"));
        QVERIFY(testing::WriteFile(slow, testing::JpegRepeatedScans(QSize(2000, 1500), platform::kMaxJpegScans)));
        MakerFixture maker;
        maker.start();
        StartOpening(maker, Way::CommandLine, slow);
        QVERIFY(maker.window->imageLoading());
        maker.window->close();
        maker.window.reset(); // waits for the decoding's thread, which must end at once
        QVERIFY(maker.dialogs.messages().isEmpty());
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

QTEST_MAIN(TestMakerPhotoCorpus)
#include "tst_maker_photo_corpus.moc"
