#pragma once
// The warehouse rights (table wr) and department rights (table br) of an operator: rows
// (ID, code, read, write) identified by the operator and the code. An operator without rows
// may reach every warehouse or department; with rows only those listed.
//
// The table's key decides about duplicates: two workstations that both found the code free
// cannot both store it, the second gets the duplicate-key error (IsDuplicateRightRow).

#include <QString>
#include <exception>
#include <optional>

class TDM;
namespace tarvik::mysql {
class TMyConnection;
}

enum class TRightTable { Warehouse, Department };

struct TRightTableDesc {
    const char* Table;         // wr, br
    const char* CodeColumn;    // WarehouseCode, DepartmentNO
    const char* EmptyKey;      // message when no code is chosen
    const char* DuplicateKey;  // message when the operator has the code already
};
const TRightTableDesc& RightTableDesc(TRightTable ATable);

// The operator's rows for the grid: code, read, write, ID.
QString RightRowsSQL(TRightTable ATable, int AID);
// The operator has a row for the code. A count that fails is no answer: nullopt, with the
// refusal to show in AError ("CheckReadFailed" with the translated error).
std::optional<bool> RightRowExists(TDM& ADM, TRightTable ATable, int AID, const QString& ACode, QString& AError);

// Database errors propagate.
void InsertRightRow(tarvik::mysql::TMyConnection& AConnection, TRightTable ATable, int AID, const QString& ACode,
                    bool ARead, bool AWrite);
// The row of the old code takes the new code and both flags.
void UpdateRightRow(tarvik::mysql::TMyConnection& AConnection, TRightTable ATable, int AID, const QString& AOldCode,
                    const QString& ACode, bool ARead, bool AWrite);
void DeleteRightRow(tarvik::mysql::TMyConnection& AConnection, TRightTable ATable, int AID, const QString& ACode);

// The failure is the table's duplicate-key error.
bool IsDuplicateRightRow(const std::exception& E);
