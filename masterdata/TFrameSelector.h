#pragma once
// The drop-down list under an edit where the operator types a code of master data: a grid
// over one of the data module's lookup data sets that narrows 500 ms after the last key
// and writes the chosen row back into the edit (a TSelectorEdit, whose text is a code, or
// a code, " - " and a description).
//
// The lookup data sets are shared with the list windows and the other selectors, so the
// frame borrows its set only while it is dropped down: each drop-down keeps the set's
// index, record filter and display hooks, and each close gives them back, so the set
// carries its own state whenever no frame is dropped down.
//
// The owning form creates one frame per edit, with itself as parent (the list covers the
// form's other controls), and binds it with Init. The members (one per kind of master
// data) name the data set, load it, and title the edit after a close.

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/SelectorMatch.h"

#include <QFrame>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QPushButton;
class QTimer;
class TDBGridH;

namespace tarvik::data {
class TDataSet;
class TField;
} // namespace tarvik::data

class TFrameSelector : public QFrame {
    Q_OBJECT
public:
    using TDataSet = tarvik::data::TDataSet;
    using TField = tarvik::data::TField;

    explicit TFrameSelector(QWidget* AOwner);
    ~TFrameSelector() override;

    // --- components
    TDBGridH* DBGrid1;
    QWidget* GridPanel1;  // the strip holding btnEdit
    QPushButton* btnEdit;
    QTimer* Timer1;       // the pause after the last key before the list narrows

    // --- fields
    TSelectorEdit* FEdit = nullptr;
    bool FUsePY = false;
    QString FKeyFields;
    QVariant FKeyValues;
    std::vector<quint8> FMatchTypes;
    std::vector<quint8> FLogic;

    // The lookup data set the grid shows (the member's).
    virtual TDataSet* DataSource1() const = 0;

    virtual void AfterExit() {}
    virtual void LocateEditText();
    virtual void RestartTimer();
    // Loads the member's data set without refresh.
    virtual void LoadData() = 0;
    // After every close; fires the edit's OnValidData.
    virtual void ValueSelected();
    virtual void Init(TSelectorEdit* AEdit);

    // Closes the list, writing the chosen row into the edit when Accept.
    void CloseUp(bool Accept);
    bool DroppedDown() const { return FDroppedDown; }
    // A row is shown as chosen (the grid's always-show-selection).
    bool ShowSelection() const { return FShowSelection; }

    void SaveIndex();
    void RevertIndex();
    void SaveFilter();
    void RevertFilter();
    void SaveFieldGetText();
    void RevertFieldGetText();

    // The edit's text up to the first " - ", trimmed.
    QString GetEditKey() const;

    // --- handlers
    void EditKeyDown(QKeyEvent* e, bool& Handled);
    void EditChange();
    void EditEnter();
    void EditExit();
    void EditClick();
    void btnEditClick();
    void DataSetFilterRecord(TDataSet& DataSet, bool& Accept);
    void DBGrid1CMCancelMode();
    void DBGrid1WndProc(QEvent* Message, bool& Handled);
    void DBGrid1MouseUp(Qt::MouseButton Button);
    void DBGrid1Exit();
    void DBGrid1Enter();
    void Timer1Timer();

protected:
    // A grid column the member shows: its field, title and width.
    struct TSelectorColumn {
        QString FieldName;
        QString Title;
        int Width = 100;
        bool RightAligned = false;
    };
    // The columns of the grid, the first of them written into the edit on a choice.
    virtual std::vector<TSelectorColumn> GridColumns() const { return {{QStringLiteral("_name"), {}, 100}}; }
    // Whether the edit button strip is offered.
    virtual bool HasEditButton() const;
    // The member's own step after the base handling of the edit button.
    virtual void EditButtonStep() {}
    // The data set has just been borrowed for a drop-down (members set their index and hooks).
    virtual void DataSetBorrowed() {}
    // After the typing filter (members position the list on the typed code).
    virtual void AfterFilter() {}
    // The design width of the list.
    virtual int FrameWidth() const { return 418; }
    // Whether a close that chooses no row would empty the edit (its text names nothing the
    // member knows).
    virtual bool DropsEditText() const { return false; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetShowSelection(bool Value);
    // Finds the edit's text as key on the index in force, else locates AField by a partial,
    // case-blind match, else goes to the first record.
    void FindEditText(const QString& AField);

private:
    void DropDown();
    void BorrowDataSet();
    void GiveBackDataSet();
    void DropDownPosition();
    void ApplyFilter();
    void EnterPressed(bool& Handled);
    // A row is chosen and a close with Accept writes it into the edit.
    bool ChoosesRow() const;
    void HideList();
    void PrepareMatch(bool ALocate);
    void BindGrid();
    void ScrollPage(bool ADown);

    bool FDroppedDown = false;
    bool FShowSelection = false;
    bool FReverted = true;        // nothing borrowed
    bool FReturningFocus = false;
    bool FLeftWithWindow = false; // the edit's window was left since the edit last had the focus
    TDataSet* FDataSet = nullptr; // the set borrowed
    QString OldIndexName;
    std::function<void(TDataSet&, bool&)> OldDataSetFilterRecord;
    bool OldDataSetFiltered = false;
    std::vector<std::function<void(TField&, QString&, bool)>> OldFieldGetText;
    TSelectorMatcher FMatcher;
    QPointer<QWidget> FPressTarget; // where the operator last pressed the mouse
    std::unique_ptr<QObject> FPressRecorder;
    QPointer<TSelectorEdit> FEditGuard;
    QMetaObject::Connection FEditChanged;
};
