#include "documents/framework/ListPrinting.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/ReportMenu.h"
#include "documents/framework/ReportScriptFunctions.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QMenu>
#include <QScopeGuard>

using tarvik::data::TDataSet;
using tarvik::data::TField;
using namespace tarvik::report;

TDataSetRowSource::TDataSetRowSource(TDataSet& ADataSet, TValueOf AValueOf)
    : FDataSet(ADataSet), FValueOf(std::move(AValueOf)) {}

void TDataSetRowSource::First() { FDataSet.First(); }
void TDataSetRowSource::Next() { FDataSet.Next(); }
void TDataSetRowSource::Prior() { FDataSet.Prior(); }
bool TDataSetRowSource::Eof() const { return FDataSet.Eof(); }

QStringList TDataSetRowSource::FieldNames() const {
    QStringList names;
    for (int i = 0; i < FDataSet.FieldCount(); ++i) names << FDataSet.Fields(i).FieldName();
    return names;
}

QVariant TDataSetRowSource::FieldValue(const QString& fieldName) const {
    TField* field = FDataSet.FindField(fieldName);
    if (!field || FDataSet.IsEmpty()) return {};
    return FValueOf ? FValueOf(*field) : field->Value();
}

namespace {

bool IsEnglish() { return GetLanguageName().compare(QLatin1String("ENGLISH"), Qt::CaseInsensitive) == 0; }

QStringList GridAliases(TBaseDataForm& AForm) {
    QStringList lines;
    for (int i = 0; i < AForm.DBGrid1->ColumnCount(); ++i) {
        const TDBGridColumn* c = AForm.DBGrid1->Columns(i);
        lines << c->FieldName() + QLatin1Char('=') + c->TitleCaption();
    }
    return lines;
}

QString CaptionOf(const QStringList& AAliases, const QString& AName) {
    for (const QString& line : AAliases)
        if (line.section(QLatin1Char('='), 0, 0).compare(AName, Qt::CaseInsensitive) == 0)
            return line.section(QLatin1Char('='), 1);
    return {};
}

bool Names(const QString& AVarName, const QStringList& AAliases, std::initializer_list<const char*> ANames) {
    for (const char* n : ANames) {
        const QString name = QLatin1String(n);
        if (AVarName.compare(name, Qt::CaseInsensitive) == 0) return true;
        const QString caption = CaptionOf(AAliases, name);
        if (!caption.isEmpty() && AVarName.compare(caption, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The value of a grid column named by its field name or title on the current row; the mask
// for a field the operator may not see.
QVariant ColumnValue(TBaseDataForm& AForm, const QString& AVarName, bool& AFound) {
    TDataSet* ds = AForm.DataSource1();
    AFound = false;
    if (!ds) return {};
    for (int i = 0; i < AForm.DBGrid1->ColumnCount(); ++i) {
        const TDBGridColumn* c = AForm.DBGrid1->Columns(i);
        if (c->FieldName().compare(AVarName, Qt::CaseInsensitive) != 0 &&
            c->TitleCaption().compare(AVarName, Qt::CaseInsensitive) != 0)
            continue;
        TField* f = ds->FindField(c->FieldName());
        if (!f) return {};
        AFound = true;
        return ds->IsEmpty() ? QVariant() : AForm.ReportFieldValue(*f);
    }
    return {};
}

} // namespace

QStringList ListReportFields(TBaseDataForm& AForm) {
    QStringList lines;
    const QString item = GetLangString(QStringLiteral("ItemProperty"));
    const QString langFile = GetLanguageFileName();
    for (int i = 0; i < AForm.DBGrid1->ColumnCount(); ++i) {
        const TDBGridColumn* c = AForm.DBGrid1->Columns(i);
        lines << c->FieldName() + QLatin1Char('=') + c->TitleCaption();
        if (c->FieldName().compare(QLatin1String("partnumber"), Qt::CaseInsensitive) != 0) continue;
        lines << QStringLiteral("PhotoGraph=") + GetLangString(QStringLiteral("Photograph"))
              << QStringLiteral("Item_UnitPrice=") + item + QLatin1Char('/') + GetLangString(QStringLiteral("UnitPrice"))
              << QStringLiteral("Item_SellingPrice=") + item + QLatin1Char('/') + GetLangString(QStringLiteral("SellingPrice"))
              << QStringLiteral("Item_FCPrice=") + item + QStringLiteral("/FC_") + GetLangString(QStringLiteral("SellingPrice"))
              << QStringLiteral("Item_ProcessingPrice=") + item + QLatin1Char('/') +
                     GetLangString(QStringLiteral("ProcessingPrice"))
              << QStringLiteral("Item_BOMCostPrice=") + item + QStringLiteral("/b.o.m. Cost");
        for (int r = 0; r <= 9; ++r)
            lines << QStringLiteral("Item_Reserved%1=").arg(r) + item + QLatin1Char('/') +
                         ReadLangString(QStringLiteral("strings"), QStringLiteral("lbReserved%1.Caption").arg(r), QString());
    }
    lines << QStringLiteral("VchrStat=") + GetLangString(QStringLiteral("VchrStat"))
          << QStringLiteral("DateTimeFrom=") + GetLangString(QStringLiteral("StartDate"))
          << QStringLiteral("DateTimeTo=") + GetLangString(QStringLiteral("DueDate"));
    return lines;
}

void RunListReport(TBaseDataForm& AForm, const QString& ATemplateFile, const std::function<void(Report&)>& AAction) {
    TDataSet* ds = AForm.DataSource1();
    Report report;
    PrepareSystemReport(report);
    report.LoadFromFile(ATemplateFile);

    TDataSetRowSource rows(*ds, [&AForm](TField& f) { return AForm.ReportFieldValue(f); });
    BoundDataSet frxDBDataset1(QStringLiteral("frxDBDataset1"), rows);
    if (!IsEnglish()) frxDBDataset1.Aliases = GridAliases(AForm);

    const QStringList fields = ListReportFields(AForm);
    const auto getValue = [&AForm, fields](const QString& VarName, QVariant& Value) {
        if (Names(VarName, fields, {"Item_UnitPrice", "Item_ProcessingPrice", "Item_BOMCostPrice"})) {
            if (CurrentUser.HidePrice) Value = QStringLiteral("***");
            return;
        }
        if (Names(VarName, fields, {"Item_SellingPrice", "Item_FCPrice"})) {
            if (CurrentUser.HideSellingPrice) Value = QStringLiteral("***");
            return;
        }
        bool found = false;
        const QVariant v = ColumnValue(AForm, VarName, found);
        if (found) Value = v;
    };
    const auto userFields = [&fields] {
        QStringList out;
        for (const QString& line : fields) {
            if (!IsEnglish()) out << line.section(QLatin1Char('='), 1);
            out << line.section(QLatin1Char('='), 0, 0);
        }
        return out;
    }();
    UserDataSet frxUserDataSet1(QStringLiteral("frxUserDataSet1"));
    frxUserDataSet1.Aliases = fields;
    frxUserDataSet1.Fields = userFields;
    frxUserDataSet1.OnFirst = [ds] { ds->First(); };
    frxUserDataSet1.OnNext = [ds] { ds->Next(); };
    frxUserDataSet1.OnPrior = [ds] { ds->Prior(); };
    frxUserDataSet1.OnCheckEOF = [ds] { return ds->Eof(); };
    frxUserDataSet1.OnGetValue = getValue;
    UserDataSet current(QStringLiteral("frxUserDataSet_CurrentRow"));
    current.Fields = userFields;
    current.OnCheckEOF = [] { return false; };
    current.OnGetValue = getValue;
    report.AddDataSet(&frxDBDataset1);
    report.AddDataSet(&frxUserDataSet1);
    report.AddDataSet(&current);
    report.OnGetValue = getValue;
    AAction(report);
}

void PrintListReport(TBaseDataForm& AForm, int AMode, const QString& ATemplateFile) {
    if (!CheckRight(!CurrentUser.CannotPrint)) return;
    if (AMode == 2 && !CheckRight(!CurrentUser.NoReportDesign)) return;
    TDataSet* ds = AForm.DataSource1();
    if (!ds || !AForm.PopupMenuReport) return;
    QString file = ATemplateFile;
    if (file.isEmpty()) file = ReportMenuTemplateFile(*AForm.PopupMenuReport, AForm);
    if (file.isEmpty()) {
        ShowReportSetup(*AForm.PopupMenuReport, AForm, AMode);
        return;
    }
    // One print per window at a time: a print started from a running preview is ignored.
    static const char* const kBusy = "ReportBusy";
    if (AForm.property(kBusy).toBool()) return;
    AForm.setProperty(kBusy, true);
    ds->DisableControls();
    const auto mark = ds->GetBookmark();
    const auto restore = qScopeGuard([&] {
        ds->GotoBookmark(mark);
        ds->EnableControls();
        AForm.setProperty(kBusy, false);
    });
    RunListReport(AForm, file, [&AForm, AMode](Report& report) {
        if (AMode == 0) report.Print(&AForm);
        else if (AMode == 1) report.ShowPreview(&AForm);
        else report.DesignReport(&AForm);
    });
}

void InstallListReporting() { TBaseDataForm::ReportMenuBuilder() = BuildListReportMenu; }
