/*
 * Guards against a second instance with a lock file in the temporary folder.
 */
#include "app/InstanceGuard.h"

#include <QDir>

InstanceGuard::InstanceGuard(const QString& name)
    : m_path(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock"))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    m_lock->setStaleLockTime(0);
}

// Zero timeout: returns at once instead of waiting for the holder.
bool InstanceGuard::tryAcquire() { return m_lock->tryLock(0); }

void InstanceGuard::release() { m_lock->unlock(); }
