#include "datamodule/DMErrors.h"

#include "datamodule/DM.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/DataSetError.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyError.h"

namespace {

QString MessageOf(const std::exception& E) {
    if (const auto* e = dynamic_cast<const tarvik::mysql::EMyException*>(&E)) return e->Message();
    if (const auto* e = dynamic_cast<const tarvik::data::EDataSetError*>(&E)) return e->Message();
    if (const auto* e = dynamic_cast<const EConvertError*>(&E)) return e->Message();
    return QString::fromUtf8(E.what());
}

// The caption the operator sees for a column the message names.
QString ColumnCaption(const QString& column) {
    struct TKnownColumn {
        const char* Column;
        const char* Section;  // empty: the "strings" key VoucherNO
    };
    static const TKnownColumn known[] = {
        {"VoucherNo", ""},          {"SupplierNo", "FrmGfdw"},    {"CustomerNo", "FrmCustomer"},
        {"WorkingNO", "FrmBmYg"},   {"PositionCode", "Frmkfhw"},  {"Partnumber", "Frmwz"},
        {"AccNO", "FrmAccount"},
    };
    for (const TKnownColumn& k : known) {
        if (column.compare(QLatin1String(k.Column), Qt::CaseInsensitive) != 0) continue;
        if (*k.Section == 0) return GetLangString("VoucherNO");
        return ReadLangString(QLatin1String(k.Section), "DBGrid1.Columns[0].Title.Caption", column);
    }
    // The grid column of the first form in the layout file that shows this field.
    const TMemIniFile layout(GetExePath() + "ColWidth.ini");
    const QString indexKey = "DBGrid1." + column + ".OriginalIndex";
    for (const QString& section : layout.ReadSections()) {
        if (!layout.ValueExists(section, indexKey)) continue;
        const int index = layout.ReadInteger(section, indexKey, 1);
        return IniReadString(GetLanguageFileName(), section,
                             QString("DBGrid1.Columns[%1].Title.Caption").arg(index), column);
    }
    return column;
}

QString FormatS(const QString& format, const QString& value) {
    QString result = format;
    const int at = result.indexOf("%s");
    if (at >= 0) result.replace(at, 2, value);
    return result;
}

} // namespace

QString TDM::ShowDbError(const std::exception& E) { return ::ShowDbError(E); }

QString ShowDbError(const std::exception& E) {
    const QString message = MessageOf(E);
    const auto* dbError = dynamic_cast<const tarvik::mysql::EMyError*>(&E);
    if (!dbError) {
        if (message.contains("Division by zero") || message.contains("division by zero")) return QString();
        return message;
    }
    // A lost server says what the operator does next, in every language: the connection is
    // opened again by itself, so the action is repeated once the server runs. A commit whose
    // answer was lost is never called "not stored": the action that made it looks at what it
    // stored and says so (commit_outcome); any other says it is not known.
    if (dbError->CommitInDoubt()) return GetLangString("dbcommitindoubt");
    if (dbError->NodeNotReady()) return GetLangString("dbnotready");
    if (dbError->ReconnectFailed()) return FormatS(GetLangString("dbreconnectfailed"), message);
    if (dbError->LostConnection()) return GetLangString("dbconnlost");
    QString result;
    if (GetLanguageName().compare("ENGLISH", Qt::CaseInsensitive) != 0) {
        static const QString tooLong = "Data too long for column ";
        static const QString notNull = " cannot be null";
        QString column;
        if (message.contains(tooLong)) {
            const int start = message.indexOf(tooLong) + tooLong.size() + 1;  // after the quote
            const int end = message.indexOf(" at row 1") - 1;                   // before the quote
            if (end > start) column = message.mid(start, end - start);
        } else if (message.contains(notNull)) {
            const int start = 8;  // after "Column '"
            const int end = message.indexOf(notNull) - 1;
            if (end > start) column = message.mid(start, end - start);
        }
        if (!column.isEmpty()) {
            const QString caption = ColumnCaption(column);
            return FormatS(GetLangString(message.contains(tooLong) ? "toolong" : "cannotbenull"), caption);
        }
        // The client library reports a refused connection with number 2002 or 2003; its
        // text names the server after "on" (or the socket).
        const int code = dbError->ErrorCode();
        const QString connectText = GetLangString("cannotconnmysql");
        if ((code == 2002 || code == 2003 || message.contains("Can't connect to MySQL server on ")) &&
            !connectText.isEmpty()) {
            const int on = message.indexOf(" on ");
            const int through = message.indexOf(" through ");
            const int from = on >= 0 ? on + 3 : (through >= 0 ? through + 8 : -1);
            return FormatS(connectText, from >= 0 ? message.mid(from) : " " + message);
        }
    }
    if (message.contains("FOREIGN KEY (`PartNumber`) REFERENCES `wz`")) result = GetLangString("fkPartnumberError");
    if (result.isEmpty()) result = "ERROR " + QString::number(dbError->ErrorCode()) + ": " + message;
    return result;
}

bool IsConnectionFailure(const std::exception& E) {
    const auto* e = dynamic_cast<const tarvik::mysql::EMyError*>(&E);
    if (!e) return false;
    // 2002/2003 cannot connect, 2005 unknown host, 2012 the handshake failed.
    const int code = e->ErrorCode();
    return e->LostConnection() || e->ReconnectFailed() || e->CommitInDoubt() || code == 2002 || code == 2003 ||
           code == 2005 || code == 2012;
}

QString ReadFailedText(const std::exception& E, const QString& AKey) {
    QString text = GetLangString(AKey);
    const QString error = ShowDbError(E);
    const int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0) text.replace(at, 2, error);
    WriteLog(text);
    return text;
}
