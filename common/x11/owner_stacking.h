#pragma once
// Keeping a dialog above the window that owns it, whatever the window manager does.
//
// A dialog declared transient for its owner is kept above it by most window managers, but not
// when something raises the owner directly (a pager, a script, some managers on a click into an
// already active window). On X11 the managers publish the stacking order of their windows on the
// root window (_NET_CLIENT_LIST_STACKING); whenever it changes and shows the owner above the
// dialog, the dialog is raised again. Elsewhere this does nothing.

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kalmora::platform
{

// Shows a dialog that belongs to a main window and asks the window manager to leave it out of task
// bars and pagers (its owner has the entry). Show it only once its owner is shown: managers read
// the ownership when the dialog is mapped.
void ShowOwnedDialog(QWidget *dialog);

class OwnerStacking final : public QObject, public QAbstractNativeEventFilter
{
public:
    // Watches from now on until destroyed (it is a child of `dialog`). Neither window is shown,
    // moved or given the focus; only the dialog is raised, and only while both are shown and not
    // minimised and no modal window of the program is open.
    OwnerStacking(QWidget *dialog, QWidget *owner);
    ~OwnerStacking() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Raises the dialog when the published order has the owner above it; true when it did.
    bool restack();

private:
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_owner;
    quint32 m_stackingAtom = 0;
    quint32 m_root = 0;
    bool m_pending = false;
    // Raises in the last second: a manager that puts the owner back above the dialog after every
    // raise would otherwise be answered for ever.
    QElapsedTimer m_raiseWindow;
    int m_raisesInWindow = 0;
};

} // namespace kalmora::platform
