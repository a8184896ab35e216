/*
 * Answers report variables from an ordered list of rules and builds the values several such rules
 * share. The list is walked until a name matches, and only that rule's function is called, so a
 * value is not computed for a variable it does not answer. The helpers read the grids as they
 * stand at the call and keep nothing between calls.
 */
#include "documents/trade/TradeReportValues.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFields.h"
#include "foundation/common/SplitStr.h"
#include "foundation/controls/TImpStringgrid.h"

bool AnswerTradeReportValue(const QStringList& AAliases, const QString& AVarName,
                            const std::vector<TTradeReportRule>& ARules, QVariant& AValue) {
    for (const TTradeReportRule& rule : ARules)
        if (ReportNameIs(AAliases, AVarName, QLatin1String(rule.Name))) {
            AValue = rule.Value();
            return true;
        }
    return false;
}

QString LinkedSourceNumbers(const TImpStringgrid& AGrid, int ACol) {
    // An editor whose grid lacks the column passes -1 and gets an empty text.
    if (ACol < 0 || ACol >= AGrid.ColCount()) return QString();
    QStringList numbers;
    for (int r = AGrid.FixedRows(); r < AGrid.RowCount(); ++r) {
        const QString no = AGrid.Cells(ACol, r).trimmed();
        // Whole numbers are compared: CG001 is not taken for part of CG0012.
        if (!no.isEmpty() && !numbers.contains(no)) numbers << no;
    }
    return numbers.join(QLatin1Char(','));
}

QString TitleItem(const QString& ATitle, int AIndex) {
    return GetStrArrayItem(SplitStr(ATitle, QStringLiteral(" - ")), AIndex);
}

QVariant CapitalAmount(const TImpStringgrid& ATotals, int ACol, bool AHidden) {
    if (AHidden) return QStringLiteral("***");
    // Without a totals column the words are those of 0.
    return AmountInInterfaceWords(ACol >= 0 ? ATotals.GetFloatValue(ACol, 0) : 0);
}
