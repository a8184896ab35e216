// The goods dialog's bill of materials printed through a report template: the standard
// template report/<LANG>/FrmWzInput.fr3 or one of its alternatives chosen in the template menu
// below the print button, with the bill's lines as the data set "frxUserDataSet1". A text the
// grid masks prints as "***"; "M_Photograph" is the dialog's picture, "Photograph" the photo of
// the line's component.

#include "masterdata/TFrmWzInput.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/Photograph.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpColumnTitle.h"
#include "foundation/controls/TImpGridColumns.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/lists/ReportMenu.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "masterdata/TPhotoArea.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {
// Index of the grid column whose text is used as the component's part number when its photo is
// looked up; it has to follow any change in the column order of sgBOM.
constexpr int kComponentCol = 1;
}

// Buttons and template menu all end in PrintItem, with mode 0 to print, 1 to preview and 2 to
// design. The buttons pass an empty file name, which leaves the choice of template to the menu; a
// menu entry passes its own.
void TFrmWzInput::CreatePrintButtons(QHBoxLayout* ARow) {
    const auto button = [&](const char* AName, const QString& AText) {
        auto* b = new QPushButton(AText, TabSheetBOM);
        b->setObjectName(QLatin1String(AName));
        // In a QDialog an auto-default button can be pressed by Enter in an input field, which
        // would start a print while typing.
        b->setAutoDefault(false);
        ARow->addWidget(b);
        return b;
    };
    BtnPrint = button("BtnPrint", QStringLiteral("打印(&P)"));
    btnRepSetup = new QToolButton(TabSheetBOM);
    btnRepSetup->setObjectName(QStringLiteral("btnRepSetup"));
    btnRepSetup->setArrowType(Qt::DownArrow);
    ARow->addWidget(btnRepSetup);
    BtnPreview = button("BtnPreview", QStringLiteral("预览(&V)"));
    BtnReportDesign = button("BtnReportDesign", QStringLiteral("设计(&I)"));
    PopupMenuReport = new QMenu(this);
    PopupMenuReport->setObjectName(QStringLiteral("PopupMenuReport"));
    BuildReportMenu(*PopupMenuReport, *this, [this](int AMode, const QString& AFile) { PrintItem(AMode, AFile); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { PrintItem(0, QString()); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PrintItem(1, QString()); });
    connect(BtnReportDesign, &QPushButton::clicked, this, [this] { PrintItem(2, QString()); });
    // The template menu drops below the print button.
    connect(btnRepSetup, &QToolButton::clicked, this,
            [this] { PopupMenuReport->popup(BtnPrint->mapToGlobal(QPoint(0, BtnPrint->height()))); });
}

// Runs one report from start to end: settles the template, describes the bill and the goods row as
// data sets, then prints, previews or designs. The report pulls its values through the callbacks
// while it runs, so they read the grid and FDataSet as they are at that moment.
void TFrmWzInput::PrintItem(int AMode, const QString& AReportFile) {
    if (!CheckRight(!CurrentUser.CannotPrint)) return;
    const QString file = AReportFile.isEmpty() ? ReportMenuTemplateFile(*PopupMenuReport, *this) : AReportFile;
    if (file.isEmpty()) {
        // No template ticked: the template manager prints, previews or designs by itself.
        ShowReportSetup(*PopupMenuReport, *this, AMode,
                        [this](int AAction, const QString& AFile) { PrintItem(AAction, AFile); });
        return;
    }
    // Set only after the template manager's branch, so a call coming back from the manager with a
    // file still gets through. A second call during a running report returns here, because both
    // would move the same FPrintRow.
    if (FPrinting) return;
    FPrinting = true;
    const auto idle = qScopeGuard([this] { FPrinting = false; });

    tarvik::report::UserDataSet rows(QStringLiteral("frxUserDataSet1"));
    for (int c = 0; c < sgBOM->ColCount(); ++c) {
        TImpColumn* column = sgBOM->Columns()->Items(c);
        // A column without a field name is known to the report by its caption.
        const QString name = column->FieldName().isEmpty() ? column->Title()->Caption() : column->FieldName();
        rows.Fields << name;
        rows.Aliases << name + QLatin1Char('=') + column->Title()->Caption();
    }
    rows.Fields << QStringLiteral("Photograph");
    // The grid's rows after the title row.
    rows.OnFirst = [this] { FPrintRow = 1; };
    rows.OnNext = [this] { ++FPrintRow; };
    rows.OnPrior = [this] { --FPrintRow; };
    // RowCount includes the title row: with 4 rows the lines are 1 to 3, and the step to 4 ends
    // the set.
    rows.OnCheckEOF = [this] { return FPrintRow >= sgBOM->RowCount(); };
    rows.OnGetValue = [this](const QString& AName, QVariant& AValue) { frxReport1GetValue(AName, AValue); };

    // The goods row as a data set of one record.
    tarvik::report::UserDataSet goods(QStringLiteral("frxDBDataset1"));
    // Position in the one-record set: 0 is the record, and 1 after OnNext or -1 after OnPrior both
    // count as the end.
    int goodsAt = 0;
    if (FDataSet)
        for (int i = 0; i < FDataSet->FieldCount(); ++i) goods.Fields << FDataSet->Fields(i).FieldName();
    goods.OnFirst = [&goodsAt] { goodsAt = 0; };
    goods.OnNext = [&goodsAt] { ++goodsAt; };
    goods.OnPrior = [&goodsAt] { --goodsAt; };
    goods.OnCheckEOF = [&goodsAt] { return goodsAt != 0; };
    goods.OnGetValue = [this](const QString& AName, QVariant& AValue) {
        tarvik::data::TField* f = FDataSet ? FDataSet->FindField(AName) : nullptr;
        AValue = f ? QVariant(f->DisplayText()) : QVariant(QString());
    };

    // Declared after both data sets and goodsAt, so it is destroyed before what it was given
    // pointers to.
    tarvik::report::Report frxReport1;
    frxReport1.LoadFromFile(file);
    frxReport1.AddDataSet(&rows);
    frxReport1.AddDataSet(&goods);
    frxReport1.OnGetValue = [this](const QString& AName, QVariant& AValue) { frxReport1GetValue(AName, AValue); };
    switch (AMode) {
    case 0:
        if (OnPrintOutput) OnPrintOutput(frxReport1, this);
        else frxReport1.Print(this);
        break;
    case 1: frxReport1.ShowPreview(this); break;
    case 2:
        // Designing needs this right on top of the print right checked at the start.
        if (CheckRight(!CurrentUser.NoReportDesign)) frxReport1.DesignReport(this);
        break;
    default: break;
    }
    // The saved picture is reused within one run only; the next run writes the picture as it is
    // then.
    FPrintPicture.clear();
}

// Serves the bill's data set and the report's own variables. A name that fits neither a picture
// nor a column leaves AValue untouched.
void TFrmWzInput::frxReport1GetValue(const QString& AName, QVariant& AValue) {
    if (AName.compare(QStringLiteral("M_Photograph"), Qt::CaseInsensitive) == 0) {
        AValue = DialogPictureFile();
        return;
    }
    const int row = FPrintRow;
    if (AName.compare(QStringLiteral("Photograph"), Qt::CaseInsensitive) == 0) {
        QString file;
        const QString part = row > 0 && row < sgBOM->RowCount() ? sgBOM->Cells(kComponentCol, row).trimmed() : QString();
        if (!part.isEmpty())
            LoadPhotograph(QStringLiteral("wz"), QStringLiteral("partnumber"), part, QString(), QString(), nullptr, file);
        AValue = file;
        return;
    }
    for (int c = 0; c < sgBOM->ColCount(); ++c) {
        TImpColumn* column = sgBOM->Columns()->Items(c);
        // Either the field name or the caption may match, ignoring case, and the first such column
        // wins. The empty check keeps an empty name from matching a column without a field.
        if ((column->FieldName().isEmpty() || AName.compare(column->FieldName(), Qt::CaseInsensitive) != 0) &&
            AName.compare(column->Title()->Caption(), Qt::CaseInsensitive) != 0)
            continue;
        // The range is tested before the mask, so outside the lines even a masked column gives an
        // empty text.
        if (row < 1 || row >= sgBOM->RowCount()) AValue = QString();
        else if (column->Masked()) AValue = QStringLiteral("***");
        else AValue = sgBOM->Cells(c, row);
        return;
    }
}

// The file of the dialog's picture: the file it was loaded from, else the picture saved in
// the cache folder under a new name; empty without a picture.
QString TFrmWzInput::DialogPictureFile() {
    auto* photo = findChild<TPhotoArea*>();
    if (!photo || !photo->HasPicture()) return {};
    if (!photo->PictureFile().isEmpty()) return photo->PictureFile();
    if (FPrintPicture.isEmpty()) {
        const QString name = CacheFileName(NewGUIDStr());
        // The name is kept only when the save succeeds; after a failure the result is empty and
        // the next request tries again.
        if (!name.isEmpty() && photo->Picture().save(name, "PNG")) FPrintPicture = name;
    }
    return FPrintPicture;
}
