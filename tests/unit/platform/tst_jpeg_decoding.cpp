// JPEG photos through the reading both programs use: every good kind gives the pixels of the
// toolkit's own reader (orientation, greys, CMYK and YCCK included), every damaged or hostile kind
// is refused, in bounded memory; a named pipe is refused without waiting for a writer, and a file
// shortened while it is read is judged, never crashed on.

#include "files/platform_texts.h"
#include "pictures/image_files.h"
#include "pictures/jpeg_decoding.h"
#include "support/jpeg_corpus.h"
#include "support/peak_memory.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kalmora;

namespace
{

// What the toolkit's reader makes of the file, as the programs use pictures.
QImage ToolkitReading(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestJpegDecoding : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::ConfigureImageReading();
        QVERIFY(m_dir.isValid());
    }

    void corpus_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("shown");
        for (const testing::JpegSample &sample : testing::JpegCorpus())
            QTest::newRow(qPrintable(sample.name)) << sample.data << sample.shown;
    }
    void corpus()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, shown);
        const QString path = m_dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(testing::WriteFile(path, data));
        testing::ResetPeakMemory();
        const qint64 before = testing::ResidentMemoryMiB();
        QString error;
        const QImage image = platform::ReadImageFile(path, &error);
        const qint64 peak = testing::PeakMemoryMiB() - before;
        if (shown) {
            QVERIFY2(!image.isNull(), qPrintable(error));
            const QImage reference = ToolkitReading(path);
            QCOMPARE(image.size(), reference.size());
            QCOMPARE(image.format(), QImage::Format_RGB32);
            QVERIFY(image == reference.convertToFormat(QImage::Format_RGB32));
        } else {
            QVERIFY(image.isNull());
            QVERIFY(!error.isEmpty());
        }
        // The photos are 320 x 240: beside the file's own bytes, read whole, nothing may take more
        // than a few of them at once.
        const qint64 bound = data.size() / (1024 * 1024) + 24;
        QVERIFY2(peak < bound, qPrintable(QStringLiteral("%1 MiB, at most %2").arg(peak).arg(bound)));
    }

    // The reasons given for the hostile kinds.
    void reasons()
    {
        using platform::JpegOutcome;
        const struct {
            const char *name;
            QByteArray data;
            JpegOutcome outcome;
        } cases[] = {
            { "10000 scans", testing::JpegRepeatedScans(QSize(64, 48), 10000), JpegOutcome::TooManyScans },
            { "as many scans as allowed", testing::JpegRepeatedScans(QSize(64, 48), platform::kMaxJpegScans),
                JpegOutcome::Decoded },
            { "claims 16384x16383", testing::JpegClaimingSize(QSize(16384, 16383), true), JpegOutcome::Damaged },
            { "claims 60000x60000", testing::JpegClaimingSize(QSize(60000, 60000), false), JpegOutcome::TooLarge },
            { "bad Huffman codes", testing::JpegWithBadHuffmanCodes(testing::JpegPhoto(QSize(320, 240))),
                JpegOutcome::Damaged },
        };
        for (const auto &c : cases) {
            const platform::JpegDecoding decoding = platform::DecodeJpeg(c.data);
            QVERIFY2(decoding.outcome == c.outcome, c.name);
            QCOMPARE(decoding.image.isNull(), c.outcome != JpegOutcome::Decoded);
        }
    }

    void abandonedReadingEnds()
    {
        const QByteArray slow = testing::JpegRepeatedScans(QSize(640, 480), 400);
        std::atomic<bool> abandoned { true };
        const platform::JpegDecoding decoding = platform::DecodeJpeg(slow, &abandoned);
        QVERIFY(decoding.outcome == platform::JpegOutcome::Abandoned);
        const QString path = m_dir.filePath(QStringLiteral("slow.jpg"));
        QVERIFY(testing::WriteFile(path, slow));
        QString error;
        QVERIFY(platform::ReadImageFile(path, &error, &abandoned).isNull());
        QCOMPARE(error, platform::texts::kPictureAbandoned);
    }

    // Opening a named pipe would wait for a writer for good: refused from its kind alone.
    void namedPipeRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("pipe.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString error;
        QVERIFY(platform::ReadImageFile(path, &error).isNull());
        QCOMPARE(error, platform::texts::kFileNotRegular);
    }

    // Another program shortens the file again and again while it is read: each reading gives the
    // whole photo or refuses it as cut short or damaged; none crashes.
    void fileShortenedWhileRead()
    {
        const QByteArray photo = testing::JpegPhoto(QSize(2000, 1500));
        const QString path = m_dir.filePath(QStringLiteral("shrinking.jpg"));
        QVERIFY(testing::WriteFile(path, photo));
        std::atomic<bool> stop { false };
        std::atomic<int> cuts { 0 };
        std::thread cutter([&] {
            const QByteArray name = QFile::encodeName(path);
            while (!stop.load()) {
                if (::truncate(name.constData(), photo.size() / 3) == 0)
                    ++cuts;
                testing::WriteFile(path, photo);
            }
        });
        int whole = 0;
        int refused = 0;
        for (int i = 0; i < 40; ++i) {
            QString error;
            const QImage image = platform::ReadImageFile(path, &error);
            if (image.isNull()) {
                ++refused;
                QVERIFY2(!error.isEmpty(), "refused without a reason");
            } else {
                ++whole;
                QCOMPARE(image.size(), QSize(2000, 1500));
            }
        }
        stop = true;
        cutter.join();
        QVERIFY(cuts.load() > 0);
        qInfo("counts: %d readings whole, %d refused, %d cuts", whole, refused, cuts.load());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestJpegDecoding)
#include "tst_jpeg_decoding.moc"
