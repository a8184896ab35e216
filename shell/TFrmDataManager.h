#pragma once
// The data manager: the account set's database maintained from a process of its own (the
// program started with "-dm"), without a data module and without signing in. Five pages: the
// database server and database (the one the program opens next), scripts, backup, restore and
// the enlargement of code, name and memo columns. The script, backup and restore pages are
// not offered to the operator (their tabs are hidden); their operations work all the same.

#include "foundation/forms/TBaseForm.h"

#include <QStringList>
#include <vector>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TFrameConnect;
struct TWidenRow;

class TFrmDataManager : public TBaseForm {
    Q_OBJECT
public:
    explicit TFrmDataManager(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QPushButton* BtnHelp;
    TFrameConnect* FrameConnect1;
    // Scripts
    QLineEdit* edtScriptFile;
    QCheckBox* chkQuiet;
    QPlainTextEdit* MemoScript;
    QPushButton* btnLoadScript;
    QPushButton* BtnNewScript;
    QPushButton* BtnEditScript;
    QPushButton* BtnSaveScript;
    QPushButton* BtnRevertScript;
    QPushButton* BtnExcuteScript;
    // Backup and restore
    QLineEdit* edtBakFile;
    QPushButton* btnSel;
    QPushButton* btnBak;
    QLineEdit* edtRestoreFile;
    QPushButton* btnSel1;
    QPushButton* btnRestore;
    QProgressBar* ProgressBar1;
    // Maintenance: one spin edit and one button a row, in the rows' order.
    std::vector<QSpinBox*> LengthEdits;
    std::vector<QPushButton*> LengthButtons;

    void FormShow() override;
    // The hosts the host box offers, written to HostList.txt on closing.
    QStringList HostList() const;

    void btnLoadScriptClick();
    void BtnNewScriptClick();
    void BtnEditScriptClick();
    void BtnSaveScriptClick();
    void BtnRevertScriptClick();
    void BtnExcuteScriptClick();
    void btnSelClick();
    void btnBakClick();
    void btnSel1Click();
    void btnRestoreClick();
    void BtnHelpClick();
    // Shows every row's current width (when the connection is open on a database).
    void ReadCurrentLengths();
    void LengthButtonClick(std::size_t ARow);

protected:
    void done(int r) override;

private:
    QWidget* AddPage(const char* AName, const char* ACaption);
    void CreateConnectionPage();
    void CreateScriptPage();
    void CreateBackupPages();
    void CreateMaintenancePage();
    void PageChanging(int AIndex);
    void PlaceHelpButton(int AIndex);
    void SetScriptButtons(bool ACanRun);
    void LeaveEditor(bool ASave);
    bool DatabaseOpen();
    // The statements of a script one by one, failures skipped, counted and logged.
    void RunQuiet(const QByteArray& AScript, int& AFailed);
    void RunNormal(const QByteArray& AScript);
    void ShowProgressOver(QWidget* AEdit);
    void ShowError(const std::exception& e);

    std::vector<QHBoxLayout*> FHelpSlots;
    QHBoxLayout* FHelpSlot = nullptr;
    QString FScriptFile;
    int FPage = 0;
    bool FChangingPage = false;
    bool FClosed = false;
};
