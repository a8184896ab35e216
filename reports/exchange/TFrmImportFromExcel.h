#pragma once
// The import wizard: step 0 chooses the source (a file, an ODBC data source or a typed
// connection string), step 1 maps the source's fields to the target columns (saved and loaded
// as ".map" files), step 2 runs the import and shows its report. The target is a database
// table with a list's data grid as its columns, or a line grid whose editor saves the rows.

#include "foundation/forms/TBaseModalInputForm.h"
#include "foundation/lists/DataExchange.h"
#include "platform/import/ImportSource.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDBGridH;
class TImpStringgrid;

class TFrameImport_SelectFile : public QWidget {
    Q_OBJECT
public:
    explicit TFrameImport_SelectFile(QWidget* parent = nullptr);

    QLabel* Label1;  // title
    QLabel* Label2;  // hint
    QGroupBox* GroupBox1;
    QRadioButton* rbOpenFile;
    QRadioButton* rbDataLinkWizard;
    QRadioButton* rbInputConnStr;
    QPushButton* btnSelect;
    QPlainTextEdit* MemoConnStr;
    // The file the operator chose last (a folder source preselects it).
    QString ChosenFile;

    // What the wizard connects with: for a chosen file the reader's own connection string
    // (the memo shows the operator the file's name instead), else the memo's text.
    QString ConnectionText() const;

    void rbOpenFileClick();
    void rbDataLinkWizardClick();
    void rbInputConnStrClick();
    void btnSelectClick();

private:
    void SetMemoReadOnly(bool AReadOnly);
};

class TFrameImport_FieldMap : public QWidget {
    Q_OBJECT
public:
    explicit TFrameImport_FieldMap(QWidget* parent = nullptr);

    QLabel* Label1;  // title
    QLabel* Label2;  // hint, also the message when nothing is mapped
    QLabel* Label4;  // note on "*"
    QLabel* Label3;  // sheet
    QComboBox* cboSheetList;
    QPushButton* btnSaveMap;
    QPushButton* btnLoadMap;
    QWidget* Panel2;
    QCheckBox* chkUpdate;
    TImpStringgrid* ImpStringgrid1;

    // Targets: a data grid over the table's rows, or a line grid.
    QPointer<TDBGridH> FDBGrid;
    QPointer<TImpStringgrid> FImpStringGrid;
    QString FTableName;
    QStringList FFields;
    TFieldsEx FFieldEx;
    QStringList FOuterList;
    QStringList FKeyFields;
    std::vector<QVariantMap>* FKeyValues = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QPlainTextEdit* FMemoReport = nullptr;

    // The source of the connection string (the wizard's connection).
    std::unique_ptr<tarvik::importing::ImportSource> Source;
    QString ConnectionString;

    // Opens the source a connection string names and lists its tables (the preselected one
    // chosen and mapped); throws std::runtime_error with the reader's text when it fails.
    void Connect(const QString& AConnectionString, const QString& AChosenFile);
    void Disconnect();
    // One map row per target column.
    void FillMapRows();
    // Opens the chosen table, takes its fields and maps every target whose title (or field
    // name) is a field of it, clearing every other row.
    void cboSheetListChange();
    void btnSaveMapClick();
    void btnLoadMapClick();
    // Column 2 of every map row.
    QStringList Mapping() const;
    void SetMapping(const QStringList& AMapping);
    bool SaveMap(const QString& AFileName) const;
    bool LoadMap(const QString& AFileName);

    // Runs the import; false when the line grid's import reported records it did not take or
    // a failure (the table's import always reports).
    bool Import();
    void ImportIntoTable();
    // Fills the line grid record by record; a record with a text longer than the stored width
    // of its column (StoredTextWidth) is refused whole, with its report line as the
    // table's import gives it. False when anything was reported.
    bool ImportIntoGrid();

private:
    std::unique_ptr<tarvik::importing::ImportTable> OpenSourceTable(const QString& AName,
                                                                    tarvik::importing::ImportError& AError);
    void Report(const QString& ALine);
    int MapRowCount() const;
};

class TFrameImport_Report : public QWidget {
    Q_OBJECT
public:
    explicit TFrameImport_Report(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* MemoReport;
    QPushButton* btnCopyReport;

    void btnCopyReportClick();
};

class TFrmImportFromExcel : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmImportFromExcel(QWidget* parent = nullptr);

    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinished;
    QProgressBar* ProgressBar1;
    QLabel* Image2;
    QStackedWidget* Frames;
    TFrameImport_SelectFile* FrameImport_SelectFile1;
    TFrameImport_FieldMap* FrameImport_FieldMap1;
    TFrameImport_Report* FrameImport_Report1;
    int NowStep = 0;

    void FormShow() override;
    void btnNextClick();
    void btnBackClick();
    void btnFinishedClick();

private:
    void ToStep(int AStep);
};

// The wizard into table ATable with the list's data grid AGrid as the target columns (see
// TDataExchange::ImportFromExcel). Refused with "NoRightPlsContactAdmin" under NoImporting.
void ImportFromExcel(const QString& ATable, QWidget* AGrid, const TFieldsEx& AExtra, const QStringList& AOuterList,
                     const QStringList& AKeyFields, std::vector<QVariantMap>* AKeyValues);
// The wizard filling a line grid.
void ImportToGrid(TImpStringgrid* AGrid);
// Puts both into the lists' data-exchange service.
void InstallImport();
