// The stock age analysis: its parameters dialog and its report as a definition.

#include "reports/stock/TFrmKlfx.h"

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"
#include "reports/stock/TFrmShowKcpcslmx.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

// The date part goes out as a double-quoted SQL literal, such as "2024-06-30"; the time of day is
// dropped, so two values on the same day give the same text.
QString Day(const QDateTime& ADate) { return QLatin1Char('"') + ADate.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('"'); }
// BETWEEN includes both ends, so an older band has to stop one day before the next younger band's
// limit; otherwise stock dated exactly on a limit would be summed in both.
QString DayBefore(const QDateTime& ADate) { return Day(ADate.addDays(-1)); }

// Builds one row per item with its quantity split into six age bands by FDateField. With a cut-off
// of 2024-06-30 and the default limits, FDate2 is 2024-05-31 and FDate3 is 2024-05-01: the first
// band takes 05-31 to 06-30 and the second 05-01 to 05-30. The cast relies on this definition
// being used with TFrmShowKlfx windows.
QString AgeSQL(TReportEngine& E) {
    auto& f = static_cast<TFrmShowKlfx&>(E.Form());
    // The age bands carry their own dates, so whatever the date slot holds is dropped before the
    // search text is put together.
    f.Conditions[E.Definition().DateSlot].clear();
    const QString F = f.FDateField;
    // One summed column: rows outside the two limits count as 0 instead of being filtered out,
    // which lets a single pass over kcmx fill all the bands. AName brings the comma that separates
    // it from the next column.
    const auto band = [&F](const QString& ALower, const QString& AUpper, const char* AName) {
        return QStringLiteral("sum(if(date(") + F + QStringLiteral(") between ") + ALower + QStringLiteral(" and ") + AUpper +
               QStringLiteral(",Quantity,0)) as ") + QLatin1String(AName);
    };
    // Only the batches of the warehouses the operator may read.
    const QString rights = TReportEngine::WarehouseRightsCondition(QStringLiteral("where kcmx.WarehouseCode in (%1) "));
    // The warehouse condition has to sit in the inner select, because kcmx is out of reach once
    // its rows are grouped into vklfx. Quantity is summed without a date test, so a batch dated
    // after the cut-off, or without a date, counts in the total but in no band. The join drops
    // items that have no row in wz. The last band has no lower limit and is therefore written out
    // instead of going through band.
    return QStringLiteral("select vklfx.partnumber,vklfx.d1_30,vklfx.d31_60,vklfx.d61_90,vklfx.d91_180,vklfx.d181_360,"
                          "vklfx.d361_More,vklfx.Quantity,wz.name,wz.Specification,wz.description1,wz.description2,"
                          "wz.description3,wz.ProducingArea,wz.ShelfLife,wz.Unit,wz.encrypt,wz.Photograph_md5,"
                          "wz.Photograph_url,wz.hasAtch,wz.I_CATG_ID from (SELECT partnumber,sum(Quantity) as Quantity,") +
           band(Day(f.FDate2), Day(f.FDate1), "d1_30,") + band(Day(f.FDate3), DayBefore(f.FDate2), "d31_60,") +
           band(Day(f.FDate4), DayBefore(f.FDate3), "d61_90,") + band(Day(f.FDate5), DayBefore(f.FDate4), "d91_180,") +
           band(Day(f.FDate6), DayBefore(f.FDate5), "d181_360,") + QStringLiteral("sum(if(date(") + F +
           QStringLiteral(")<=") + DayBefore(f.FDate6) + QStringLiteral(",Quantity,0)) as d361_More from kcmx ") + rights +
           QStringLiteral("group by partnumber) as vklfx,wz where vklfx.partnumber=wz.partnumber");
}

// The band titles given here are the defaults for the standard limits; ListColumns replaces them
// per window once the dialog has handed over its own. The field names must match the aliases in
// AgeSQL.
TReportDefinition AgeDefinition() {
    TReportDefinition D;
    // The warehouse rights are already written into the base SQL, so no condition slot is named
    // for them.
    D.RightsSlot = -1;
    D.ReversalSlot = -1;
    D.ReversalButton = false;
    D.BaseSQL = AgeSQL;
    D.Group = [](TReportEngine&) { return QStringLiteral("group by partnumber"); };
    // The date search frame is hidden because the period comes from FDate1 to FDate6.
    D.Show = [](TReportEngine& E) { E.Form().FrameDateTimeSearch1->hide(); };
    D.Columns = {{"partnumber", "物品代码", 90},   {"name", "名称", 120},        {"Specification", "规格", 90},
                 {"description1", "型号1", 70},   {"description2", "型号2", 70}, {"description3", "型号3", 70},
                 {"ProducingArea", "产地", 70},   {"shelflife", "保质期(天)", 60}, {"Unit", "单位", 40},
                 {"d1_30", "1-30天", 70},         {"d31_60", "31-60天", 70},     {"d61_90", "61-90天", 70},
                 {"d91_180", "91-180天", 70},     {"d181_360", "181-360天", 70}, {"d361_More", "361天以上", 70},
                 {"Quantity", "小计", 80}};
    D.CountField = QStringLiteral("partnumber");
    D.SumFields = TFrmShowKlfx::BandFields() + QStringList{QStringLiteral("Quantity")};
    D.GoodsTexts = {"Name", "Specification", "description1", "description2", "description3", "ProducingArea"};
    return D;
}

}  // namespace

// --- the report ------------------------------------------------------------------------------

const TReportDefinition& TFrmShowKlfx::Definition() {
    // Built on first use and shared by all windows of this report, so anything that differs per
    // window, such as dates and titles, belongs in the form and not here.
    static const TReportDefinition definition = AgeDefinition();
    return definition;
}

// The order is a contract: position k - 1 is band k for FBandTitles and for the print variables
// Band1 to Band6, and the names are the SQL aliases of AgeSQL.
const QStringList& TFrmShowKlfx::BandFields() {
    static const QStringList fields{"d1_30", "d31_60", "d61_90", "d91_180", "d181_360", "d361_More"};
    return fields;
}

// Sets default limits of 30, 60, 90, 180 and 360 days before the business date, so a window opened
// without the dialog still has a complete set. The dialog overwrites them before it searches.
TFrmShowKlfx::TFrmShowKlfx(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TDefinedReport<TBaseDataFLViewForm>(Definition(), parent, AOpenQueryWhenShowForm) {
    const QDateTime now = BusinessDateTime;
    FDate1 = now;
    FDate2 = now.addDays(-30);
    FDate3 = now.addDays(-60);
    FDate4 = now.addDays(-90);
    FDate5 = now.addDays(-180);
    FDate6 = now.addDays(-360);
    N2 = new QAction(GetLangString(QStringLiteral("KlfxDrillDown")), this);
    N2->setObjectName(QStringLiteral("N2"));
    // On an empty menu value(0) gives a null action, and insertAction then appends, so the entry
    // goes in either way.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), N2);
    connect(N2, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

std::vector<TListColumn> TFrmShowKlfx::ListColumns() const {
    std::vector<TListColumn> columns = TDefinedReport<TBaseDataFLViewForm>::ListColumns();
    // Until the dialog has supplied exactly one title per band, the definition's titles stay in
    // use; this also keeps the index below within range.
    if (FBandTitles.size() != BandFields().size()) return columns;
    for (TListColumn& c : columns) {
        // The comparison is case-sensitive, so a band column must be spelled the same here and in
        // the definition.
        const qsizetype at = BandFields().indexOf(c.FieldName);
        if (at >= 0) c.Title = FBandTitles.at(at);
    }
    return columns;
}

// Offers the print layout the extra variables that frxReport1GetValue answers; a name added in one
// must be added in the other.
void TFrmShowKlfx::DefineReportFields(QStringList& AList) {
    TDefinedReport<TBaseDataFLViewForm>::DefineReportFields(AList);
    AList << QStringLiteral("CutOffDate=CutOffDate");
    // arg replaces both occurrences of %1, giving for example "Band3=Band3".
    for (int k = 1; k <= 6; ++k) AList << QStringLiteral("Band%1=Band%1").arg(k);
}

// Answers the cut-off date and the band headings itself and passes other names on to the base
// class.
bool TFrmShowKlfx::frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) {
    if (ReportVarNames(VarName, QStringLiteral("CutOffDate"), AAliases)) {
        Value = FDate1.date().toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    // Headings are taken from ListColumns, so the printout shows the same band titles as the grid,
    // custom limits included. If a band's column is absent, Value stays as it came in.
    const std::vector<TListColumn> columns = ListColumns();
    for (int k = 1; k <= 6; ++k) {
        if (!ReportVarNames(VarName, QStringLiteral("Band%1").arg(k), AAliases)) continue;
        for (const TListColumn& c : columns)
            if (c.FieldName == BandFields().at(k - 1)) Value = c.Title;
        return true;
    }
    return TDefinedReport<TBaseDataFLViewForm>::frxReport1GetValue(VarName, AAliases, Value);
}

// Drills down from an item to its batches; serves both the menu entry and the double click. It
// needs the stock detail right and a current record.
void TFrmShowKlfx::DBGrid1DblClick() {
    if (!CheckRight(CurrentUser.StockQuantityDetail != 0)) return;
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const TField* field = ds->FindField(QStringLiteral("partnumber"));
    const QString part = field && !field->IsNull() ? field->AsString() : QString();
    // The totals row carries the "Total" text in the item code column, so it is recognised by that
    // prefix and opens nothing.
    if (part.startsWith(GetLangString(QStringLiteral("Total")))) return;
    QPointer<TBaseDataViewForm> opened;
    ShowDataViewForm<TFrmShowKcpcslmx>(opened, false);
    if (!opened) return;
    // The item code is escaped because it is placed inside a quoted SQL literal, and the condition
    // must be in its slot before DoSearch runs.
    opened->Conditions[9] = QStringLiteral("kcmx.partnumber=\"") + EscapeSQLStr(part) + QLatin1Char('"');
    opened->DoSearch();
}

// --- the dialog ------------------------------------------------------------------------------

TFrmKlfx::TFrmKlfx(QWidget* parent) : TBaseModalForm(parent) {
    setObjectName(QStringLiteral("FrmKlfx"));
    setWindowTitle(QStringLiteral("库龄分析"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto label = [this](const char* AName, const QString& AText) {
        auto* l = new QLabel(AText, this);
        l->setObjectName(QLatin1String(AName));
        return l;
    };
    const auto picker = [this](const char* AName) {
        auto* p = new QDateEdit(this);
        p->setObjectName(QLatin1String(AName));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return p;
    };
    Label1 = label("Label1", QStringLiteral("截止日期"));
    DateTimePicker1 = picker("DateTimePicker1");
    DateTimePicker2 = picker("DateTimePicker2");
    DateTimePicker3 = picker("DateTimePicker3");
    DateTimePicker4 = picker("DateTimePicker4");
    DateTimePicker5 = picker("DateTimePicker5");
    DateTimePicker6 = picker("DateTimePicker6");
    // Index k - 1 holds picker k. Picker 1 is the cut-off date; each later picker k is the oldest
    // day of band k - 1, and band k starts the day before it.
    Pickers = {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4, DateTimePicker5, DateTimePicker6};
    Label13 = label("Label13", QStringLiteral("1"));
    Label3 = label("Label3", QStringLiteral("30"));
    Label15 = label("Label15", QStringLiteral("31"));
    Label5 = label("Label5", QStringLiteral("60"));
    Label17 = label("Label17", QStringLiteral("61"));
    Label7 = label("Label7", QStringLiteral("90"));
    Label19 = label("Label19", QStringLiteral("91"));
    Label9 = label("Label9", QStringLiteral("180"));
    Label21 = label("Label21", QStringLiteral("181"));
    Label11 = label("Label11", QStringLiteral("360"));
    Label23 = label("Label23", QStringLiteral("361"));
    // Row k: the band's limit picker, an arrow and the band's day range.
    grid->addWidget(Label1, 0, 0);
    for (int k = 1; k <= 6; ++k) {
        const int row = k - 1;
        grid->addWidget(Pickers[k - 1], row, 1);
        // The temporary byte array lives until the end of this statement, which is long enough
        // because label copies the name into the object name.
        auto* dash = label(QStringLiteral("LabelDash%1").arg(k).toLatin1().constData(), QStringLiteral("-"));
        grid->addWidget(StartLabel(k), row, 2, Qt::AlignRight);
        grid->addWidget(dash, row, 3);
        if (k < 6) {
            grid->addWidget(EndLabel(k), row, 4, Qt::AlignRight);
            grid->addWidget(label(QStringLiteral("LabelDay%1").arg(k).toLatin1().constData(), QStringLiteral("天")), row, 5);
        } else {
            // The oldest band is open-ended, so its row has no end label and shows "天以上" across
            // the two columns instead.
            dash->hide();
            grid->addWidget(label("LabelDayMore", QStringLiteral("天以上")), row, 4, 1, 2);
        }
    }
    layout->addLayout(grid);
    auto* basis = new QGroupBox(this);
    basis->setObjectName(QStringLiteral("GroupBox1"));
    auto* basisRow = new QHBoxLayout(basis);
    rbKADate = new QRadioButton(QStringLiteral("按入库记帐日期"), basis);
    rbKADate->setObjectName(QStringLiteral("rbKADate"));
    rbKADate->setChecked(true);
    rbProDate = new QRadioButton(QStringLiteral("按生产日期"), basis);
    rbProDate->setObjectName(QStringLiteral("rbProDate"));
    basisRow->addWidget(rbKADate);
    basisRow->addWidget(rbProDate);
    layout->addWidget(basis);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // Drops click handlers already tied to this dialog, so that BitBtn1Click alone decides whether
    // OK closes it after the dates are checked.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    FormCreate();
    const QDate d1 = BusinessDateTime.date();
    const int back[6] = {0, 30, 60, 90, 180, 360};
    // These offsets must agree with the numbers first written in the labels, 30/31 up to 360/361,
    // since the change handler is not connected yet.
    for (int k = 0; k < 6; ++k) Pickers[k]->setDate(d1.addDays(-back[k]));
    // Connected after the dates are set, so filling the pickers does not trigger recalculation.
    // Each handler keeps its own copy of k.
    for (int k = 1; k <= 6; ++k)
        connect(Pickers[k - 1], &QDateEdit::dateChanged, this, [this, k] { DateTimePickerChange(k); });
}

// k runs from 1 to 6; there is no range check.
QLabel* TFrmKlfx::StartLabel(int k) const {
    QLabel* const labels[] = {Label13, Label15, Label17, Label19, Label21, Label23};
    return labels[k - 1];
}

// k runs from 1 to 5, as the sixth band has no end.
QLabel* TFrmKlfx::EndLabel(int k) const {
    QLabel* const labels[] = {Label3, Label5, Label7, Label9, Label11};
    return labels[k - 1];
}

// Rewrites the day numbers after picker k changes. With a cut-off of 2024-06-30 and picker 3 at
// 2024-04-21, the distance is 70 days, so band 2 ends at 70 and band 3 starts at 71.
void TFrmKlfx::DateTimePickerChange(int k) {
    const QDate d1 = DateTimePicker1->date();
    const auto limit = [this, &d1](int j) {
        const qint64 days = Pickers[j - 1]->date().daysTo(d1);
        EndLabel(j - 1)->setText(QString::number(days));
        StartLabel(j)->setText(QString::number(days + 1));
    };
    // All the distances are measured from the cut-off date, so moving it changes all five limits,
    // while another picker affects just the two labels around it. The other pickers keep their
    // dates.
    if (k == 1) {
        Label13->setText(QStringLiteral("1"));
        for (int j = 2; j <= 6; ++j) limit(j);
    } else {
        limit(k);
    }
}

// Checks the limits, then opens the report, hands it the dates and titles, and searches.
void TFrmKlfx::BitBtn1Click() {
    for (int k = 2; k <= 6; ++k) {
        // Each limit must be strictly earlier than the one before. Equal dates are refused too:
        // with pickers 2 and 3 on the same day, band 2 would run from that day to the day before
        // and match nothing.
        if (Pickers[k - 1]->date() < Pickers[k - 2]->date()) continue;
        tarvik::ui::MessageBox(this, GetLangString(QStringLiteral("rqjqbd")), GetLangString(QStringLiteral("MTInformation")),
                               tarvik::ui::TMsgIcon::Information);
        // The focus goes to the first picker out of order; setResult does not close the dialog, so
        // the operator can correct it.
        Pickers[k - 1]->setFocus();
        setResult(QDialog::Rejected);
        return;
    }
    QPointer<TBaseDataViewForm> opened;
    ShowDataViewForm<TFrmShowKlfx>(opened, false);
    auto* report = qobject_cast<TFrmShowKlfx*>(opened.data());
    if (report) {
        // The field name goes into the SQL unquoted, so it is chosen here from two fixed column
        // names and not from typed text.
        report->FDateField = rbKADate->isChecked() ? QStringLiteral("StockingDate") : QStringLiteral("ProductionDate");
        QDateTime* dates[] = {&report->FDate1, &report->FDate2, &report->FDate3,
                              &report->FDate4, &report->FDate5, &report->FDate6};
        // Must run before DoSearch, because AgeSQL reads these dates when the query is built.
        for (int k = 0; k < 6; ++k) *dates[k] = Pickers[k]->dateTime();
        const QString range = GetLangString(QStringLiteral("daterange"));
        const auto title = [&range](const QLabel* AFrom, const QLabel* ATo) {
            return FormatLangText(range, {AFrom->text(), ATo->text()});
        };
        // Titles are made from the labels, which already follow the pickers, in the order of
        // BandFields; the last one takes a single number because its band has no end.
        report->FBandTitles = {title(Label13, Label3), title(Label15, Label5), title(Label17, Label7),
                               title(Label19, Label9), title(Label21, Label11),
                               FormatLangText(GetLangString(QStringLiteral("daterange1")), {Label23->text()})};
        report->DoSearch();
    }
    accept();
}
