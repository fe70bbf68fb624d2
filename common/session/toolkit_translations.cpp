#include "session/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <iterator>

namespace kalmora::platform
{

namespace
{

// The toolkit's texts its Japanese catalogue lacks (or leaves in English) that our dialogs show:
// the open dialog's file types and the colour dialog's colour code. Asked before the catalogue.
class MissingToolkitTexts final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Text {
            const char *context;
            const char *source;
            const char16_t *japanese;
        };
        static const Text texts[] = {
            { "QAbstractFileIconProvider", "Folder", u"フォルダー" },
            { "QAbstractFileIconProvider", "Drive", u"ドライブ" },
            { "QAbstractFileIconProvider", "File", u"ファイル" },
            { "QAbstractFileIconProvider", "%1 File", u"%1 ファイル" },
            { "QAbstractFileIconProvider", "Shortcut", u"ショートカット" },
            { "QAbstractFileIconProvider", "Alias", u"エイリアス" },
            { "QAbstractFileIconProvider", "Unknown", u"不明" },
            { "QFileSystemModel", "Folder", u"フォルダー" },
            { "QColorDialog", "&HTML:", u"カラーコード(&H):" },
        };
        if (!context || !sourceText)
            return {};
        for (const Text &text : texts) {
            if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
                return QString::fromUtf16(text.japanese);
        }
        return {};
    }
};

} // namespace

QString JapaneseDataSize(qint64 bytes)
{
    // As Japanese file managers show sizes: whole bytes up to 1 KB, then one decimal where it
    // matters, in steps of 1024.
    if (bytes < 1024)
        return QStringLiteral("%1 バイト").arg(bytes);
    static const char *const units[] = { "KB", "MB", "GB", "TB", "PB" };
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit + 1 < int(std::size(units))) {
        value /= 1024;
        ++unit;
    }
    const QString number = value < 10 ? QString::number(value, 'f', 1) : QString::number(qRound64(value));
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

bool InstallToolkitTranslations(QCoreApplication &app)
{
    // The toolkit's widgets also word dates, file types and sizes after the default locale (the
    // open dialog's columns). The programs' own numbers and dates never go through it.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // The translator installed last is asked first.
    return QCoreApplication::installTranslator(translator)
        && QCoreApplication::installTranslator(new MissingToolkitTexts(&app));
}

} // namespace kalmora::platform
