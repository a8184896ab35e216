/*
 * Cuts a script text into single statements and runs them one after another on a connection. The
 * splitter moves one shared position through the text: it skips blanks and comments, then either
 * takes a delimiter command or reads a statement up to the delimiter in force. The runner sends
 * the resulting list in order, counts successes and failures, and reports progress when the
 * percentage changes.
 */
#include "platform/mysql/MyScript.h"

#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"

namespace tarvik::mysql {
namespace {

class Splitter {
public:
    // Keeps a reference to the text, not a copy, so the text must outlive the splitter.
    explicit Splitter(const QString& text) : s(text), n(text.size()) {}

    QStringList Run() {
        while (i < n) {
            SkipBlanksAndComments();
            if (i >= n) break;
            if (AtDelimiterCommand()) continue;
            ReadStatement();
        }
        return out;
    }

private:
    const QString& s;
    const qsizetype n;
    qsizetype i = 0;
    QString delimiter = QStringLiteral(";");
    QStringList out;

    QChar At(qsizetype k) const { return k < n ? s[k] : QChar(); }

    bool AtLineComment() const {
        if (s[i] == u'#') return true;
        // The blank after the two dashes is required, so "5--3" stays an expression.
        return s[i] == u'-' && At(i + 1) == u'-' && (i + 2 >= n || At(i + 2).isSpace());
    }
    // "/*! ... */" is a version comment the server runs: it is statement text.
    bool AtBlockComment() const { return s[i] == u'/' && At(i + 1) == u'*' && At(i + 2) != u'!'; }

    void SkipLine() {
        while (i < n && s[i] != u'\n') ++i;
    }
    void SkipBlock() {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        i = end < 0 ? n : end + 2;
    }
    void SkipBlanksAndComments() {
        while (i < n) {
            if (s[i].isSpace()) ++i;
            else if (AtLineComment()) SkipLine();
            else if (AtBlockComment()) SkipBlock();
            else break;
        }
    }
    // A quoted literal or back-quoted name starting at i; i ends after its closing quote.
    void SkipQuoted() {
        const QChar q = s[i++];
        while (i < n) {
            const QChar c = s[i++];
            // A backslash also consumes the next character, except in back-quoted names. As the
            // last character of the text it moves i to n + 1, which ReadStatement clamps.
            if (c == u'\\' && q != u'`') ++i;
            else if (c == q) return;
        }
    }
    // "DELIMITER x" at the start of a statement changes the delimiter; the line is no statement.
    bool AtDelimiterCommand() {
        static const QString kWord = QStringLiteral("DELIMITER");
        if (s.mid(i, kWord.size()).compare(kWord, Qt::CaseInsensitive) != 0) return false;
        const qsizetype after = i + kWord.size();
        if (after >= n || !s[after].isSpace() || s[after] == u'\n') return false;
        qsizetype eol = s.indexOf(u'\n', after);
        if (eol < 0) eol = n;
        const QString d = s.mid(after, eol - after).trimmed();
        if (d.isEmpty()) return false;
        delimiter = d;
        i = eol;
        return true;
    }
    void ReadStatement() {
        const qsizetype start = i;
        while (i < n) {
            const QChar c = s[i];
            if (c == u'\'' || c == u'"' || c == u'`') SkipQuoted();
            else if (AtLineComment()) SkipLine();
            else if (AtBlockComment()) SkipBlock();
            else if (QStringView(s).mid(i).startsWith(delimiter)) break;
            else ++i;
        }
        const QString statement = s.mid(start, std::min(i, n) - start).trimmed();
        if (!statement.isEmpty()) out << statement;
        // Steps over the delimiter. When the text ended without one, i passes n, which ends the
        // loop in Run.
        i += delimiter.size();
    }
};

} // namespace

QStringList SplitSQLStatements(const QString& text) { return Splitter(text).Run(); }

TMyScript::TMyScript(TMyConnection& connection) : m_connection(connection) {}

int TMyScript::Execute() {
    m_executed = m_errors = 0;
    const QStringList statements = SplitSQLStatements(SQL);
    const qsizetype count = statements.size();
    int lastPercent = -1;
    for (qsizetype k = 0; k < count; ++k) {
        try {
            m_connection.ExecSQL(statements[k]);
            ++m_executed;
        } catch (const EMyError& e) {
            // The statement that ends the run is not added to m_errors; m_executed keeps the
            // number that succeeded before it.
            if (!ContinueOnError) throw EMyError(e.ErrorCode(), e.Message(), statements[k], e.ReconnectFailed());
            ++m_errors;
        }
        // With 300 statements the first two both give 0, so only one call is made for them. An
        // empty script never enters the loop, so count is not zero here.
        const int percent = int((k + 1) * 100 / count);
        if (OnProgress && percent != lastPercent) OnProgress(percent);
        lastPercent = percent;
    }
    return m_errors;
}

} // namespace tarvik::mysql
