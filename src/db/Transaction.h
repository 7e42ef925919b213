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

    // How many transactions are open in this process. Nobody is asked or told anything while one is: the
    // interactions check it, so that no lock is held while an operator reads a dialog.
    static int openCount() { return s_open; }

private:
    static inline int s_open = 0;

    Database& m_db;
    bool m_open = false;
};
