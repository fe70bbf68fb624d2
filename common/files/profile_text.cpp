#include "profile_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>
#include <vector>

namespace kalmora::platform
{

namespace
{

// Blanks trimmed from lines, names and values: ASCII only, so that a full-width space in a
// Japanese value is kept.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}
bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

QStringView TrimView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && IsBlank(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

QString Trim(const QString &text)
{
    return TrimView(text).toString();
}

bool SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
            return false;
    }
    return true;
}

constexpr char kBom[] = "\xEF\xBB\xBF";

// A decoder or an encoder of Shift_JIS, the Windows flavour first: it is what files written on
// Windows hold.
template <typename Converter> Converter ShiftJis()
{
    Converter converter("windows-31j");
    if (!converter.isValid())
        converter = Converter("Shift_JIS");
    return converter;
}

bool IsAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QString Decode(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        // Every line is decoded on its own: a U+FEFF at the start of a line is part of a name,
        // not a byte order mark (that one is skipped once, at the start of the file).
        QStringDecoder decoder(
            QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    QStringDecoder decoder = ShiftJis<QStringDecoder>();
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<QByteArray> Encode(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder = ShiftJis<QStringEncoder>();
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

enum class LineKind { Blank, Header, Comment, Entry };

// One line of the file: its bytes run from `begin` to `end` (line break excluded).
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    TextEncoding encoding = TextEncoding::Utf8;
    LineKind kind = LineKind::Blank;
    QString name; // section name of a header, key of an entry
    QString value; // raw value of an entry, trimmed, quotes kept
    qsizetype equals = -1; // byte offset of the first "=" of an entry, -1 without one
};

void Classify(Line &line, const QString &text, const QByteArray &content)
{
    if (text.isEmpty()) {
        line.kind = LineKind::Blank;
    } else if (text.startsWith(u'[')) {
        line.kind = LineKind::Header;
        const qsizetype close = text.lastIndexOf(u']');
        line.name = Trim(close > 0 ? text.mid(1, close - 1) : text.mid(1));
    } else if (text.startsWith(u';')) {
        line.kind = LineKind::Comment;
    } else {
        line.kind = LineKind::Entry;
        // "=" is a single byte that never occurs inside a multi-byte character of either
        // encoding, so its byte offset and its character offset name the same split.
        const qsizetype equalsChar = text.indexOf(u'=');
        if (equalsChar < 0) {
            line.name = text;
        } else {
            line.name = Trim(text.left(equalsChar));
            line.value = Trim(text.mid(equalsChar + 1));
            line.equals = content.indexOf('=', line.begin);
        }
    }
}

// Decodes the lines of one file by the per-line rule. The converters are made once per file, not
// once per line: making a Shift_JIS converter costs far more than decoding a short line with it.
class LineDecoder
{
public:
    // The text of `line` and the encoding it was read in.
    QString decode(QByteArrayView line, TextEncoding &encoding)
    {
        // Stateless, so nothing of one line carries over into the next; the error count is
        // cleared for each line.
        m_utf8.resetState();
        QString text = m_utf8.decode(line);
        if (!m_utf8.hasError()) {
            encoding = TextEncoding::Utf8;
            return text;
        }
        encoding = TextEncoding::ShiftJis;
        if (!m_shiftJis)
            m_shiftJis = ShiftJis<QStringDecoder>();
        if (!m_shiftJis->isValid())
            return QString::fromLatin1(line);
        // A line that ends inside a double-byte character must not lend its first byte to the
        // next line, as a converter of its own per line would not.
        m_shiftJis->resetState();
        return m_shiftJis->decode(line);
    }

    // The same, the text appended to `buffer` at `used` (which it moves past the text), for
    // decoding a whole file into one string without a string per line.
    void appendTo(QString &buffer, qsizetype &used, QByteArrayView line)
    {
        m_utf8.resetState();
        reserve(buffer, used, m_utf8.requiredSpace(line.size()));
        QChar *end = m_utf8.appendToBuffer(buffer.data() + used, line);
        if (!m_utf8.hasError()) {
            used = end - buffer.constData();
            return;
        }
        if (!m_shiftJis)
            m_shiftJis = ShiftJis<QStringDecoder>();
        if (!m_shiftJis->isValid()) {
            reserve(buffer, used, line.size());
            for (const char c : line)
                buffer[used++] = QLatin1Char(c);
            return;
        }
        m_shiftJis->resetState();
        reserve(buffer, used, m_shiftJis->requiredSpace(line.size()));
        end = m_shiftJis->appendToBuffer(buffer.data() + used, line);
        used = end - buffer.constData();
    }

private:
    static void reserve(QString &buffer, qsizetype used, qsizetype more)
    {
        if (buffer.size() < used + more)
            buffer.resize(std::max(used + more, buffer.size() * 2));
    }

    // A U+FEFF at the start of a line is part of a name, not a byte order mark (that one is
    // skipped once, at the start of the file).
    QStringDecoder m_utf8 { QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom };
    std::optional<QStringDecoder> m_shiftJis;
};

std::vector<Line> ParseLines(const QByteArray &content)
{
    std::vector<Line> lines;
    LineDecoder decoder;
    qsizetype pos = 0;
    const qsizetype size = content.size();
    if (content.startsWith(kBom))
        pos = 3;
    while (pos < size) {
        while (pos < size && IsBreak(content[pos]))
            ++pos;
        if (pos >= size)
            break;
        Line line;
        line.begin = pos;
        while (pos < size && !IsBreak(content[pos]))
            ++pos;
        line.end = pos;
        const QByteArrayView bytes = QByteArrayView(content).sliced(line.begin, line.end - line.begin);
        const QString text = decoder.decode(bytes, line.encoding);
        Classify(line, Trim(text), content);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Index of the header of the first section named `section`, or -1.
qsizetype FindSection(const std::vector<Line> &lines, const QString &section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Header && SameName(lines[i].name, section))
            return qsizetype(i);
    }
    return -1;
}

// Index of the first entry named `key` in the section whose header is at `header`, or -1.
qsizetype FindKey(const std::vector<Line> &lines, qsizetype header, const QString &key)
{
    for (size_t i = size_t(header) + 1; i < lines.size() && lines[i].kind != LineKind::Header; ++i) {
        if (lines[i].kind == LineKind::Entry && SameName(lines[i].name, key))
            return qsizetype(i);
    }
    return -1;
}

QString Unquote(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString Truncate(const QString &value)
{
    if (value.size() <= kMaxProfileValue)
        return value;
    qsizetype length = kMaxProfileValue;
    // Never cut a character in two.
    if (value[length - 1].isHighSurrogate())
        --length;
    return value.left(length);
}

// The text in front of the first NUL: the reader hands values over as C strings.
QString CutAtNul(const QString &value)
{
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    return nul < 0 ? value : value.left(nul);
}

// The line break the file already uses; CR LF for a file without one.
QByteArray LineBreakOf(const QByteArray &content)
{
    const qsizetype at = content.indexOf('\n');
    const qsizetype cr = content.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return (cr + 1 < content.size() && content[cr + 1] == '\n') ? QByteArray("\r\n") : QByteArray("\r");
    if (at >= 0)
        return QByteArray("\n");
    return QByteArray("\r\n");
}

// UTF-16 files are edited as UTF-8 and converted back; the byte order mark says which one.
enum class WideOrder { None, LittleEndian, BigEndian };

WideOrder WideOrderOf(const QByteArray &content)
{
    if (content.startsWith("\xFF\xFE"))
        return WideOrder::LittleEndian;
    if (content.startsWith("\xFE\xFF"))
        return WideOrder::BigEndian;
    return WideOrder::None;
}

QStringConverter::Encoding WideEncoding(WideOrder order)
{
    return order == WideOrder::LittleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

QByteArray WideToUtf8(const QByteArray &content, WideOrder order)
{
    QStringDecoder decoder(WideEncoding(order), QStringConverter::Flag::Stateless);
    return QString(decoder.decode(QByteArrayView(content).sliced(2))).toUtf8();
}

QByteArray Utf8ToWide(const QByteArray &utf8, WideOrder order)
{
    QStringEncoder encoder(WideEncoding(order), QStringConverter::Flag::Stateless);
    const QByteArray mark = order == WideOrder::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    return mark + QByteArray(encoder.encode(QString::fromUtf8(utf8)));
}

// Whether the non-ASCII lines of the file are Shift_JIS: then new text is written in Shift_JIS too,
// so that the file stays readable for the Windows copy it came from.
bool PrefersShiftJis(const std::vector<Line> &lines, const QByteArray &content)
{
    bool shiftJis = false;
    for (const Line &line : lines) {
        const QByteArrayView bytes = QByteArrayView(content).sliced(line.begin, line.end - line.begin);
        if (IsAscii(bytes))
            continue;
        if (line.encoding == TextEncoding::Utf8)
            return false;
        shiftJis = true;
    }
    return shiftJis;
}

// Whether the line `bytes` reads back as `text` by the per-line rule. Shift_JIS bytes can fail to:
// a line that happens to be valid UTF-8 is read as UTF-8, and the converter maps some control
// characters to others.
bool ReadsAs(const QByteArray &bytes, const QString &text)
{
    return Decode(bytes, LineEncoding(bytes)) == text;
}

// The bytes of a new line holding `text`: in Shift_JIS when preferred, possible, and read back as
// Shift_JIS by the per-line rule (a line that happens to be valid UTF-8 would not be); in UTF-8
// otherwise, which always reads back as written.
QByteArray EncodeLine(const QString &text, bool preferShiftJis)
{
    if (preferShiftJis) {
        const std::optional<QByteArray> bytes = Encode(text, TextEncoding::ShiftJis);
        if (bytes && ReadsAs(*bytes, text))
            return *bytes;
    }
    return text.toUtf8();
}

// Replaces the value of the entry `line` with `value`, keeping the line up to its "=" (indentation
// and the file's spelling of the key) byte for byte where the line can stay in its encoding.
void ReplaceValue(QByteArray &content, const Line &line, const QString &value, bool preferShiftJis)
{
    const QByteArrayView lineBytes = QByteArrayView(content).sliced(line.begin, line.end - line.begin);
    const TextEncoding target
        = IsAscii(lineBytes) ? (preferShiftJis ? TextEncoding::ShiftJis : TextEncoding::Utf8) : line.encoding;
    QByteArray prefix;
    if (line.equals >= 0) {
        prefix = content.mid(line.begin, line.equals + 1 - line.begin);
    } else {
        qsizetype keyEnd = line.end;
        while (keyEnd > line.begin && IsBlankByte(content[keyEnd - 1]))
            --keyEnd;
        prefix = content.mid(line.begin, keyEnd - line.begin) + '=';
    }
    const std::optional<QByteArray> valueBytes = Encode(value, target);
    if (valueBytes) {
        const QByteArray candidate = prefix + *valueBytes;
        if (ReadsAs(candidate, Decode(prefix, line.encoding) + value)) {
            content.replace(line.begin, line.end - line.begin, candidate);
            return;
        }
    }
    // The value does not fit the line's encoding: the whole line becomes UTF-8.
    content.replace(line.begin, line.end - line.begin, (Decode(prefix, line.encoding) + value).toUtf8());
}

ProfileEdit EditBytes(QByteArray &content, const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = Trim(section);
    const QString keyName = Trim(key);
    const QString newValue = Trim(value);
    const std::vector<Line> lines = ParseLines(content);
    const bool preferShiftJis = PrefersShiftJis(lines, content);

    const qsizetype header = FindSection(lines, sectionName);
    if (header >= 0) {
        const qsizetype entry = FindKey(lines, header, keyName);
        if (entry >= 0) {
            const Line &line = lines[size_t(entry)];
            if (line.value == newValue)
                return ProfileEdit::Unchanged;
            ReplaceValue(content, line, newValue, preferShiftJis);
            return ProfileEdit::Changed;
        }
        // After the last non-blank line of the section, so that a blank line separating it from
        // the next section stays where it is.
        qsizetype last = header;
        for (size_t i = size_t(header) + 1; i < lines.size() && lines[i].kind != LineKind::Header; ++i) {
            if (lines[i].kind != LineKind::Blank)
                last = qsizetype(i);
        }
        content.insert(
            lines[size_t(last)].end, LineBreakOf(content) + EncodeLine(keyName + u'=' + newValue, preferShiftJis));
        return ProfileEdit::Changed;
    }

    const QByteArray lineBreak = LineBreakOf(content);
    if (!content.isEmpty() && !IsBreak(content.back()))
        content += lineBreak;
    content += EncodeLine(u'[' + sectionName + u']', preferShiftJis) + lineBreak
        + EncodeLine(keyName + u'=' + newValue, preferShiftJis) + lineBreak;
    return ProfileEdit::Changed;
}

} // namespace

TextEncoding LineEncoding(QByteArrayView line)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(line); // the decoding runs on conversion to QString
    return decoder.hasError() ? TextEncoding::ShiftJis : TextEncoding::Utf8;
}

QString DecodeLines(QByteArrayView bytes)
{
    if (bytes.startsWith(kBom))
        bytes = bytes.sliced(3);
    LineDecoder decoder;
    TextEncoding encoding = TextEncoding::Utf8;
    QString text;
    text.reserve(bytes.size());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && !IsBreak(bytes[end]))
            ++end;
        text += decoder.decode(bytes.sliced(pos, end - pos), encoding);
        for (pos = end; pos < bytes.size() && IsBreak(bytes[pos]); ++pos)
            text += QLatin1Char(bytes[pos]);
    }
    return text;
}

ProfileValues::ProfileValues(const QByteArray &content)
{
    const WideOrder wide = WideOrderOf(content);
    const QByteArray bytes = wide == WideOrder::None ? content : WideToUtf8(content, wide);
    // The lines are decoded one after another into one string, and entries keep only where
    // their names and values are in it: a file of many short lines costs no string per line.
    LineDecoder decoder;
    m_text.resize(bytes.size() + 16);
    m_entries.reserve(size_t(bytes.count('\n') + bytes.count('\r') + 1));
    qsizetype used = 0;
    qsizetype pos = bytes.startsWith(kBom) ? 3 : 0;
    const qsizetype size = bytes.size();
    while (pos < size) {
        while (pos < size && IsBreak(bytes[pos]))
            ++pos;
        if (pos >= size)
            break;
        const qsizetype begin = pos;
        while (pos < size && !IsBreak(bytes[pos]))
            ++pos;
        const qsizetype lineStart = used;
        decoder.appendTo(m_text, used, QByteArrayView(bytes).sliced(begin, pos - begin));
        // The same reading of a line as Classify's.
        const QStringView text = TrimView(QStringView(m_text).sliced(lineStart, used - lineStart));
        const auto span = [&](QStringView part) {
            return Span { qint32(part.data() - m_text.constData()), qint32(part.size()) };
        };
        if (text.isEmpty() || text.startsWith(u';')) {
            used = lineStart; // blank lines and comments play no part in finding a value
            continue;
        }
        if (text.startsWith(u'[')) {
            const qsizetype close = text.lastIndexOf(u']');
            const QStringView name = close > 0 ? text.sliced(1, close - 1) : text.sliced(1);
            m_entries.push_back({ true, span(TrimView(name)), {} });
            continue;
        }
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0) {
            m_entries.push_back({ false, span(text), {} });
        } else {
            m_entries.push_back({ false, span(TrimView(text.first(equals))), span(TrimView(text.sliced(equals + 1))) });
        }
    }
    m_text.truncate(used);
}

QString ProfileValues::value(const QString &section, const QString &key) const
{
    const QString sectionName = Trim(section);
    const QString keyName = Trim(key);
    const auto view = [this](Span span) { return QStringView(m_text).sliced(span.begin, span.length); };
    size_t i = 0;
    while (i < m_entries.size() && !(m_entries[i].header && SameName(view(m_entries[i].name), sectionName)))
        ++i;
    // Only the first section of the name counts, and in it the first entry of the key.
    for (++i; i < m_entries.size() && !m_entries[i].header; ++i) {
        if (SameName(view(m_entries[i].name), keyName))
            return Trim(CutAtNul(Truncate(Unquote(view(m_entries[i].value).toString()))));
    }
    return {};
}

QString FindProfileValue(const QByteArray &content, const QString &section, const QString &key)
{
    return ProfileValues(content).value(section, key);
}

ProfileEdit SetProfileValue(QByteArray &content, const QString &section, const QString &key, const QString &value)
{
    const WideOrder wide = WideOrderOf(content);
    if (wide == WideOrder::None) {
        QByteArray edited = content;
        const ProfileEdit edit = EditBytes(edited, section, key, value);
        if (edit == ProfileEdit::Changed)
            content = edited;
        return edit;
    }
    QByteArray text = WideToUtf8(content, wide);
    // Only a file that converts back to the very same bytes is rewritten: anything else (an odd
    // byte, a broken surrogate pair) would be changed in lines the write does not touch.
    if (Utf8ToWide(text, wide) != content)
        return ProfileEdit::Unencodable;
    const ProfileEdit edit = EditBytes(text, section, key, value);
    if (edit == ProfileEdit::Changed)
        content = Utf8ToWide(text, wide);
    return edit;
}

} // namespace kalmora::platform
