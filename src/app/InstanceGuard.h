#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One instance per machine: a lock named "Valmora.exe" in the temporary folder. A lock left by a
// crashed instance is taken over.
class InstanceGuard
{
public:
    explicit InstanceGuard(const QString& name = QStringLiteral("Valmora.exe"));
    // False when another instance holds the lock (or it can't be made).
    bool tryAcquire();
    void release();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
