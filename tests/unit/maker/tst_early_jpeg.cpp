// A photo named on the command line is decoded with the JPEG library before the toolkit starts. What
// the maker takes from that decoding must be the very picture the usual reading gives; every file the
// early decoding does not take (another format, a damaged file) goes the usual way.
#include "early_jpeg.h"
#include "image_loading.h"
#include "platform/image_files.h"
#include "support/bad_pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using kalmora::maker::EarlyJpeg;

namespace
{

QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(230, 40, 20));
    gradient.setColorAt(0.5, QColor(30, 200, 90));
    gradient.setColorAt(1, QColor(20, 60, 240));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawEllipse(QRect(width / 5, height / 5, width / 2, height / 2));
    return image;
}

bool WriteJpeg(const QString &path, const QImage &image, bool progressive = false)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

// A JPEG whose camera metadata says it is to be turned a quarter right before showing (the writer
// writes no orientation itself): an Exif segment with one Orientation entry of 6 after the start.
bool WriteTurnedJpeg(const QString &path, const QImage &image)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "jpeg", 90))
            return false;
    }
    static const char kTiff[] = "II*\0\x08\0\0\0" // little-endian header, first directory at 8
                                "\x01\0" // one entry
                                "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0" // Orientation, SHORT, 1, value 6
                                "\0\0\0\0"; // no next directory
    const QByteArray exif = QByteArray("Exif\0\0", 6) + QByteArray(kTiff, sizeof kTiff - 1);
    const int length = 2 + int(exif.size());
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + exif;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg.left(2) + segment + jpeg.mid(2)) > 0;
}

} // namespace

class TestEarlyJpeg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        kalmora::platform::ConfigureImageReading();
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath(QStringLiteral("corpus"));
        QVERIFY(QDir().mkpath(folder));
        m_corpus = kalmora::testing::MakePictureCorpus(folder);
        QVERIFY(!m_corpus.good.isEmpty());
    }

    void sameAsTheUsualReading_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("decodedEarly");
        const auto jpeg = [this](const char *name, const QImage &image, bool progressive = false) {
            const QString path = m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".jpg"));
            QVERIFY(WriteJpeg(path, image, progressive));
            QTest::newRow(name) << path << true;
        };
        jpeg("colours, odd size", Gradient(333, 207));
        jpeg("greys", Gradient(160, 120).convertToFormat(QImage::Format_Grayscale8));
        jpeg("progressive", Gradient(320, 240), true);
        // Decoded early, but the file asks to be turned: the usual reading does that.
        const QString turned = m_dir.filePath(QStringLiteral("turned.jpg"));
        QVERIFY(WriteTurnedJpeg(turned, Gradient(200, 100)));
        QTest::newRow("turned by its orientation tag") << turned << true;
        const QString named = m_dir.filePath(QStringLiteral("a photo named .png although a JPEG"));
        QVERIFY(WriteJpeg(named, Gradient(64, 48)));
        QTest::newRow("JPEG under another name") << named << true;
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("none.jpg")) << false;
        for (const auto &file : std::as_const(m_corpus.good)) {
            const bool isJpeg = file.name.startsWith(QLatin1String("jpg"));
            QTest::newRow(qPrintable(QStringLiteral("good ") + file.name)) << file.path << isJpeg;
        }
        // Damaged files may decode early or not (the library does not notice every damage); either
        // way the maker must end with what the usual reading gives.
        for (const auto &file : std::as_const(m_corpus.bad))
            QTest::newRow(qPrintable(QStringLiteral("bad ") + file.name)) << file.path << false;
    }
    void sameAsTheUsualReading()
    {
        QFETCH(QString, path);
        QFETCH(bool, decodedEarly);
        EarlyJpeg early(QFile::encodeName(path).toStdString());
        const QImage image = early.take();
        QVERIFY(early.take().isNull()); // handed over once

        QString error;
        const QImage usual = kalmora::maker::ReadInputImage(path, &error);
        const bool taken = !image.isNull() && kalmora::platform::IsImageFileReadableUpright(path);
        if (decodedEarly)
            QVERIFY(!image.isNull());
        if (taken) {
            QVERIFY2(!usual.isNull(), qPrintable(error));
            QCOMPARE(image.format(), usual.format());
            QCOMPARE(image.size(), usual.size());
            QVERIFY(image == usual);
        }
        if (QTest::currentDataTag() == QLatin1String("turned by its orientation tag")) {
            QVERIFY(!taken);
            QCOMPARE(usual.size(), QSize(100, 200)); // the usual reading turned it
        }
    }

private:
    QTemporaryDir m_dir;
    kalmora::testing::PictureCorpus m_corpus;
};

QTEST_GUILESS_MAIN(TestEarlyJpeg)
#include "tst_early_jpeg.moc"
