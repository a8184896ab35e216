#pragma once
// Running a text of many statements (TMyScript) and the splitter it uses.
//
// Statements end at the delimiter (";" unless a DELIMITER line changed it) outside single-
// and double-quoted literals (backslash escapes understood), back-quoted names and comments
// ("#" and "-- " to the end of the line, "/* */"). Comments before a statement are dropped;
// a text of blanks and comments alone is no statement. The last statement needs no delimiter.

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvik::mysql {

class TMyConnection;

QStringList SplitSQLStatements(const QString& text);

class TMyScript {
public:
    explicit TMyScript(TMyConnection& connection);

    QString SQL;
    // false: the first failing statement ends the run with EMyError carrying the server's
    // number and text and the statement. true: failures are counted and the run goes on.
    bool ContinueOnError = false;
    // Percent of the statements done, called when it changes.
    std::function<void(int percent)> OnProgress;

    // Runs the statements in order; returns the number of failed ones (0 unless
    // ContinueOnError).
    int Execute();
    int ExecutedCount() const { return m_executed; }
    int ErrorCount() const { return m_errors; }

private:
    TMyConnection& m_connection;
    int m_executed = 0;
    int m_errors = 0;
};

} // namespace tarvik::mysql
