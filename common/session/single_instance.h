#pragma once
// One viewer per application folder. The first viewer of a folder holds a lock file and listens on a
// local socket, both named after the folder; a later start on the same folder finds the lock held,
// tells the running viewer through the socket and ends. A viewer of another folder uses other names
// and runs on its own.
//
// Both live in the user's private folder (files/private_folder.h), where no other user can make,
// hold or open them; a lock file that is not the user's own is never used, and each end of the socket
// checks that the other runs as the same user. Where the user has no private folder, the viewer says
// so in the log and runs alone; where the lock cannot be taken there (locks not supported), the
// socket alone decides: a start that reaches a running viewer ends, one that does not listens.
//
// A later start may name a project: the request then carries the name (UTF-8 in base64, so that any
// name is one line), and the running viewer switches to it before it shows itself.
//
// Nothing is polled: the running viewer hears of a later start from the socket. The lock is the
// kernel's (flock on the lock file), so it ends with the process however the process ends; a
// viewer that ended without tidying up (a crash, a kill, the end of the session) leaves only the
// socket file, which the next viewer replaces.
//
// The socket is a plain Unix-domain stream socket watched by the event loop: the toolkit's network
// module would cost every start the loading of a dozen libraries for these few bytes.

#include <QObject>
#include <QString>

namespace kalmora::platform
{

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &appDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the folder's viewer (also when the socket could not be opened:
    // running without it beats not running). False when another viewer of the folder runs; it has
    // been told of this start (and of `project`, when not empty), and this process should end.
    bool claim(const QString &project = QString());

    // The name of the folder's socket and lock: the same for every spelling of one folder (links,
    // "." and ".." resolved), different for different folders and different users.
    static QString NameFor(const QString &appDir);
    // Where the folder's socket is (the lock is beside it, with ".lock"); empty without a private folder.
    static QString SocketPathFor(const QString &appDir);

signals:
    // A later start on the same folder asked the running viewer to show itself.
    void startedAgain();
    // The later start named a project to be shown; comes just before startedAgain().
    void projectRequested(const QString &name);

private:
    bool listen();
    void acceptStart();
    // True when a viewer of this user's answered. `waitForListener`: the lock says one runs, so a
    // socket not yet listening is tried again until the answer's deadline.
    bool tellRunningViewer(bool waitForListener) const;

    QString m_name;
    QString m_project; // named by this start, for the running viewer
    int m_lock = -1;
    int m_listener = -1;
    QString m_socketPath;
};

} // namespace kalmora::platform
