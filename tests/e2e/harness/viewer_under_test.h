#pragma once
// The viewer under test: KALMORAV started from an application folder in an X session, its window,
// its popup menu and drags of it, each step waiting for what shows it has happened.

#include "x_session.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalmora::e2e
{

class TempAppFolder;

class ViewerUnderTest
{
public:
    explicit ViewerUnderTest(XSession &session);

    // Starts the viewer of `folder` in it and waits for its window. False with a reason in `error`.
    bool start(const TempAppFolder &folder, QString *error = nullptr, const QStringList &arguments = {});
    // The same for a program and folder of one's own (an installed copy, a launcher).
    bool start(const QString &program, const QStringList &arguments, const QString &workingDirectory,
        QString *error = nullptr);

    QProcess *process() const { return m_process; }
    quint64 window() const { return m_window; }
    // The window's client area on the screen; empty once it is gone.
    QRect geometry() const;
    QPoint place() const { return geometry().topLeft(); }
    // Forgets the program (after the session ended it).
    void reset();
    // Finds the window again, for when the viewer has made a new one (a project switched, the
    // stacking changed); false when none appeared.
    bool findWindow();

    // Opens the popup menu with a right press at `at`, walks down to the item `downs` steps from the
    // top (separators are skipped), with `subDowns` >= 0 on into its submenu (which opens on its
    // first item), chooses it and waits until the menu has closed.
    bool chooseFromMenu(QPoint at, int downs, int subDowns = -1) const;

    // Opens the popup menu at `at` and closes it again. Once it has opened, the viewer has handled
    // every press and movement sent before: what they did not do by then, they will not do.
    bool sync(QPoint at) const;

    // Drags the window by the press at `grip` to `grip + by` and releases it there once the
    // window has come to rest; true when it moved by exactly `by` (give or take the one pixel a
    // window manager's move loop may start late by, which the pointer makes up for).
    bool dragWindow(QPoint grip, QPoint by, int timeoutMs = 5000) const;

private:
    // A right press at `at`; the menu's window once it is viewable.
    std::optional<quint64> openMenu(QPoint at) const;

    XSession &m_session;
    QProcess *m_process = nullptr;
    quint64 m_window = 0;
};

} // namespace kalmora::e2e
