#pragma once
// The dialogs the programs show, built from Qt's message box, input dialog, file dialog and colour
// dialog.

#include "core/dialogs.h"

namespace kalmora::platform
{

class QtDialogs final : public Dialogs
{
public:
    void message(QWidget *parent, const QString &text, const QString &title) override;
    bool ask(QWidget *parent, const QString &text, const QString &title) override;
    QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(
        QWidget *parent, const QString &title, const QStringList &filters, const QString &initialFolder) override;
    std::int64_t chooseColour(QWidget *parent, std::uint32_t colour) override;
};

} // namespace kalmora::platform
