/*
 * Builds the column lists of two production documents out of the stock-in's list, and supplies the
 * cell editing they share. The lists copy ranges of RKDColumns by position, so a change of order
 * there carries over to both. Dates go through one text format, whether picked in the floating
 * control or typed into the prompt for a saved line. That prompt writes to the database first and
 * to the grid only after success, so the two stay in step.
 */
#include "documents/inventory/ProductionEditing.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/VoucherType.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QDateEdit>

#include <algorithm>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

using P = TColPrecision;
using B = TColButton;
constexpr TAlignment L = taLeftJustify, R = taRightJustify;

// Used for reading, writing and checking alike. Capital MM is the month; mm would mean minutes.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The stock-in's goods, quantity and price columns (0 to 16), shared by both documents.
std::vector<TStockColumn> GoodsColumns() {
    // The end of the range is exclusive, hence the + 1: with Amount at 16 this copies 17 columns.
    const std::vector<TStockColumn>& rkd = RKDColumns();
    return {rkd.begin(), rkd.begin() + rkdcol::Amount + 1};
}

// Spare columns "Reserved<AFirst>" to "Reserved<ALast>", editable and hidden by the base
// unless a width is stored.
void AddSpares(std::vector<TStockColumn>& AColumns, int AFirst, int ALast) {
    // Static because the returned columns keep pointers into these texts. When the vector grows,
    // the byte arrays move but their text buffers stay put, so pointers handed out earlier still
    // hold.
    static std::vector<QByteArray> names;  // the column table holds the field names as text
    for (int i = AFirst; i <= ALast; ++i) {
        if (static_cast<int>(names.size()) <= i) names.resize(static_cast<std::size_t>(i) + 1);
        // A name is made once and then left alone; rewriting it could invalidate pointers in lists
        // already returned.
        if (names[static_cast<std::size_t>(i)].isEmpty())
            names[static_cast<std::size_t>(i)] = QByteArray("Reserved") + QByteArray::number(i);
        AColumns.push_back({names[static_cast<std::size_t>(i)].constData(), false, false, B::None, L, P::None});
    }
}

} // namespace

// The count adds up as 17 goods columns, 5 of its own, 10 from Memo to the end and 65 spares (5 to
// 69), 97 in all.
std::vector<TStockColumn> ProductionOrderColumns() {
    const std::vector<TStockColumn>& rkd = RKDColumns();
    std::vector<TStockColumn> c = GoodsColumns();
    c.push_back({"InQuantity", true, false, B::None, R, P::Qty});
    c.push_back({"RemainingQuantity", true, false, B::None, R, P::Qty});
    c.push_back({"TimeLimit", false, false, B::None, L, P::None});
    c.push_back({"StartDate", false, false, B::None, L, P::None});
    c.push_back({"QOH", true, false, B::None, R, P::Qty});
    // Memo, line totals and the five additional columns as in the stock-in.
    c.insert(c.end(), rkd.begin() + rkdcol::Memo, rkd.end());
    AddSpares(c, 5, 69);
    return c;
}

// Here it is 17 goods columns, 9 of its own, 10 from Memo on and 25 spares (5 to 29), 61 in all.
std::vector<TStockColumn> JobAssignmentColumns() {
    const std::vector<TStockColumn>& rkd = RKDColumns();
    std::vector<TStockColumn> c = GoodsColumns();
    c.push_back({"StartDate", false, false, B::None, L, P::None});
    c.push_back({"EndDate", false, false, B::None, L, P::None});
    c.push_back({"InQuantity", true, false, B::None, R, P::Qty});
    c.push_back({"InAmount", true, false, B::None, R, P::Qty});
    c.push_back({"ProdEE", false, false, B::PickList, L, P::None});
    c.push_back({"ManHours", false, false, B::None, R, P::None});
    c.push_back({"ManExtraHours", false, false, B::None, R, P::None});
    c.push_back({"MO", true, false, B::Ellipsis, L, P::None});
    c.push_back({"MO_NO", true, false, B::None, L, P::None});
    c.insert(c.end(), rkd.begin() + rkdcol::Memo, rkd.end());
    AddSpares(c, 5, 29);
    return c;
}

TGridDateEditor* NewGridDateColumns(TImpStringgrid* AGrid, const std::vector<int>& ACols,
                                    std::function<bool()> AEditable, const QString& AName) {
    // Captures the column list by value, as the callbacks outlive this call.
    const auto isDate = [ACols](int column) { return std::find(ACols.begin(), ACols.end(), column) != ACols.end(); };
    auto* editor = new TGridDateEditor(
        AGrid, isDate, std::move(AEditable),
        [AGrid](int row) {
            // The editor counts rows without the fixed ones, so with one fixed row its row 0 is
            // grid row 1. Text that does not parse gives an invalid date.
            return QDate::fromString(AGrid->Cells(AGrid->Col(), row + AGrid->FixedRows()).trimmed(), kDateFormat);
        },
        [AGrid, isDate](int row, const QDate& date) {
            // The date goes into the grid's current column, so nothing is written once the cursor
            // has left the date columns.
            if (!isDate(AGrid->Col())) return false;
            AGrid->SetCells(AGrid->Col(), row + AGrid->FixedRows(), date.toString(kDateFormat));
            return true;
        });
    editor->Editor()->setObjectName(AName);
    // The base editor's exit handler commits the cell by moving on; not while the focus goes
    // into the date control over a date cell.
    auto exit = std::move(AGrid->OnExit);
    // Wraps the handler found at this moment: one assigned to OnExit later would replace this
    // guard, so the grid's own has to be set beforehand.
    AGrid->OnExit = [AGrid, isDate, exit](QObject* sender) {
        if (!isDate(AGrid->Col()) && exit) exit(sender);
    };
    return editor;
}

void EditStoredCell(TBaseVoucherForm& AForm, int ACol, int ARow, const QString& AField, bool ADate) {
    TImpStringgrid* grid = AForm.sgVoucherDetail;
    QString lineText = grid->Cells(0, ARow).trimmed();
    if (lineText.startsWith(QLatin1Char('*'))) lineText.remove(0, 1);
    bool isNumber = false;
    const int lineNO = lineText.trimmed().toInt(&isNumber);
    const QString no = AForm.GetVoucherNO();
    if (!isNumber || no.isEmpty()) return;
    QString value = grid->Cells(ACol, ARow);
    QString prompt = grid->Columns()->Items(ACol)->Title()->Caption() + QLatin1Char('/') + grid->Cells(0, ARow);
    if (ADate) prompt += QStringLiteral("(yyyy-MM-dd)");
    if (!InputQueryEx(GetLangString(QStringLiteral("edit")), prompt, value, QChar(), !ADate)) return;
    QString stored;
    if (ADate) {
        value = value.trimmed();
        // The server takes a date or NULL; anything else is refused here, before any statement.
        if (!value.isEmpty() && !QDate::fromString(value, kDateFormat).isValid()) {
            MessageBox(&AForm, GetLangString(QStringLiteral("StoredDateInvalid")),
                       GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
            return;
        }
        // NULL goes in without quotes; in quotes it would be ordinary text.
        stored = value.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("\"%1\"").arg(EscapeSQLStr(value));
    } else {
        stored = QStringLiteral("\"%1\"").arg(EscapeSQLStr(value));
    }
    // All the parts go in through a single arg call, so a "%4" typed into the value stays text and
    // is not replaced by the document number.
    const QString sql = QStringLiteral("update %1 set %2=%3 where voucherno=\"%4\" and NO=%5")
                            .arg(GetVoucherTable(AForm.nowVoucherType), AField, stored, EscapeSQLStr(no),
                                 QString::number(lineNO));
    QString error;
    if (DM->ExecSQL(sql, error, false)) grid->SetCells(ACol, ARow, value);
    else MessageBox(&AForm, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
}

QString AllWarehousesQOH(const QString& APartNumber) {
    // A blank part number gives empty text rather than a zero, and no stock is read.
    if (APartNumber.trimmed().isEmpty()) return QString();
    return FormatFloatN(GetDocQOH(*DM, APartNumber, QString(), QString(), QString()), FormatQtyFloat);
}
