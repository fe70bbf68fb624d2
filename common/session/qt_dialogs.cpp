#include "session/qt_dialogs.h"
#include "core/colour.h"
#include "session/qt_colour.h"
#include "session/toolkit_translations.h"
#include "x11/window_stacking.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace kalmora::platform
{

namespace
{

// A long path is one word to the line breaker, and a message box grows as wide as its longest
// word (up to 800 pixels on a common screen). A zero-width space after each separator of a long
// word lets the box wrap it instead; words of ordinary length are left alone.
QString BreakableWord(const QString &word)
{
    constexpr int kChunk = 30;
    QString out;
    int run = 0; // characters since the last break chance
    for (const QChar c : word) {
        out += c;
        ++run;
        const bool separator = c == u'/' || c == u'\\' || c == u'_' || c == u'-' || c == u'.';
        if (separator || run >= kChunk) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

QString WithBreaksInLongWords(const QString &text)
{
    constexpr int kLongWord = 40;
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        const QString word = text.mid(start, i - start);
        out += word.size() > kLongWord ? BreakableWord(word) : word;
        if (i < text.size())
            out += text[i];
        start = i + 1;
    }
    return out;
}

// The open dialog's file list with sizes in Japanese units (the toolkit's say "KiB").
class JapaneseSizes final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        constexpr int kSizeColumn = 1;
        if (role == Qt::DisplayRole && index.column() == kSizeColumn) {
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (!files->isDir(source))
                    return JapaneseDataSize(files->size(source));
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void QtDialogs::message(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, WithBreaksInLongWords(text), QMessageBox::Ok, parent);
    // A short text makes a box too narrow for its own title; keep room for the title bar.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(title) + 160;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
            1, grid->columnCount());
    }
    KeepFixedSize(&box);
    box.exec();
}

bool QtDialogs::ask(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title, WithBreaksInLongWords(text), QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtDialogs::input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

QString QtDialogs::openFile(
    QWidget *parent, const QString &title, const QStringList &filters, const QString &initialFolder)
{
    // The filters come as (caption, patterns) pairs with ";" between patterns. The caption is
    // shown exactly as given; Qt would take the patterns from the caption's parentheses, so the
    // file model gets our own patterns whenever a filter becomes the current one.
    QStringList captions;
    QList<QStringList> patterns;
    for (qsizetype i = 0; i + 1 < filters.size(); i += 2) {
        captions << filters[i];
        patterns << filters[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    QFileDialog dialog(parent, title, initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(captions);
    auto *model = dialog.findChild<QFileSystemModel *>();
    auto applyPatterns = [&](const QString &caption) {
        const qsizetype index = captions.indexOf(caption);
        if (model && index >= 0)
            model->setNameFilters(patterns[index]);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    dialog.setProxyModel(new JapaneseSizes(&dialog));
    // The columns as wide as what they show (sizes and dates were cut to "10…B", "2026/1… 21:44"),
    // each time a folder's list is complete.
    if (model) {
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [view] {
            if (!view)
                return;
            for (int column = 1; column < view->header()->count(); ++column)
                view->resizeColumnToContents(column);
        });
    }
    if (!captions.isEmpty()) {
        dialog.selectNameFilter(captions.first());
        applyPatterns(captions.first());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::int64_t QtDialogs::chooseColour(QWidget *parent, std::uint32_t colour)
{
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    QColorDialog dialog(ToQColor(colour), parent);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return std::int64_t(ToBgr(dialog.selectedColor()));
}

} // namespace kalmora::platform
