#pragma once

#include "db/Database.h"

#include <QString>
#include <functional>
#include <memory>

// A database file seeded once and kept between runs (under $VALMORA_BENCH_DIR or /tmp), so that the
// seeding cost is paid once per data set.
class BenchDatabase
{
public:
    // `seed` runs on a fresh file named after `name`, inside one transaction, the first time only.
    BenchDatabase(const QString& name, const std::function<void(Database&)>& seed);
    Database& db() { return *m_db; }

private:
    std::unique_ptr<Database> m_db;
};
