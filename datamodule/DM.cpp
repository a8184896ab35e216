/*
 * Opens the account set's database from the ini file and carries the general reads and writes on
 * that one connection, dmglobal. ConnectDB has to succeed before the others can work. Row counts
 * and field values come in two forms: the Checked one returns no value and an error text when the
 * read fails, and the short one built on it turns that failure into 0 or an invalid value, fit for
 * display but not for a decision. ExecSQL makes its own transaction unless the caller has one.
 * Messages go to Ui, or to the log when there is none.
 */
#include "datamodule/DM.h"

#include "datamodule/ColumnSchema.h"
#include "datamodule/DMErrors.h"
#include "datamodule/FieldLengthMemo.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/CryptStr.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyScript.h"

#include <QCoreApplication>
#include <QHash>

#include <optional>

using tarvik::data::TFieldType;
using tarvik::mysql::TMyQuery;

TDM* DM = nullptr;

TDM::TDM() : FileVersion(QCoreApplication::applicationVersion()) {
    // The handler keeps this module's address, so the object must stay where it was built for as
    // long as the data set can post.
    OurCompanyCDataSet.AfterPost = [this](TDataSet& ds) { OurCompanyCDataSetAfterPost(ds); };
}

TDM::~TDM() {
    // Records are freed by their maps; the connection closes with its object, rolling back
    // whatever a failed caller left open.
}

// The old connection is closed before the new one is tried, so after false the former account set
// is not connected either. The reason for a failure is not passed on.
bool TDM::ConnectDB() {
    const TMemIniFile ini(StockIniFileName());
    try {
        dmglobal.Close();
        tarvik::mysql::TMyConnectionParams params;
        params.Server = HostToServer(ini.ReadString("Database", "host", QString()));
        params.Database = ini.ReadString("Database", "DatabaseName", QString());
        params.Username = ini.ReadString("Database", "UserName", QString());
        params.Password = CryptStr(ini.ReadString("Database", "password", QString()), CipherKey(), false);
        params.Port = ini.ReadInteger("Database", "port", 3306);
        // The connection always talks utf8mb4 with the session rules of the system, whatever
        // the database's default character set: no text is lost and escaping stays sound.
        dmglobal.Open(params);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The tables a valid account set needs are the comma-separated names in the language entry
// "tablelist". The first one missing is shown to the operator and ends the check; errors of the
// query itself propagate.
bool TDM::IsTARVIKStockDB() {
    const QStringList wanted = GetLangString("tablelist").split(',', Qt::SkipEmptyParts);
    TMyQuery query(dmglobal);
    query.Open("show tables");
    QStringList present;
    for (int r = 0; r < query.RecordCount(); ++r) present << query.Value(r, 0).AsString();
    for (const QString& raw : wanted) {
        const QString name = raw.trimmed();
        // Case is ignored because a MySQL server may store table names in lower case, depending on
        // its platform and settings.
        if (!present.contains(name, Qt::CaseInsensitive)) {
            ShowMessage(GetLangString("MTInformation"),
                        GetLangString("InvalidDB") + " (" + name + ")", TDMMsgIcon::Information);
            return false;
        }
    }
    return true;
}

// Runs all statements of the text as one unit: either every one is committed or none. With
// bTransactionOutSide the caller owns the transaction, nothing is started, committed or rolled
// back here, and after false the caller has to roll back. An empty text gives false and leaves
// ErrorStr as it was.
bool TDM::ExecSQL(const QString& sqlstr, QString& ErrorStr, bool bTransactionOutSide) {
    if (sqlstr.isEmpty()) return false;
    if (!bTransactionOutSide) {
        // MySQL commits an open transaction when another is started. Going on here would make the
        // caller's half-finished work permanent, so the call is refused.
        if (dmglobal.InTransaction()) {
            ErrorStr = GetLangString("InTransaction");
            return false;
        }
    }
    try {
        if (!bTransactionOutSide) dmglobal.StartTransaction();
        // A ";" inside a quoted value ("Paid; net 30") belongs to the value.
        TMyQuery query(dmglobal);
        for (const QString& statement : tarvik::mysql::SplitSQLStatements(sqlstr))
            if (!statement.trimmed().isEmpty()) query.ExecSQL(statement);
        if (!bTransactionOutSide) dmglobal.Commit();
        return true;
    } catch (const std::exception& e) {
        if (!bTransactionOutSide && dmglobal.InTransaction()) {
            try {
                // A failing rollback is only logged, so that ErrorStr still reports the error that
                // caused it.
                dmglobal.Rollback();
            } catch (const std::exception& rollbackError) {
                WriteLog(QString::fromUtf8(rollbackError.what()));
            }
        }
        ErrorStr = ShowDbError(e);
        return false;
    }
}

// Same work, with the error shown instead of returned. An empty statement text fails without a
// message.
bool TDM::ExecSQL(const QString& sqlstr, bool bTransactionOutSide) {
    QString message;
    const bool result = ExecSQL(sqlstr, message, bTransactionOutSide);
    if (!message.isEmpty()) ShowMessage(GetLangString("MTInformation"), message, TDMMsgIcon::Warning);
    return result;
}

// The rows are copied out of the query, so the result outlives it and belongs to the caller.
// Errors propagate; CheckedFieldValue relies on this to tell a failed read from an empty one.
std::unique_ptr<tarvik::data::TClientDataSet> TDM::DataFrom(const QString& sqlstr) {
    TMyQuery query(dmglobal);
    query.Open(sqlstr);
    auto dataSet = std::make_unique<TClientDataSet>();
    tarvik::mysql::LoadIntoDataSet(query, *dataSet);
    dataSet->SetLogChanges(false);
    return dataSet;
}

quint32 TDM::GetRecCount(const QString& sTableName, const QString& wherestr) {
    // Only for counts that are shown: a guard uses CheckedRecCount.
    QString error;
    return CheckedRecCount(sTableName, wherestr, error).value_or(0);
}

// No value means the count could not be read, which a guard must not take for 0. ErrorStr is
// written only then. The condition is passed without the word "where" and goes into the statement
// as it stands, so its values must already be escaped.
std::optional<quint32> TDM::CheckedRecCount(const QString& sTableName, const QString& wherestr,
                                            QString& ErrorStr) {
    try {
        QString sql = "select count(*) from `" + sTableName + "`";
        if (!wherestr.isEmpty()) sql += "\nwhere " + wherestr;
        TMyQuery query(dmglobal);
        query.Open(sql);
        return quint32(query.Value(0, 0).AsInteger());
    } catch (const std::exception& e) {
        ErrorStr = CheckReadFailedText(e);
        return std::nullopt;
    }
}

QString TDM::CheckReadFailedText(const std::exception& E) {
    return ::ReadFailedText(E, QStringLiteral("CheckReadFailed"));
}

// Reads the row count the server keeps in the table's status instead of counting. For InnoDB that
// number is an estimate, so it suits a rough size and not a test for emptiness. An unknown table
// and a failed query both give 0.
quint32 TDM::QuickGetRecCount(const QString& sTableName) {
    try {
        TMyQuery query(dmglobal);
        query.Open("show table status like \"" + EscapeSQLStr(sTableName) + "\"");
        if (query.RecordCount() == 0) return 0;
        return quint32(query.Value(0, query.FieldByName("Rows")).AsInteger());
    } catch (const std::exception&) {
        return 0;
    }
}

QVariant TDM::GetFieldValue(const QString& sTableName, const QString& sFieldName, const QString& wherestr) {
    // An invalid value on an error; a guard uses CheckedFieldValue.
    QString error;
    return CheckedFieldValue(sTableName, sFieldName, wherestr, error).value_or(QVariant());
}

// Three results are possible: no value when the read failed, a null variant when no row matches or
// the field is NULL, otherwise the field's value. Without an order in the condition, the server
// chooses which of several matching rows is used.
std::optional<QVariant> TDM::CheckedFieldValue(const QString& sTableName, const QString& sFieldName,
                                               const QString& wherestr, QString& ErrorStr) {
    try {
        QString sql = QString("select %1 from `%2`").arg(sFieldName, sTableName);
        if (!wherestr.isEmpty()) sql += "\nwhere " + wherestr;
        sql += "\nlimit 0,1";
        auto dataSet = DataFrom(sql);
        // This variant is null but has a type, so it differs from the invalid one GetFieldValue
        // returns after an error.
        if (dataSet->IsEmpty() || dataSet->Fields(0).IsNull()) return QVariant(QMetaType::fromType<std::nullptr_t>());
        return dataSet->Fields(0).Value();
    } catch (const std::exception& e) {
        ErrorStr = CheckReadFailedText(e);
        return std::nullopt;
    }
}

// A failed query also gives false here, whereas IsFieldExists lets the error propagate.
bool TDM::IsTableExist(const QString& ATableName) {
    if (ATableName.isEmpty()) return false;
    try {
        TMyQuery query(dmglobal);
        query.Open("show tables like \"" + EscapeSQLStr(ATableName) + "\"");
        return query.RecordCount() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDM::IsFieldExists(const QString& ATableName, const QString& AFieldName) {
    TMyQuery query(dmglobal);
    query.Open(QString("SHOW COLUMNS FROM `%1` where field=\"%2\"").arg(ATableName, EscapeSQLStr(AFieldName)));
    return query.RecordCount() > 0;
}

namespace {
// The widths read while a TFieldLengthMemo lives, by "table.field"; none when no memo lives.
std::optional<QHash<QString, int>> FieldLengths;
} // namespace

// Memos may be nested. Only the outermost finds no cache, creates it and later drops it; an inner
// one ending early leaves the widths in place for the outer one.
TFieldLengthMemo::TFieldLengthMemo() : FOuter(!FieldLengths) {
    if (FOuter) FieldLengths.emplace();
}

TFieldLengthMemo::~TFieldLengthMemo() {
    if (FOuter) FieldLengths.reset();
}

// Takes the number between the brackets of the column type: "varchar(50)" gives 50. A missing
// column, a type without brackets such as "text" and one with two numbers such as "decimal(48,8)"
// throw EConvertError. While a memo lives, a column is asked for once, so a width changed
// meanwhile is not noticed.
int TDM::GetFieldLength(const QString& ATableName, const QString& AFieldName) {
    const QString key = ATableName + QLatin1Char('.') + AFieldName;
    if (FieldLengths) {
        const auto known = FieldLengths->constFind(key);
        if (known != FieldLengths->cend()) return *known;
    }
    TMyQuery query(dmglobal);
    query.Open(QString("SHOW COLUMNS FROM `%1` where field=\"%2\"").arg(ATableName, EscapeSQLStr(AFieldName)));
    if (query.RecordCount() == 0)
        throw EConvertError(QString("'' is not a valid integer value (%1.%2)").arg(ATableName, AFieldName));
    const QString type = query.Value(0, query.FieldByName("Type")).AsString();
    const int open = type.indexOf('(');
    const int close = type.indexOf(')');
    bool ok = false;
    const int width = open >= 0 && close > open ? type.mid(open + 1, close - open - 1).toInt(&ok) : 0;
    if (!ok) throw EConvertError(QString("'%1' is not a valid integer value").arg(type));
    if (FieldLengths) FieldLengths->insert(key, width);
    return width;
}

// Unlike GetFieldLength this covers the text types too and leaves out columns without a width
// instead of throwing. It reads the table on each call, memo or not.
QHash<QString, int> TDM::GetTextFieldLengths(const QString& ATableName) {
    return ReadColumnSchema(dmglobal, ATableName).Widths;
}

void TDM::GetFieldList(const QString& ATableName, QStringList& List) {
    List.clear();
    TMyQuery query(dmglobal);
    query.Open(QString("SHOW COLUMNS FROM `%1`").arg(ATableName));
    for (int r = 0; r < query.RecordCount(); ++r) List << query.Value(r, 0).AsString();
}

// The server lists functions of that name from other databases as well, so only one in the
// connected account set's database counts.
bool TDM::IsMySQLFunctionExists(const QString& AFunctionName) {
    TMyQuery query(dmglobal);
    query.Open("show function status like \"" + EscapeSQLStr(AFunctionName) + "\"");
    const int db = query.FieldByName("Db");
    for (int r = 0; r < query.RecordCount(); ++r)
        if (query.Value(r, db).AsString() == DatabaseSettings.DatabaseName) return true;
    return false;
}

// The time comes from the server, so workstations with differing clocks get the same answer.
QDateTime TDM::GetServerTime() {
    TMyQuery query(dmglobal);
    query.Open("select now()");
    return query.Value(0, 0).AsDateTime();
}

// Adds the setting or overwrites its value in one statement, which needs a unique key on k. It
// runs in its own transaction, so inside an open one it is refused; like other failures, that is
// shown to the operator and not returned.
void TDM::SaveSettings(const QString& k, int v) {
    ExecSQL(QString("insert into settings (k,v) values (\"%1\",%2) ON DUPLICATE KEY UPDATE v=%2")
                .arg(EscapeSQLStr(k), QString::number(v)),
            false);
}

void TDM::GetHasMap(THashMap& map, const QString& ASQL, const QString& AKeyField, const QString& AValueField) {
    map.Clear();
    auto dataSet = DataFrom(ASQL);
    tarvik::data::TField& key = AKeyField.isEmpty() ? dataSet->Fields(0) : dataSet->FieldByName(AKeyField);
    tarvik::data::TField& value = AValueField.isEmpty() ? dataSet->Fields(1) : dataSet->FieldByName(AValueField);
    // Last row first: the first row of a repeated key wins.
    for (dataSet->Last(); !dataSet->IsEmpty() && !dataSet->Bof(); dataSet->Prior()) {
        // key and value follow the current record. For rows (A,1) and (A,2), 2 is put first and
        // then replaced by 1.
        map.Put(key.AsString(), value.AsString());
        if (dataSet->RecNo() == 1) break;
    }
}

// Maps field names to the values of the current record only, without moving in the data set.
void TDM::DataSetToHasMap(TDataSet& DataSet, THashMap& map) {
    map.Clear();
    for (int i = 0; i < DataSet.FieldCount(); ++i) map.Put(DataSet.Fields(i).FieldName(), DataSet.Fields(i).Value());
}

// Writes the column names once under "meta" and each row as a plain array under "data", so a cell
// is found by its position. A row 7, Bolt with the columns ID and Name gives [7,"Bolt"] below the
// names id and name. The data set is left at its end.
QString TDM::ToJsonAll(TDataSet& ADataSet) {
    QString meta;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        if (i) meta += ',';
        meta += "{\"name\":\"" + EscapeJSONStr(ADataSet.Fields(i).FieldName().toLower()) + "\"}";
    }
    QString data;
    ADataSet.First();
    bool firstRow = true;
    while (!ADataSet.Eof()) {
        if (!firstRow) data += ',';
        firstRow = false;
        data += '[';
        for (int i = 0; i < ADataSet.FieldCount(); ++i) {
            if (i) data += ',';
            tarvik::data::TField& f = ADataSet.Fields(i);
            // Only integers and floats are written bare; any other type, dates included, becomes a
            // quoted string. Floats get up to 15 digits, which hides binary rounding: 0.1 + 0.2
            // appears as 0.3.
            if (f.DataType() == TFieldType::Integer)
                data += QString::number(f.AsInteger());
            else if (f.DataType() == TFieldType::Float)
                data += QString::number(f.AsFloat(), 'g', 15);
            else
                data += '"' + EscapeJSONStr(f.AsString()) + '"';
        }
        data += ']';
        ADataSet.Next();
    }
    return "{\"meta\":[" + meta + "],\"data\":[" + data + "]}";
}

// Takes the data set over and frees it on return, so a result of DataFrom can be passed straight
// in.
QString TDM::ToJsonAll(std::unique_ptr<TDataSet> ADataSet) { return ToJsonAll(*ADataSet); }

void TDM::ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon) {
    if (Ui)
        Ui->ShowMessage(Caption, Text, Icon);
    else
        WriteLog(Caption + ": " + Text);
}

// With no Ui nobody can answer, so the question is logged and DefaultYes decides. Callers should
// pass the answer that is right when no operator is present.
bool TDM::AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes) {
    if (Ui) return Ui->AskYesNo(Caption, Text, DefaultYes);
    WriteLog(Caption + ": " + Text);
    return DefaultYes;
}
