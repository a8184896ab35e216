#pragma once
// The employee dialog: the employee's data, photo and attachments on the cached employee row
// the caller appended or put in edit state. OK checks the entries and writes them into the
// row; after the caller has written the row, SavePicToTable stores the photo and
// SaveAttachmentList the attachments under the number saved.

#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/MasterTreeLists.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TFrameAttachs;
class TPhotoArea;

class TFrmPersonInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmPersonInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet);

    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9;
    QComboBox* cboSex;
    QComboBox* cboDept;
    QCheckBox* DBCheckBox1;
    QPlainTextEdit* DBMemo1;
    TPhotoArea* PhotoArea;
    TFrameAttachs* FrameAttachs1;
    // The four dates: a ticked box stands for a date, an unticked one for none.
    struct TDatePicker {
        QCheckBox* Check;
        QDateEdit* Edit;
        QString Field;
    };
    std::vector<TDatePicker> Dates;

    // The number when the dialog opened (empty for a new employee) and the number to save
    // under, refreshed with the trimmed text whenever the number edit loses the focus.
    QString FSaveWorkingNO, FNewWorkingNO;

    void FormShow() override;
    void DBEdit1Exit();
    void BitBtn1Click();
    bool SavePicToTable();
    bool SaveAttachmentList();

private:
    tarvik::data::TDataSet& FDataSet;
    TRowEdits FEdits;
};
