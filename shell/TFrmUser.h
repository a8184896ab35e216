#pragma once
// Operators and rights. The Administrator keeps the operators here: names, passwords, the
// right boxes, the purchase-order limit and the warehouse and department restrictions. Every
// other operator sees the window positioned on his own row, read-only, and may only change
// his own password.
//
// What an operator may do is decided when he does it: every write checks that the operator
// signed in at that moment is the Administrator (the password change of one's own row is the
// one write open to all), and a later sign-in re-reads the window for the new operator.
// Passwords never enter the window: the list carries only whether one is set.

#include "foundation/forms/TBaseMDIChildForm.h"
#include "platform/data/ClientDataSet.h"
#include "shell/RightRows.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBGridH;
struct TUserRow;

class TFrmUser : public TBaseMDIChildForm {
    Q_OBJECT
public:
    explicit TFrmUser(QWidget* parent = nullptr);
    ~TFrmUser() override;

    TDBGridH* DBGrid1;       // operators
    QLineEdit* DBEdit1;      // name
    QLineEdit* DBEdit2;      // password (a fixed mask when one is set)
    QPushButton* Button2;    // change password
    QLineEdit* dbedtPOLimit;
    QCheckBox* dbchkHideProhibited;
    QCheckBox* chkSelectAll;
    QGroupBox* GroupBox1;    // the rights
    std::vector<QCheckBox*> RightBoxes;  // in the order of UserRightBoxes()
    QTabWidget* PageControl1;
    TDBGridH* DBGrid2;       // warehouse rights
    TDBGridH* DBGrid3;       // department rights
    QPushButton* Button3;    // add a right row
    QPushButton* Button4;    // modify
    QPushButton* Button5;    // delete
    QPushButton* Button1;    // close
    QAction* ActionNew;
    QAction* ActionEdit;
    QAction* ActionDelete;
    QAction* ActionSave;
    QAction* ActionUndo;
    QAction* ActionCopy;
    QAction* ActionPaste;

    // The data sets the window shows (none holds a password).
    tarvik::data::TClientDataSet* Users() const { return FUsers.get(); }
    tarvik::data::TClientDataSet* WarehouseRights() const { return FWr.get(); }
    tarvik::data::TClientDataSet* DepartmentRights() const { return FBr.get(); }
    bool Editing() const;
    bool Inserting() const;

    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void LanguageChanged(QObject* Sender) override;

    void ActionNewExecute();
    void ActionEditExecute();
    void ActionSaveExecute();
    void ActionUndoExecute();
    void ActionDeleteExecute();
    void ActionCopyExecute();
    void ActionPasteExecute();
    void Button2Click();
    void chkSelectAllClick();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // Reads the operators again and positions the list: on the given operator, or (for an
    // operator other than the Administrator, always) on the signed-in operator's row.
    void RefreshUsers(int AKeepID = 0);
    // Applies the rights of the operator signed in now to the list and every control.
    void UpdateControls();

private:
    enum class TRowState { Browse, Edit, Insert };

    void CreateRightsGroup(QWidget* AParent);
    QWidget* CreateRightTabs(QWidget* AParent);
    void OperatorSignedIn();
    void ShowRow();
    void RefreshRightRows();
    void SetGridTitles();
    void SetEditing(TRowState AState);
    int CurrentID() const;
    QString CurrentName() const;
    // The stored password of the shown row, read by its ID when needed.
    QString StoredPassWord() const;
    TUserRow RowFromControls() const;
    void EditRightRow(bool AInsert);
    TRightTable ActiveRightTable() const;
    tarvik::data::TClientDataSet* ActiveRightRows() const;

    std::unique_ptr<tarvik::data::TClientDataSet> FUsers;
    std::unique_ptr<tarvik::data::TClientDataSet> FWr;
    std::unique_ptr<tarvik::data::TClientDataSet> FBr;
    int FUsersObserver = 0;
    TRowState FState = TRowState::Browse;
    int FEditID = 0;                       // the row being edited
    bool FHasPassWord = false;             // of the row shown
    std::optional<QString> FNewPassWord;   // the hash of a password set while editing
    bool FClearLogManage = false;
    std::vector<quint8> FCopyUser;         // copied rights, one byte per box
    QStringList tsDepartment;              // "code=code - name" of every department
    // The operator the window was last prepared for.
    int FSignedInID = -1;
};
