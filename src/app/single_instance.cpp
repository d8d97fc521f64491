/*
 * Lets one process per key hold a file lock and listen on a local socket, while later ones knock
 * on that socket and get false from claim. The lock decides who is first, not the socket, because
 * the kernel drops a lock when its holder dies.
 */
#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kConnectTimeoutMs = 1000;

QString runtimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& key) {
    // Hashing turns a key of any length, slashes included, into 16 hex digits that are valid in a
    // file name and a socket name.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString name = QStringLiteral("ondivar-%1-%2").arg(getuid()).arg(hash);
    lockPath_ = runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
    serverName_ = name;
}

SingleInstance::~SingleInstance() {
    // The server closes before the lock is released, so that a successor holding the lock cannot
    // have its new socket removed by this close.
    server_.close();
    if (lockDescriptor_ >= 0) {
        close(lockDescriptor_);
    }
}

bool SingleInstance::claim(std::function<void()> raise) {
    lockDescriptor_ = open(lockPath_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes a held lock fail at once instead of waiting for the other program to end.
    if (lockDescriptor_ >= 0 && flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
        close(lockDescriptor_);
        lockDescriptor_ = -1;
        QLocalSocket first;
        first.connectToServer(serverName_);
        if (first.waitForConnected(kConnectTimeoutMs)) {
            first.write("raise\n");
            first.waitForBytesWritten(kConnectTimeoutMs);
        }
        return false;
    }
    // The lock is ours, so a socket left by a program that died is stale.
    QLocalServer::removeServer(serverName_);
    raise_ = std::move(raise);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        // Connecting is itself the request; the bytes sent are not read.
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            later->deleteLater();
            if (raise_) {
                raise_();
            }
        }
    });
    server_.listen(serverName_);
    return true;
}
