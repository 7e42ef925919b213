#pragma once

class Database;

// One explicit transaction on the shared connection: commit() makes it durable, otherwise the
// destructor rolls everything back, so an operation that throws half-way leaves nothing written.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_open = false;
};
