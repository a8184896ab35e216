/*
 * Feeds a report template from a list window and runs one action on it: print, preview or design.
 * PrintListReport checks rights, settles the template, and guards the window's state;
 * RunListReport then builds the report with its data sets and passes it to the action. One
 * TListPrintRows holds the record position for the row data sets, and one TListReportValues
 * answers the names the template asks for. Printing moves the window's own data set, so its place
 * has to be saved before and restored after.
 */
#include "documents/framework/ListPrinting.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/ListPrintRows.h"
#include "documents/framework/ListReportValues.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/ReportMenu.h"
#include "documents/framework/ReportScriptFunctions.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/report/BoundDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QMenu>
#include <QScopeGuard>

using tarvik::data::TDataSet;
using namespace tarvik::report;

namespace {

bool IsEnglish() { return GetLanguageName().compare(QLatin1String("ENGLISH"), Qt::CaseInsensitive) == 0; }

// Lines "field=title" in grid column order, which let a template name the fields of frxDBDataset1
// by the titles on screen.
QStringList GridAliases(TBaseDataForm& AForm) {
    QStringList lines;
    for (int i = 0; i < AForm.DBGrid1->ColumnCount(); ++i) {
        const TDBGridColumn* c = AForm.DBGrid1->Columns(i);
        lines << c->FieldName() + QLatin1Char('=') + c->TitleCaption();
    }
    return lines;
}

// A data set of one record (APosition counts past it): a band bound to it prints once.
void OneRecord(UserDataSet& ADataSet, int& APosition) {
    // First puts the position at 0, where the end check is false, and one Next makes it 1, which
    // ends the set. The handlers hold the counter by reference, so it must live as long as the
    // data set is used.
    ADataSet.OnFirst = [&APosition] { APosition = 0; };
    ADataSet.OnNext = [&APosition] { ++APosition; };
    ADataSet.OnPrior = [&APosition] { APosition = 0; };
    ADataSet.OnCheckEOF = [&APosition] { return APosition > 0; };
}

} // namespace

QStringList ListReportFields(TBaseDataForm& AForm) {
    QStringList lines;
    const QString item = GetLangString(QStringLiteral("ItemProperty"));
    for (int i = 0; i < AForm.DBGrid1->ColumnCount(); ++i) {
        const TDBGridColumn* c = AForm.DBGrid1->Columns(i);
        lines << c->FieldName() + QLatin1Char('=') + c->TitleCaption();
        // The goods lines hang on this one column: a grid without it offers no photograph, price
        // or spare text fields. The names written here have to match those TListReportValues looks
        // for.
        if (c->FieldName().compare(QLatin1String("partnumber"), Qt::CaseInsensitive) != 0) continue;
        lines << QStringLiteral("PhotoGraph=") + GetLangString(QStringLiteral("Photograph"))
              << QStringLiteral("Item_UnitPrice=") + item + QLatin1Char('/') + GetLangString(QStringLiteral("UnitPrice"))
              << QStringLiteral("Item_SellingPrice=") + item + QLatin1Char('/') + GetLangString(QStringLiteral("SellingPrice"))
              << QStringLiteral("Item_FCPrice=") + item + QStringLiteral("/FC_") + GetLangString(QStringLiteral("SellingPrice"))
              << QStringLiteral("Item_ProcessingPrice=") + item + QLatin1Char('/') +
                     GetLangString(QStringLiteral("ProcessingPrice"))
              << QStringLiteral("Item_BOMCostPrice=") + item + QStringLiteral("/b.o.m. Cost");
        // The spare texts' captions: the language file's own, empty when it has none.
        const auto langFile = ParsedLanguageFile(GetLanguageFileName());
        // The texts go in through one arg call, so a percent sign inside a caption is not taken
        // for a further placeholder. For r = 3 the line starts with "Item_Reserved3=" and its
        // caption is read from "lbReserved3.Caption".
        for (int r = 0; r <= 9; ++r)
            lines << QStringLiteral("Item_Reserved%1=%2/%3")
                         .arg(QString::number(r), item,
                              langFile->ReadString(QStringLiteral("strings"),
                                                   QStringLiteral("lbReserved%1.Caption").arg(r), QString()));
    }
    lines << QStringLiteral("VchrStat=") + GetLangString(QStringLiteral("VchrStat"))
          << QStringLiteral("DateTimeFrom=") + GetLangString(QStringLiteral("StartDate"))
          << QStringLiteral("DateTimeTo=") + GetLangString(QStringLiteral("DueDate"));
    // Then the window's own values (a report window's filter texts).
    AForm.DefineReportFields(lines);
    return lines;
}

void RunListReport(TBaseDataForm& AForm, const QString& ATemplateFile, const std::function<void(Report&)>& AAction) {
    Report report;
    PrepareSystemReport(report);
    report.LoadFromFile(ATemplateFile);

    // The totals texts are copied here, before any record is visited. The data sets and handlers
    // below refer to this object and to the other locals, so AAction must be done with the report
    // when it returns.
    TListPrintRows rows(AForm);
    BoundDataSet frxDBDataset1(QStringLiteral("frxDBDataset1"), rows);
    if (!IsEnglish()) frxDBDataset1.Aliases = GridAliases(AForm);

    const QStringList fields = ListReportFields(AForm);
    TListReportValues values(AForm, rows, fields);
    const auto getValue = [&values](const QString& VarName, QVariant& Value) { values.GetValue(VarName, Value); };
    const QStringList userFields = UserDataSetFields(fields);
    // The user data set walks the same records as frxDBDataset1.
    UserDataSet frxUserDataSet1(QStringLiteral("frxUserDataSet1"));
    frxUserDataSet1.Aliases = fields;
    frxUserDataSet1.Fields = userFields;
    // These handlers move the same rows object that frxDBDataset1 was given, so a step through one
    // data set is also a step of the other, and values read through either belong to the same
    // record.
    frxUserDataSet1.OnFirst = [&rows] { rows.First(); };
    frxUserDataSet1.OnNext = [&rows] { rows.Next(); };
    frxUserDataSet1.OnPrior = [&rows] { rows.Prior(); };
    frxUserDataSet1.OnCheckEOF = [&rows] { return rows.Eof(); };
    frxUserDataSet1.OnGetValue = getValue;

    int currentPosition = 0, totalPosition = 0;
    UserDataSet current(QStringLiteral("frxUserDataSet_CurrentRow"));
    current.Fields = userFields;
    // Stepping this set changes only its own counter and never moves rows, so its values come from
    // the record on which rows stands at that moment.
    OneRecord(current, currentPosition);
    current.OnGetValue = getValue;

    UserDataSet frxUserDataSet_Total(QStringLiteral("frxUserDataSet_Total"));
    // Only columns with a numeric field and a filled totals cell are offered as fields here;
    // reading a value by name goes through TotalGetValue, which does not apply that limit.
    frxUserDataSet_Total.Fields = values.TotalFields();
    OneRecord(frxUserDataSet_Total, totalPosition);
    frxUserDataSet_Total.OnGetValue = [&values](const QString& VarName, QVariant& Value) {
        values.TotalGetValue(VarName, Value);
    };

    report.AddDataSet(&frxDBDataset1);
    report.AddDataSet(&frxUserDataSet1);
    report.AddDataSet(&current);
    report.AddDataSet(&frxUserDataSet_Total);
    // A variable outside the data sets is the window's own value first (a report window's
    // filter texts share their names with its columns).
    report.OnGetValue = [&AForm, &fields, &values](const QString& VarName, QVariant& Value) {
        // A false answer from the window passes the name on to the grid and goods values.
        // Reversing the order would let a column hide a filter text of the same name.
        if (!AForm.frxReport1GetValue(VarName, fields, Value)) values.GetValue(VarName, Value);
    };
    AAction(report);
}

void PrintListReport(TBaseDataForm& AForm, int AMode, const QString& ATemplateFile) {
    if (!CheckRight(!CurrentUser.CannotPrint)) return;
    // Designing needs both rights, since the print right has already been checked for every mode.
    if (AMode == 2 && !CheckRight(!CurrentUser.NoReportDesign)) return;
    TDataSet* ds = AForm.DataSource1();
    if (!ds || !AForm.PopupMenuReport) return;
    QString file = ATemplateFile;
    if (file.isEmpty()) file = ReportMenuTemplateFile(*AForm.PopupMenuReport, AForm);
    if (file.isEmpty()) {
        // Without a template the setup opens instead, and the call ends before the busy mark is
        // set or the data set is touched.
        ShowReportSetup(*AForm.PopupMenuReport, AForm, AMode);
        return;
    }
    // One print per window at a time: a print started from a running preview is ignored.
    static const char* const kBusy = "ReportBusy";
    if (AForm.property(kBusy).toBool()) return;
    AForm.setProperty(kBusy, true);
    ds->DisableControls();
    const auto mark = ds->GetBookmark();
    // Runs however the report ends, by an exception too. The bookmark is restored while the
    // controls are still disabled, so the grid does not follow the jump back; only then is the
    // window free for another print.
    const auto restore = qScopeGuard([&] {
        ds->GotoBookmark(mark);
        ds->EnableControls();
        AForm.setProperty(kBusy, false);
    });
    // The call returns after the action has run, and the guard above restores the window only
    // after that, so the report reads its records with the controls disabled.
    RunListReport(AForm, file, [&AForm, AMode](Report& report) {
        if (AMode == 0) report.Print(&AForm);
        else if (AMode == 1) report.ShowPreview(&AForm);
        else report.DesignReport(&AForm);
    });
}

void InstallListReporting() {
    // Both hooks are static, so one assignment serves all list windows, and a later assignment
    // would replace these routines.
    TBaseDataForm::ReportMenuBuilder() = BuildListReportMenu;
    TBaseDataForm::ReportPrinter() = PrintListReport;
}
