#include "session/single_instance.h"

#include "core/platform_log.h"
#include "files/private_folder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace kalmora::platform
{
namespace
{

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
// "show <name in base64>\n": show that project.
const QByteArray kShowProjectRequest = QByteArrayLiteral("show ");
const QByteArray kShownReply = QByteArrayLiteral("shown\n");
// How long a later start waits for the running viewer: it may itself be starting up.
constexpr int kAnswerTimeoutMs = 5000;
// A request and its reply are a few bytes, or a project name of at most a file name's length;
// whatever sends more is not a viewer.
constexpr qsizetype kLongestMessage = 1024;

// The address of a socket file; false when the path is too long for one.
bool SocketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.size() >= qsizetype(sizeof address->sun_path))
        return false;
    *address = {};
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

class ScopedDescriptor
{
public:
    explicit ScopedDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~ScopedDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    ScopedDescriptor(const ScopedDescriptor &) = delete;
    ScopedDescriptor &operator=(const ScopedDescriptor &) = delete;
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// True when the process at the other end of a connected socket runs as this user.
bool PeerIsThisUser(int descriptor)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == ::geteuid();
}

bool SendAll(int descriptor, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(descriptor, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// A connected socket, or -1. The running viewer may have taken the lock a moment ago and not be
// listening yet: refused connections are tried again until the deadline.
int ConnectBefore(const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    while (true) {
        ScopedDescriptor attempt(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (attempt.get() < 0)
            return -1;
        if (::connect(attempt.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return attempt.release();
        if (deadline.hasExpired())
            return -1;
        QThread::msleep(50);
    }
}

} // namespace

SingleInstance::SingleInstance(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_name(NameFor(appDir))
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        ::close(m_listener);
        // Still holding the lock: the socket file is this viewer's.
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
    if (m_lock >= 0)
        ::close(m_lock); // and with it the lock
}

QString SingleInstance::NameFor(const QString &appDir)
{
    const QFileInfo info(appDir);
    const QString folder = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("kalmorav-%1-%2").arg(uint(getuid())).arg(QString::fromLatin1(hash));
}

QString SingleInstance::SocketPathFor(const QString &appDir)
{
    const std::optional<QString> folder = PrivateFolder();
    return folder ? *folder + QLatin1Char('/') + NameFor(appDir) : QString();
}

bool SingleInstance::claim(const QString &project)
{
    m_project = project;
    // The lock and the socket live where only this user can make or open files: a lock or socket of
    // another user's could otherwise keep this viewer from starting, or hear of every start.
    const std::optional<QString> folder = PrivateFolder();
    if (!folder) {
        qCWarning(lcPlatform, "no folder of this user's alone for the one-viewer lock: this viewer runs alone");
        return true;
    }
    m_socketPath = *folder + QLatin1Char('/') + m_name;
    const ScopedDescriptor folderFd(
        ::open(QFile::encodeName(*folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const QByteArray lockName = QFile::encodeName(m_name + QStringLiteral(".lock"));
    m_lock = folderFd.get() < 0 ? -1 : OpenOwnLockFile(folderFd.get(), lockName.constData());
    if (m_lock < 0) {
        qCWarning(lcPlatform, "no one-viewer lock of this user's own in %s (%s): this viewer runs alone",
            qPrintable(*folder), std::strerror(errno));
        return true;
    }
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        const int error = errno;
        ::close(m_lock);
        m_lock = -1;
        if (!held) {
            // Locks not supported there: the socket alone keeps later starts to one viewer (two starts
            // at the same moment may both run).
            qCWarning(
                lcPlatform, "the one-viewer lock cannot be taken (%s): the socket alone decides", std::strerror(error));
            if (tellRunningViewer(false))
                return false;
            if (!listen())
                qCWarning(lcPlatform, "later starts cannot reach this viewer: %s", std::strerror(errno));
            return true;
        }
        if (!tellRunningViewer(true))
            qCWarning(lcPlatform, "another viewer of this folder runs but did not answer");
        return false;
    }
    if (!listen())
        qCWarning(lcPlatform, "later starts cannot reach this viewer: %s", std::strerror(errno));
    return true;
}

bool SingleInstance::listen()
{
    // Bound under a name of its own, made the user's alone and then moved into place: a later start
    // never finds a socket that others could use. Holding the lock, any socket already at the place
    // is a leftover of a viewer that ended without removing it, and the move replaces it.
    const QString path = m_socketPath;
    const QString bound = path + QStringLiteral(".%1").arg(::getpid());
    sockaddr_un address {};
    sockaddr_un boundAddress {};
    if (!SocketAddress(path, &address) || !SocketAddress(bound, &boundAddress)) {
        errno = ENAMETOOLONG;
        return false;
    }
    ScopedDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0)
        return false;
    ::unlink(boundAddress.sun_path);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr *>(&boundAddress), sizeof boundAddress) != 0)
        return false;
    if (::chmod(boundAddress.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listener.get(), 8) != 0
        || ::rename(boundAddress.sun_path, address.sun_path) != 0) {
        const int error = errno;
        ::unlink(boundAddress.sun_path);
        errno = error;
        return false;
    }
    m_listener = listener.release();
    auto *notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptStart);
    return true;
}

void SingleInstance::acceptStart()
{
    while (true) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return; // none left waiting
        if (!PeerIsThisUser(connection)) {
            ::close(connection); // not a start of this user's: no answer
            continue;
        }
        auto *notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this,
            [this, notifier, connection, request = QByteArray()]() mutable {
                char buffer[kLongestMessage];
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got < 0 && (errno == EAGAIN || errno == EINTR))
                    return;
                if (got > 0)
                    request.append(buffer, got);
                const bool complete = request.contains('\n');
                if (got > 0 && !complete && request.size() < kLongestMessage)
                    return; // the rest is on its way
                if (complete)
                    SendAll(connection, kShownReply);
                notifier->setEnabled(false);
                notifier->deleteLater();
                ::close(connection);
                if (!complete)
                    return;
                const QByteArray line = request.left(request.indexOf('\n'));
                if (line.startsWith(kShowProjectRequest)) {
                    const QString name = QString::fromUtf8(QByteArray::fromBase64(line.mid(kShowProjectRequest.size()),
                        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors));
                    if (!name.isEmpty())
                        emit projectRequested(name);
                }
                emit startedAgain();
            });
    }
}

bool SingleInstance::tellRunningViewer(bool waitForListener) const
{
    sockaddr_un address {};
    if (!SocketAddress(m_socketPath, &address))
        return false;
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    const ScopedDescriptor connection(ConnectBefore(address, waitForListener ? deadline : QDeadlineTimer(0)));
    // Only a viewer of this user's is told of this start.
    if (connection.get() < 0 || !PeerIsThisUser(connection.get()))
        return false;
    const QByteArray request = m_project.isEmpty()
        ? kShowRequest
        : kShowProjectRequest + m_project.toUtf8().toBase64() + QByteArrayLiteral("\n");
    if (!SendAll(connection.get(), request))
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < kLongestMessage) {
        pollfd ready { connection.get(), POLLIN, 0 };
        const int events = ::poll(&ready, 1, int(qMax<qint64>(deadline.remainingTime(), 0)));
        if (events < 0 && errno == EINTR)
            continue;
        if (events <= 0)
            break;
        char buffer[kLongestMessage];
        const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        reply.append(buffer, got);
    }
    return reply == kShownReply;
}

} // namespace kalmora::platform
