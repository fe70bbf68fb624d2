// Files as users' machines leave them: copied from Windows (Shift_JIS, UTF-16 with a byte order
// mark), edited in a Latin-1 editor, or holding a NUL. Each row is a real file read or written
// through the profile functions; a write must leave every line it does not touch byte for byte.

#include "files/profile_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using kalmora::platform::ReadProfileString;
using kalmora::platform::WriteProfileString;

namespace
{

// Encodes with windows-31j, the code page 932 form of Shift_JIS, so rows hold the bytes such files
// contain.
QByteArray Sjis(const QString &text)
{
    QStringEncoder encoder("windows-31j");
    return encoder.encode(text);
}

// The byte order mark comes first, FF FE for little-endian and FE FF for big-endian, so the reader
// can tell both the encoding and the byte order from the first two bytes.
QByteArray Utf16(const QString &text, bool littleEndian)
{
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return (littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(encoder.encode(text));
}

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

// The non-ASCII value of most rows; it is written both as UTF-8 and as Shift_JIS, so one expected
// text checks both encodings.
const QString kShop = QStringLiteral("空豆商店");

} // namespace

// Each slot writes a file with put, calls a profile function on path() and compares either the
// value read or the file's exact bytes; all slots share the one file in m_dir.
class TestProfileEncodings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("KALMORA.ini")); }
    // Truncates so nothing of an earlier row remains; a failed QVERIFY or QCOMPARE here returns
    // only from put, but the row is already marked failed.
    void put(const QByteArray &bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // An unreadable file gives an empty array, which then fails the comparison with the expected
    // bytes.
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // The encoding is judged per value, not per file: a Shift_JIS value and a UTF-8 value in one
    // file both read correctly, and a Latin-1 byte in a comment does not spoil UTF-8 values.
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("UTF-8 value beside a Latin-1 comment")
            << QByteArray("; caf\xE9 au lait\r\n[Settings]\r\nLastName=") + Utf8(kShop) + "\r\n" << "LastName" << kShop;
        QTest::newRow("Shift_JIS value beside a UTF-8 one")
            << "[Settings]\r\nLastName=" + Sjis(kShop) + "\r\nIN=" + Utf8(QStringLiteral("/home/josé/")) + "\r\n"
            << "LastName" << kShop;
        QTest::newRow("UTF-8 value beside a Shift_JIS one")
            << "[Settings]\r\nLastName=" + Sjis(kShop) + "\r\nIN=" + Utf8(QStringLiteral("/home/josé/")) + "\r\n"
            << "IN" << QStringLiteral("/home/josé/");
        QTest::newRow("UTF-16LE with byte order mark")
            << Utf16(QStringLiteral("[Settings]\r\nFIX=TRUE\r\nLastName=") + kShop + "\r\n", true) << "LastName" << kShop;
        QTest::newRow("UTF-16BE with byte order mark")
            << Utf16(QStringLiteral("[Settings]\r\nLastName=") + kShop + "\r\n", false) << "LastName" << kShop;
        // The length is given because the constructor would otherwise stop at the NUL; the value
        // ends at the NUL, so "ab\0cd" reads "ab".
        QTest::newRow("cut at a NUL") << QByteArray("[Settings]\r\nLastName=ab\0cd\r\n", 25) << "LastName" << "ab";
        // The cut comes before trimming: "ab \0cd" is cut to "ab " and then trimmed to "ab".
        QTest::newRow("cut at a NUL, then trimmed")
            << QByteArray("[Settings]\r\nLastName=ab \0cd\r\n", 26) << "LastName" << "ab";
        // The NUL rule also holds for a decoded UTF-16 character, not only for a zero byte.
        QTest::newRow("NUL in UTF-16")
            << Utf16(QStringLiteral("[Settings]\r\nLastName=ab") + QChar(0) + "cd\r\n", true) << "LastName" << "ab";
        // clang-format on
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put(file);
        QCOMPARE(ReadProfileString(path(), "Settings", key), expected);
    }

    // after holds the exact bytes expected. A changed line keeps the file's Shift_JIS when the
    // value fits code page 932 and is written as UTF-8 when it does not, while every other line
    // keeps its bytes.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The 0xE9 byte is not valid UTF-8; the row expects it copied unchanged while the new key
        // is added at the section's end.
        const QByteArray latin1Comment = QByteArray("; caf\xE9\r\n[Settings]\r\nLastName=") + Utf8(kShop) + "\r\n";
        const QByteArray windows = "[Settings]\r\nLastName=" + Sjis(kShop) + "\r\nFIX=TRUE\r\n";
        // clang-format off
        QTest::newRow("UTF-8 file with a Latin-1 comment")
            << latin1Comment << "Settings" << "FIX" << "TRUE" << latin1Comment + "FIX=TRUE\r\n";
        QTest::newRow("Shift_JIS file, text of code page 932 stays Shift_JIS")
            << windows << "Settings" << "LastName" << QStringLiteral("豆") << "[Settings]\r\nLastName=" + Sjis("豆") + "\r\nFIX=TRUE\r\n";
        // The accented letter is outside code page 932, so only this line becomes UTF-8.
        QTest::newRow("Shift_JIS file, Latin text outside code page 932")
            << windows << "Settings" << "LastName" << QStringLiteral("Café") << "[Settings]\r\nLastName=" + Utf8("Café") + "\r\nFIX=TRUE\r\n";
        QTest::newRow("Shift_JIS file, Korean name")
            << windows << "Settings" << "LastName" << QStringLiteral("한국") << "[Settings]\r\nLastName=" + Utf8("한국") + "\r\nFIX=TRUE\r\n";
        // A new section goes at the end of the file, its folder line in UTF-8, with the Shift_JIS
        // lines before it unchanged.
        QTest::newRow("Shift_JIS file, new section with a folder outside code page 932")
            << windows << "Dir" << "IN" << QStringLiteral("/home/josé/写真/")
            << windows + "[Dir]\r\nIN=" + Utf8(QStringLiteral("/home/josé/写真/")) + "\r\n";
        QTest::newRow("Shift_JIS file, other key, Shift_JIS line untouched")
            << windows << "Settings" << "FIX" << "FALSE" << "[Settings]\r\nLastName=" + Sjis(kShop) + "\r\nFIX=FALSE\r\n";
        // UTF-16 files are rewritten in their own byte order, byte order mark included.
        QTest::newRow("UTF-16LE stays UTF-16LE")
            << Utf16("[Settings]\r\nLastName=" + kShop + "\r\n", true) << "Settings" << "FIX" << "TRUE"
            << Utf16("[Settings]\r\nLastName=" + kShop + "\r\nFIX=TRUE\r\n", true);
        QTest::newRow("UTF-16BE stays UTF-16BE")
            << Utf16("[Settings]\r\nLastName=x\r\n", false) << "Settings" << "LastName" << kShop
            << Utf16("[Settings]\r\nLastName=" + kShop + "\r\n", false);
        // clang-format on
    }
    // Reading the value back checks that whatever encoding the write chose is one the reader
    // decodes.
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        put(before);
        QVERIFY(WriteProfileString(path(), section, key, value));
        QCOMPARE(bytes(), after);
        QCOMPARE(ReadProfileString(path(), section, key), value);
    }

    // A UTF-16 file that would not convert back to the same bytes (an odd byte at its end) is not
    // rewritten: the write fails and leaves it as it was.
    void brokenUtf16IsNotRewritten()
    {
        const QByteArray before = Utf16(QStringLiteral("[Settings]\r\nFIX=TRUE\r\n"), true) + 'x';
        put(before);
        // Reading tolerates the stray byte; only the rewrite is refused.
        QCOMPARE(ReadProfileString(path(), "Settings", "FIX"), QStringLiteral("TRUE"));
        QVERIFY(!WriteProfileString(path(), "Settings", "FIX", "FALSE"));
        QCOMPARE(bytes(), before);
    }
};

QTEST_GUILESS_MAIN(TestProfileEncodings)
#include "tst_profile_encodings.moc"
