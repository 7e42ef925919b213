#pragma once

#include "db/Database.h"

#include <QString>
#include <functional>
#include <memory>

// A database file seeded once and kept between runs (under $VALMORA_BENCH_DIR or /tmp), so that the
// seeding cost is paid once per data set. The file's name carries a digest of the schema it was built with, so a
// changed schema seeds a new file; a seed is built under a temporary name and renamed only when complete, so a seed
// that failed part-way is never taken for a finished one.
class BenchDatabase
{
public:
    // `seed` runs on a fresh file named after `name`, inside one transaction, the first time only.
    BenchDatabase(const QString& name, const std::function<void(Database&)>& seed);
    Database& db() { return *m_db; }
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<Database> m_db;
};
