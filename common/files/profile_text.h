#pragma once
// The text layer under profile files: finding and setting one value in the bytes of a file.
// Kept apart from the file access so that every reading and editing rule can be exercised on
// plain bytes.
//
// Encodings. A file that starts with a UTF-16 byte order mark (what Windows editors save as
// "Unicode") is UTF-16 little or big endian throughout and is written back the same way. Any other
// file is read line by line: a line that is valid UTF-8 is UTF-8, any other line is Shift_JIS (the
// Windows code page 932 flavour). Files copied from Windows hold Shift_JIS lines, files written here
// UTF-8 lines, and a file edited by both holds some of each; deciding per line keeps one stray byte
// in a comment from turning every other line into mojibake.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace kalmora::platform
{

enum class TextEncoding { Utf8, ShiftJis };

// How one line (without its line break) of a file that is not UTF-16 is read: UTF-8 when its
// bytes are valid UTF-8, Shift_JIS otherwise.
TextEncoding LineEncoding(QByteArrayView line);

// `bytes` as text, each line read by the rule of LineEncoding, line breaks kept as they are; a
// UTF-8 byte order mark at the start is skipped. For other text files that may have been edited on
// both systems.
QString DecodeLines(QByteArrayView bytes);

// The longest value a read returns, in characters.
inline constexpr qsizetype kMaxProfileValue = 510;

// The values of a file's bytes, parsed once: a load reads every value it needs from one of these
// instead of parsing the file again for each.
class ProfileValues
{
public:
    ProfileValues() = default; // no file: every value is empty
    explicit ProfileValues(const QByteArray &content);

    // As FindProfileValue.
    QString value(const QString &section, const QString &key) const;

private:
    // Offsets into m_text; 32 bits suffice for a file under the read limit and halve the index.
    struct Span {
        qint32 begin = 0;
        qint32 length = 0;
    };
    struct Entry {
        bool header = false;
        Span name; // in m_text: of the section, or of the key
        Span value; // in m_text: raw (trimmed, quotes kept)
    };
    QString m_text; // the decoded lines that matter, one after another
    std::vector<Entry> m_entries; // headers and entries only, in file order
};

// The value of `key` in `section` as a read returns it (unquoted, at most 510 characters, cut at
// an embedded NUL, trimmed); empty when absent.
QString FindProfileValue(const QByteArray &content, const QString &section, const QString &key);

enum class ProfileEdit {
    Changed, // `content` holds the new bytes
    Unchanged, // the value is already there; `content` is untouched
    Unencodable, // the file cannot be rewritten without changing it elsewhere; `content` is untouched
};

// Sets `key` in `section` to `value` in `content`: the first matching key's value is replaced in
// place, or the entry is added after the last line of the first matching section, or the section
// and the entry are added at the end. Every other line stays byte for byte as it was. A line written
// keeps the Shift_JIS of a file from Windows where the text allows it and is UTF-8 otherwise; a
// UTF-16 file stays UTF-16 (one that would not convert back unchanged, such as one with an odd
// byte count, is Unencodable). Names and value must be free of line breaks (the caller checks).
ProfileEdit SetProfileValue(QByteArray &content, const QString &section, const QString &key, const QString &value);

} // namespace kalmora::platform
