#include "viewer/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace kalmora::viewer
{
namespace
{

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownReply = QByteArrayLiteral("shown\n");
// How long a later start waits for the running viewer: it may itself be starting up.
constexpr int kAnswerTimeoutMs = 5000;

QString LockPath(const QString &name)
{
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_name(NameFor(appDir))
    , m_lock(LockPath(m_name))
{
    // The lock is held as long as the viewer runs, weeks perhaps: it is never stale by age, only
    // when its process is gone.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::NameFor(const QString &appDir)
{
    const QFileInfo info(appDir);
    const QString folder = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("kalmorav-%1-%2").arg(uint(getuid())).arg(QString::fromLatin1(hash));
}

bool SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError) {
            tellRunningViewer();
            return false;
        }
        return true; // no lock file can be made (a read-only temporary folder): run alone
    }
    // Holding the lock, any socket of the name is a leftover of a viewer that ended without removing it.
    QLocalServer::removeServer(m_name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptStart);
    if (!m_server->listen(m_name))
        qWarning("KALMORAV: later starts cannot reach this viewer: %s", qPrintable(m_server->errorString()));
    return true;
}

void SingleInstance::acceptStart()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->readAll().contains('\n'))
                return;
            socket->write(kShownReply);
            socket->disconnectFromServer();
            emit startedAgain();
        });
    }
}

bool SingleInstance::tellRunningViewer() const
{
    // The running viewer may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(m_name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
        reply += socket.readAll();
    return reply == kShownReply;
}

} // namespace kalmora::viewer
