#pragma once
// The local backend's SQLite file. Every statement goes through Run with bound values, never with
// values pasted into the text; a failed statement throws StoreError, so that the request it served is
// rolled back whole. The schema is a list of migrations, applied in order at opening, each in its own
// transaction, with the number of the last one kept in the file's user_version.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace Velkaro::LocalBackend
{

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Store
{
public:
    static constexpr const char* FileName = "quenzal-local.sqlite";

    // Opens (creating when needed) the store in the folder and brings its schema up to date. Throws
    // StoreError when the folder or file cannot be used, or the file was written by a newer schema.
    explicit Store(const QString& folder);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Runs one statement with its ? placeholders bound, in order, to values; the query is positioned
    // before its first row.
    QSqlQuery Run(const QString& sql, std::initializer_list<QVariant> values = {});
    // The first column of the first row, or an invalid value when there is no row.
    QVariant Value(const QString& sql, std::initializer_list<QVariant> values = {});

    void Begin();
    void Commit();
    void Rollback();

    int SchemaVersion();
    static int LatestSchemaVersion();

private:
    void Migrate();

    QString _connection;
    QSqlDatabase _db;
};

// Begins at construction, rolls back at destruction unless committed.
class Transaction
{
public:
    explicit Transaction(Store& store) : _store(store) { _store.Begin(); }
    ~Transaction()
    {
        if (!_done)
            _store.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit()
    {
        _store.Commit();
        _done = true;
    }

private:
    Store& _store;
    bool _done = false;
};

} // namespace Velkaro::LocalBackend
