#pragma once
// Test access to the private MariaDB server started by scripts/test.
//
// scripts/test exports TARVIK_TEST_DB_HOST, _PORT, _USER and _PASSWORD. A TestDatabase
// creates a database of its own (unique name per process and instance) from the shipped
// creation script or from a given SQL text, and drops it when destroyed.

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::test {

struct ServerParams {
    QString host;
    int port = 3306;
    QString user;
    QString password;
};

// The private server's parameters; fails the calling test (GTEST_SKIP is not used: a
// missing server is a broken test run) when the environment does not name one.
ServerParams serverParams();

// Path of a file shipped under resources/ (the build copies them next to the executables).
QString resourcePath(const QString& relative);

class TestDatabase {
public:
    enum class Source { CreationScript, Empty };

    // Creates a fresh database from resources/dbSQL/<language>/stock.sql (or empty).
    explicit TestDatabase(Source source = Source::CreationScript,
                          const QString& language = QStringLiteral("CHINESE_SIMPLIFIED"));
    // Creates a fresh database and runs the given SQL text in it (statements separated by ';').
    explicit TestDatabase(const QString& sqlText);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return m_name; }

    // Runs statements (multi-statement text) on a connection of its own; throws on error.
    void exec(const QString& sql) const;
    // First column of the first row, or nullopt when there is no row or the value is NULL.
    std::optional<QString> scalar(const QString& sql) const;
    // All rows, each as its columns' texts (NULL as an empty string).
    QList<QStringList> rows(const QString& sql) const;

private:
    void create();
    QString m_name;
};

// Runs multi-statement SQL against the server, in the given database (may be empty).
void execOnServer(const QString& database, const QString& sql);

} // namespace tarvik::test
