// Picture files cut short, told from complete ones by their own structure, for every format the
// programs read; and headers whose sizes would overflow a careless check.

#include "bad_pictures.h"
#include "pictures/picture_completeness.h"

#include <QTest>
#include <QtEndian>

using kalmora::platform::IsPictureCutShort;
using kalmora::testing::PhotoFile;
using kalmora::testing::PhotoFormats;

namespace
{

// A 40-byte-header bitmap of 24 bits claiming `width` x `height`, with `pixelBytes` bytes of rows.
QByteArray BitmapHeader(qint32 width, qint32 height, int pixelBytes)
{
    QByteArray bmp(54 + pixelBytes, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<qint32>(54, bmp.data() + 10);
    qToLittleEndian<qint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    return bmp;
}

} // namespace

class TestPictureCompleteness : public QObject
{
    Q_OBJECT

private slots:
    // Every format, whole and cut at several places: the whole file passes, every cut is seen.
    void cutPhotos_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("cutShort");
        for (const QString &format : PhotoFormats()) {
            const QByteArray photo = PhotoFile(format);
            QVERIFY2(photo.size() > 1000, qPrintable(format));
            const QByteArray name = format.toLatin1();
            QTest::addRow("%s whole", name.constData()) << photo << false;
            QTest::addRow("%s cut to a third", name.constData()) << photo.left(photo.size() / 3) << true;
            QTest::addRow("%s cut to two thirds", name.constData()) << photo.left(photo.size() * 2 / 3) << true;
            // The last two bytes: a GIF's last sub-block end and trailer, a JPEG's end marker, the
            // end of a PNG's end chunk, a bitmap's last pixel or end-of-bitmap code.
            if (format == QLatin1String("xbm"))
                QTest::addRow("%s without its last byte value", name.constData())
                    << photo.left(photo.lastIndexOf("0x")) << true;
            else
                QTest::addRow("%s without its last two bytes", name.constData()) << photo.chopped(2) << true;
        }
    }
    void cutPhotos()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, cutShort);
        QCOMPARE(IsPictureCutShort(data), cutShort);
    }

    // What complete files may look like beyond the textbook, and headers made to overflow.
    void edgeCases_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("cutShort");
        const QByteArray jpg = PhotoFile(QStringLiteral("jpg"));
        const QByteArray gif = PhotoFile(QStringLiteral("gif"));
        QTest::newRow("jpeg with bytes after its end") << jpg + QByteArray(300, '\x55') << false;
        QTest::newRow("gif without its trailer") << gif.chopped(1) << false;
        QTest::newRow("text") << QByteArray("hello, not a picture") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("bitmap magic alone") << QByteArray("BM") << true;
        // 2^31 - 1 square: rows of 6 GiB each, far past the data, and a product past 64 bits.
        QTest::newRow("bitmap of 2^31-1 x 2^31-1") << BitmapHeader(INT32_MAX, INT32_MAX, 16) << true;
        QTest::newRow("bitmap of 2^31-1 x -2^31") << BitmapHeader(INT32_MAX, INT32_MIN, 16) << true;
        QTest::newRow("bitmap 2 x 2 whole") << BitmapHeader(2, 2, 16) << false;
        QTest::newRow("bitmap 2 x 2 one byte short") << BitmapHeader(2, 2, 15) << true;
        QTest::newRow("bitmap pixel offset past the end") << [] {
            QByteArray bmp = BitmapHeader(2, 2, 16);
            qToLittleEndian<qint32>(INT32_MAX, bmp.data() + 10);
            return bmp;
        }() << true;
        QTest::newRow("icon entry past the end") << [] {
            QByteArray ico = PhotoFile(QStringLiteral("ico"));
            qToLittleEndian<quint32>(0xFFFFFFF0u, ico.data() + 6 + 12);
            return ico;
        }() << true;
        QTest::newRow("png chunk of 4 GiB") << [] {
            QByteArray png = PhotoFile(QStringLiteral("png"));
            qToBigEndian<quint32>(0xFFFFFFFFu, png.data() + 8);
            return png;
        }() << true;
    }
    void edgeCases()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, cutShort);
        QCOMPARE(IsPictureCutShort(data), cutShort);
    }
};

QTEST_GUILESS_MAIN(TestPictureCompleteness)
#include "tst_picture_completeness.moc"
