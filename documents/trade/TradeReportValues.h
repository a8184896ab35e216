#pragma once
// The report values the trade editors add to the base editor's: a list of rules, each a name
// and how its value is made, tried in order; a rule answers a template's variable that equals
// its name or the caption the line data set's alias list holds for that name, in any letter
// case. Also the values several trade editors share: the linked source documents, the items
// of an employee title and the total in Chinese capital figures.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class TImpStringgrid;

struct TTradeReportRule {
    const char* Name;
    std::function<QVariant()> Value;
};

// The first rule that names AVarName sets AValue: true. False leaves AValue as it was.
bool AnswerTradeReportValue(const QStringList& AAliases, const QString& AVarName,
                            const std::vector<TTradeReportRule>& ARules, QVariant& AValue);

// The numbers in the column over the data rows, each once, in the order of their first line,
// joined by ",".
QString LinkedSourceNumbers(const TImpStringgrid& AGrid, int ACol);
// An item of a "number - name - department" title (0 the number); empty when there is none.
QString TitleItem(const QString& ATitle, int AIndex);
// The total of the totals cell in words of the interface language (English words under the
// English interface, else Chinese capital figures); "***" when the operator may not see
// purchase prices (AHidden).
QVariant CapitalAmount(const TImpStringgrid& ATotals, int ACol, bool AHidden);
