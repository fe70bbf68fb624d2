/*
 * Checks ReadProfileString and WriteProfileString on small files in a temporary folder. Reading
 * rows cover name matching, duplicates, comments, line ends, quotes, the length cut and encodings;
 * writing rows give the exact bytes expected afterwards, and refused rows must leave the file
 * unchanged and create none. Further slots check that a write of an equal value keeps the same
 * file, that a replaced file keeps its mode and that its stale temporary is cleared, that writes
 * go through symbolic links, and that writes fail where an ordinary user may not write. cleanup
 * empties the folder of files between tests.
 */
#include "files/profile_file.h"
#include "other_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using kalmora::platform::ReadProfileString;
using kalmora::platform::WriteProfileString;

namespace
{

// An empty array on failure, so a missing file compares as empty.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Takes Shift_JIS as hex digits rather than encoding text, so the rows give the exact bytes.
QByteArray Sjis(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Longer than the 510-character cut the reading rows expect.
const QByteArray kLong600 = QByteArray(600, 'x');

} // namespace

// Reading and writing one value of an initialization file, with the rules programs made for the
// Windows profile functions expect: the fixtures are small files showing one rule each.
class TestProfileFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name = QStringLiteral("test.ini")) const { return m_dir.filePath(name); }

private slots:
    // Removes files only, hidden ones included so temporaries go too; slots that make folders
    // remove them themselves.
    void cleanup()
    {
        QDir dir(m_dir.path());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
    }

    // Section and key names are trimmed and match without regard to ASCII case; anything not found
    // reads as an empty string.
    void read_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Names
        QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n") << "S" << "k" << "v";
        QTest::newRow("section case") << QByteArray("[SeTTings]\r\nk=v\r\n") << "settings" << "k" << "v";
        QTest::newRow("key case") << QByteArray("[S]\r\nLastName=v\r\n") << "S" << "LASTNAME" << "v";
        // The file has lowercase ä and the key asked is Ä; only ASCII letters are folded, so there
        // is no match.
        QTest::newRow("non-ASCII names are not case folded")
            << QByteArray("[S]\r\n\xC3\xA4=v\r\n") << "S" << QStringLiteral("Ä") << "";
        QTest::newRow("spaces around asked names") << QByteArray("[S]\r\nk=v\r\n") << "  S " << " k  " << "v";
        QTest::newRow("spaces around file names and value")
            << QByteArray("  [  S  ]  \r\n\t k \t=  v v  \r\n") << "S" << "k" << "v v";
        QTest::newRow("space inside a key") << QByteArray("[S]\r\nmy key=v\r\n") << "S" << "my key" << "v";
        // The section name runs to the last ']' on the line, so "[a]b] tail" names the section
        // "a]b".
        QTest::newRow("header up to the last bracket") << QByteArray("[a]b] tail\r\nk=v\r\n") << "a]b" << "k" << "v";
        QTest::newRow("missing file section") << QByteArray("[A]\r\nk=v\r\n") << "B" << "k" << "";
        QTest::newRow("key of another section") << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n") << "A" << "j" << "";
        // Lines before any header belong to no section: even an empty section name does not find
        // them.
        QTest::newRow("lines before the first header") << QByteArray("k=0\r\n[S]\r\nj=1\r\n") << "" << "k" << "";

        // Duplicates
        QTest::newRow("first key wins") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S" << "k" << "1";
        // A later header with the same name in another case is never searched, so j=3 under [s] is
        // not found.
        QTest::newRow("only the first section is searched")
            << QByteArray("[S]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n") << "S" << "j" << "";
        QTest::newRow("first section, first key") << QByteArray("[S]\r\nk=1\r\n[S]\r\nk=2\r\n") << "s" << "k" << "1";

        // Comments and odd lines
        QTest::newRow("comment line skipped") << QByteArray("[S]\r\n;k=1\r\nk=2\r\n") << "S" << "k" << "2";
        QTest::newRow("indented comment") << QByteArray("[S]\r\n   ; k=1\r\nk=2\r\n") << "S" << "k" << "2";
        // ';' starts a comment only at the start of a line, spaces allowed before it, never after
        // a value.
        QTest::newRow("no comment after a value") << QByteArray("[S]\r\nk=v ; note\r\n") << "S" << "k" << "v ; note";
        QTest::newRow("split at the first equals") << QByteArray("[S]\r\nk=a=b\r\n") << "S" << "k" << "a=b";
        // A line of just the key counts as that key with an empty value and ends the search, so
        // k=2 is never reached.
        QTest::newRow("line without equals reads empty and wins")
            << QByteArray("[S]\r\nk\r\nk=2\r\n") << "S" << "k" << "";
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n") << "S" << "k" << "";
        QTest::newRow("empty file") << QByteArray() << "S" << "k" << "";

        // Line ends
        QTest::newRow("LF") << QByteArray("[S]\nk=v\n") << "S" << "k" << "v";
        QTest::newRow("CR") << QByteArray("[S]\rk=v\r") << "S" << "k" << "v";
        // CR, LF and CR LF each end a line, and blank lines anywhere are skipped.
        QTest::newRow("mixed and blank lines") << QByteArray("\r\n\n[S]\r\r\n\n\nx=1\rk=v") << "S" << "k" << "v";
        QTest::newRow("no final line end") << QByteArray("[S]\r\nk=v") << "S" << "k" << "v";

        // Quotes
        QTest::newRow("double quotes") << QByteArray("[S]\r\nk=\"a b\"\r\n") << "S" << "k" << "a b";
        QTest::newRow("single quotes") << QByteArray("[S]\r\nk='a'\r\n") << "S" << "k" << "a";
        // Quotes come off first and the inside is trimmed afterwards, so " 1200 " in quotes reads
        // 1200.
        QTest::newRow("quoted spaces are trimmed after unquoting")
            << QByteArray("[S]\r\nk=\" 1200 \"\r\n") << "S" << "k" << "1200";
        // Quotes come off only when the first and last characters are the same quote and there are
        // at least two characters.
        QTest::newRow("mismatched quotes kept") << QByteArray("[S]\r\nk=\"a'\r\n") << "S" << "k" << "\"a'";
        QTest::newRow("one quote kept") << QByteArray("[S]\r\nk=\"\r\n") << "S" << "k" << "\"";
        QTest::newRow("two quotes give empty") << QByteArray("[S]\r\nk=''\r\n") << "S" << "k" << "";
        QTest::newRow("inner quotes kept") << QByteArray("[S]\r\nk=a\"b\"\r\n") << "S" << "k" << "a\"b\"";

        // Length
        QTest::newRow("510 characters at most")
            << QByteArray("[S]\r\nk=" + kLong600 + "\r\n") << "S" << "k" << QString(510, QLatin1Char('x'));
        QTest::newRow("quotes removed before the cut")
            << QByteArray("[S]\r\nk=\"" + kLong600 + "\"\r\n") << "S" << "k" << QString(510, QLatin1Char('x'));
        QTest::newRow("510 Japanese characters")
            << QByteArray("[S]\r\nk=" + QString(520, QChar(0x8C46)).toUtf8()) << "S" << "k" << QString(510, QChar(0x8C46));

        // Encodings
        QTest::newRow("UTF-8")
            << QStringLiteral("[設定]\r\n名前=空豆商店\r\n").toUtf8() << QStringLiteral("設定") << QStringLiteral("名前") << QStringLiteral("空豆商店");
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[S]\r\nk=v\r\n") << "S" << "k" << "v";
        // "[設定]" / "名前=空豆ゾ" in Shift_JIS; ゾ ends in the byte of "]".
        QTest::newRow("Shift_JIS")
            << Sjis("5b90dd92e85d0d0a96bc914f3d8bf393a4835d0d0a") << QStringLiteral("設定") << QStringLiteral("名前") << QStringLiteral("空豆ゾ");
        // Only ASCII spaces and tabs are trimmed; ideographic spaces stay.
        QTest::newRow("full-width spaces kept")
            << QStringLiteral("[S]\r\nk=\u3000a\u3000\r\n").toUtf8() << "S" << "k" << QStringLiteral("\u3000a\u3000");
        // clang-format on
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(WriteBytes(path(), file));
        QCOMPARE(ReadProfileString(path(), section, key), expected);
    }

    // A missing file and a folder both read as empty; the folder is removed here since cleanup
    // removes only files.
    void readMissingOrUnreadable()
    {
        QCOMPARE(ReadProfileString(path("absent.ini"), "S", "k"), QString());
        QVERIFY(QDir(m_dir.path()).mkdir("folder.ini"));
        QCOMPARE(ReadProfileString(path("folder.ini"), "S", "k"), QString());
        QVERIFY(QDir(m_dir.path()).rmdir("folder.ini"));
    }

    // An empty before means no file exists when the write runs.
    void write_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("new file") << QByteArray() << "S" << "k" << "v" << QByteArray("[S]\r\nk=v\r\n");
        // Only the part after '=' is replaced: the key and spaces before '=' stay as written, the
        // old value and its trailing spaces go, and every other line stays byte for byte.
        QTest::newRow("replace in place, the rest byte for byte")
            << QByteArray("; head\r\n[Sec]\r\n  Key = old  \r\nnext=1\r\n\r\n[Other]\r\nkey=2\r\n") << "sec" << "KEY" << "new" << QByteArray("; head\r\n[Sec]\r\n  Key =new\r\nnext=1\r\n\r\n[Other]\r\nkey=2\r\n");
        // [a] and [A] are one name, so only the first section's first k changes.
        QTest::newRow("replace the first of duplicates")
            << QByteArray("[a]\nk=1\nk=2\n[A]\nk=3\n") << "A" << "k" << "9" << QByteArray("[a]\nk=9\nk=2\n[A]\nk=3\n");
        // A line holding only the key gains "=v", and its trailing spaces are dropped.
        QTest::newRow("line without equals gets a value")
            << QByteArray("[S]\r\nk  \r\n") << "S" << "k" << "v" << QByteArray("[S]\r\nk=v\r\n");
        // A new key goes after the section's last non-blank line, a comment included, so the blank
        // line stays before the next header.
        QTest::newRow("add after the last line of the section")
            << QByteArray("[A]\r\nx=1\r\n;note\r\n\r\n[B]\r\ny=2\r\n") << "A" << "z" << "3" << QByteArray("[A]\r\nx=1\r\n;note\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
        // A file without any line end gets CR LF before the new line and none after it.
        QTest::newRow("add to an empty section at the end without line end")
            << QByteArray("[A]") << "a" << "z" << "3" << QByteArray("[A]\r\nz=3");
        // The key is added to the first [A] even though the second already holds it, as reading
        // searches only the first.
        QTest::newRow("add to the first of two sections")
            << QByteArray("[A]\n[A]\nk=1\n") << "A" << "k" << "2" << QByteArray("[A]\nk=2\n[A]\nk=1\n");
        QTest::newRow("add a section, LF file")
            << QByteArray("[A]\nx=1\n") << "B" << "y" << "2" << QByteArray("[A]\nx=1\n[B]\ny=2\n");
        // The new section uses the file's CR line ends, with one added before it and one after it.
        QTest::newRow("add a section, CR file")
            << QByteArray("[A]\rx=1") << "B" << "y" << "2" << QByteArray("[A]\rx=1\r[B]\ry=2\r");
        QTest::newRow("add a section after lines before any header")
            << QByteArray("k=0\r\n") << "S" << "k" << "1" << QByteArray("k=0\r\n[S]\r\nk=1\r\n");
        // Names and value are trimmed before storing, which is why write compares the read-back
        // with value.trimmed().
        QTest::newRow("names and value trimmed")
            << QByteArray() << " S " << " k " << "  v  " << QByteArray("[S]\r\nk=v\r\n");
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=v\r\n") << "S" << "k" << "" << QByteArray("[S]\r\nk=\r\n");
        QTest::newRow("byte order mark kept")
            << QByteArray("\xEF\xBB\xBF[S]\r\nk=v\r\n") << "S" << "k" << "w" << QByteArray("\xEF\xBB\xBF[S]\r\nk=w\r\n");
        QTest::newRow("Japanese in UTF-8")
            << QByteArray() << QStringLiteral("設定") << "k" << QStringLiteral("空豆商店") << QStringLiteral("[設定]\r\nk=空豆商店\r\n").toUtf8();
        // A Shift_JIS file stays Shift_JIS: "名前=空豆" becomes "名前=ゾ" and "[設定]" is kept.
        QTest::newRow("Shift_JIS file stays Shift_JIS")
            << Sjis("5b90dd92e85d0d0a96bc914f3d8bf393a40d0a") << QStringLiteral("設定") << QStringLiteral("名前") << QStringLiteral("ゾ") << Sjis("5b90dd92e85d0d0a96bc914f3d835d0d0a");
        // clang-format on
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            QVERIFY(WriteBytes(path(), before));
        QVERIFY(WriteProfileString(path(), section, key, value));
        QCOMPARE(ReadBytes(path()), after);
        QCOMPARE(ReadProfileString(path(), section, key), value.trimmed());
    }

    // Names or values that cannot be stored as they are: nothing is written, the call says so.
    void refused_data()
    {
        // clang-format off
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written as is, this value would add a header and a key of its own.
        QTest::newRow("LF in value") << "S" << "k" << "a\n[S]\nPKA=4";
        QTest::newRow("CR in value") << "S" << "k" << "a\rb";
        QTest::newRow("CR LF in value") << "S" << "k" << "a\r\nb=1";
        QTest::newRow("line break in key") << "S" << "k\nx" << "v";
        QTest::newRow("line break in section") << "S]\r\n[T" << "k" << "v";
        QTest::newRow("equals in key") << "S" << "a=b" << "v";
        QTest::newRow("key read as a comment") << "S" << ";k" << "v";
        QTest::newRow("key read as a header") << "S" << "[k]" << "v";
        // clang-format on
    }
    void refused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The refused call must leave these bytes exactly, and a refused write to an absent file
        // must not create it.
        const QByteArray before = Sjis("5b535d0d0a6b3d8bf30d0a"); // "[S]\r\nk=空" in Shift_JIS
        QVERIFY(WriteBytes(path(), before));
        QVERIFY(!WriteProfileString(path(), section, key, value));
        QCOMPARE(ReadBytes(path()), before);
        QVERIFY(!WriteProfileString(path("absent.ini"), section, key, value));
        QVERIFY(!QFile::exists(path("absent.ini")));
    }

    // "k =  v " already reads "v", so the write changes nothing; a replaced file would show a
    // different inode.
    void sameValueLeavesFileUntouched()
    {
        const QByteArray before("[S]\nk =  v \n");
        QVERIFY(WriteBytes(path(), before));
        struct stat old = {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &old), 0);
        QVERIFY(WriteProfileString(path(), "s", "K", "v"));
        struct stat now = {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &now), 0);
        QCOMPARE(now.st_ino, old.st_ino); // not replaced
        QCOMPARE(ReadBytes(path()), before);
    }

    void replaceKeepsModeAndLeavesNoTemporary()
    {
        QVERIFY(WriteBytes(path(), "[S]\r\n"));
        // A mode with group read is set so the check below can see it carried to the rewritten
        // file.
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // A temporary left by a writer that was killed is cleared by the next write.
        QVERIFY(WriteBytes(path(".test.ini.dead.tmp"), "[S]\r\nk="));
        // A temporary named after another file must survive; only the one named after test.ini is
        // cleared.
        QVERIFY(WriteBytes(path(".other.ini.dead.tmp"), "x"));
        QVERIFY(WriteProfileString(path(), "S", "k", "v"));
        // The 0x7077 mask keeps owner, group and other bits and drops Qt's user bits, which
        // describe whoever runs the test.
        QCOMPARE(QFile::permissions(path()) & 0x7077,
            QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & 0x7077);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({ ".other.ini.dead.tmp", "test.ini" }));
    }

    // The link must stay a link and its target must get the new value, so the write does not
    // replace the link with a regular file.
    void writeFollowsSymbolicLink()
    {
        QVERIFY(WriteBytes(path("real.ini"), "[S]\r\nk=1\r\n"));
        QVERIFY(QFile::link(path("real.ini"), path("link.ini")));
        QVERIFY(WriteProfileString(path("link.ini"), "S", "k", "2"));
        QVERIFY(QFileInfo(path("link.ini")).isSymLink());
        QCOMPARE(ReadBytes(path("real.ini")), QByteArray("[S]\r\nk=2\r\n"));
    }

    void writeFailures()
    {
        // A missing folder and an empty path both make the write fail.
        QVERIFY(!WriteProfileString(path("no-such-folder/x.ini"), "S", "k", "v"));
        QVERIFY(!WriteProfileString(QString(), "S", "k", "v"));
        // A folder the user may not write, as an ordinary user (permission bits do not bind root).
        QVERIFY(QDir(m_dir.path()).mkdir("ro"));
        const QString file = path("ro/x.ini");
        QVERIFY(WriteBytes(file, "[S]\r\nk=1\r\n"));
        QVERIFY(kalmora::test::GiveToOrdinaryUser(path("ro")));
        QVERIFY(
            QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // Others need search permission on the temporary folder to reach ro/x.ini at all.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther));
        // The ordinary user can still read the value but cannot write it, and the file keeps k=1.
        QVERIFY(kalmora::test::RunAsOrdinaryUser([&] { return ReadProfileString(file, "S", "k") == "1"; }));
        QVERIFY(!kalmora::test::RunAsOrdinaryUser([&] { return WriteProfileString(file, "S", "k", "2"); }));
        QCOMPARE(ReadProfileString(file, "S", "k"), QStringLiteral("1"));
        // Write permission goes back to the owner so removeRecursively can delete x.ini; cleanup
        // does not remove folders.
        QVERIFY(QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir(path("ro")).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profile_file.moc"
