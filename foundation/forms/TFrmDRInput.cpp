/*
 * Keeps the discount chain solely as cell texts in row 1 of a grid, under the fixed title row,
 * with one column per step. SetDRS splits a stored description into these cells, DRS joins them
 * again and GetDR multiplies them, so both results follow what the cells hold at the call.
 */
#include "foundation/forms/TFrmDRInput.h"

#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"

#include <QHeaderView>
#include <QVBoxLayout>

TFrmDRInput::TFrmDRInput(QWidget* AOwner) : TBaseModalInputForm(AOwner) {
    setObjectName(QStringLiteral("FrmDRInput"));
    setWindowTitle(QStringLiteral("折上折(如：9折 8折输入-10 -20)"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    sgDR = new TImpStringgrid(PanelClient);
    sgDR->setObjectName(QStringLiteral("sgDR"));
    sgDR->SetColCount(StepCount);
    sgDR->SetFixedCols(0);
    sgDR->SetFixedRows(1);
    sgDR->SetRowCount(2);
    sgDR->SetDefaultColWidth(60);
    for (int i = 0; i < StepCount; ++i) sgDR->SetColWidths(i, 60);
    sgDR->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor | TImpStringgrid::goTabs);
    sgDR->InitGrid(LangColumnTitles(QStringLiteral("drcolumn"), StepCount), QVector<int>(StepCount, 0),
                   QVector<TAlignment>(StepCount, taRightJustify));
    // The grid shows its ten steps side by side, without room for more rows.
    sgDR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgDR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bars off, the size must cover all columns and one data row; frameWidth is
    // one side's thickness, hence doubled.
    const int frame = 2 * sgDR->frameWidth();
    sgDR->setMinimumWidth(sgDR->horizontalHeader()->length() + frame);
    sgDR->setFixedHeight(sgDR->horizontalHeader()->sizeHint().height() + sgDR->DefaultRowHeight() + frame);
    layout->addWidget(sgDR);
    layout->addStretch();
    FormCreate();
}

// Zero steps are dropped, so the others close up on reloading: -10, 0, -20 gives " -10% -20%",
// which fills the first two columns. The rate stays the same.
QString TFrmDRInput::DRS() const {
    QString description;
    for (int c = 0; c < StepCount; ++c)
        if (sgDR->GetFloatValue(c, 1) != 0)
            description += QLatin1Char(' ') + sgDR->Cells(c, 1).trimmed() + QLatin1Char('%');
    return description;
}

void TFrmDRInput::SetDRS(const QString& AValue) {
    if (AValue.isEmpty()) return;
    // " -10% -20%" splits into " -10", " -20" and an empty last part, so two cells are set.
    const QStringList parts = AValue.split(QLatin1Char('%'));
    // The last part follows the last "%" (or is the whole text without one): no step.
    for (int c = 0; c < StepCount && c + 1 < parts.size(); ++c) sgDR->SetCells(c, 1, parts[c]);
}

double TFrmDRInput::GetDR() const {
    double factor = 1;
    // Steps -10 and -20 give 0.9, then 0.72: the rate is 72, or 28 with bdrat.
    for (int c = 0; c < StepCount; ++c) factor = (sgDR->GetFloatValue(c, 1) + 100) * factor / 100;
    const double rate = factor * 100;
    return bdrat ? 100 - rate : rate;
}
