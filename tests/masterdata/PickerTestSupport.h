#pragma once
// Answers modal windows while a routine under test runs them: each answer runs on the next
// visible modal window it accepts, once.

#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrameSelector.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "tests/support/WindowShot.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace mdtest {

// Runs the answer on the next visible modal widget that the test accepts. The result watches
// until then: deleting it withdraws the answer.
inline QPointer<QTimer> WhenModal(std::function<bool(QWidget*)> AAccept, std::function<void(QWidget*)> AAnswer) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, AAccept, AAnswer] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !AAccept(w)) return;
        poll->stop();
        poll->deleteLater();
        AAnswer(w);
    });
    poll->start();
    return poll;
}

// The next modal window of class T.
template <class T>
QPointer<QTimer> WhenModal(std::function<void(T*)> AAnswer) {
    return WhenModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
              [AAnswer](QWidget* w) { AAnswer(qobject_cast<T*>(w)); });
}

// The next modal window with the object name.
inline void WhenModalNamed(const QString& AName, std::function<void(QWidget*)> AAnswer) {
    WhenModal([AName](QWidget* w) { return w->objectName() == AName; }, std::move(AAnswer));
}

// The one-line input dialog: the keys typed one by one into a cleared edit, then OK (or
// Cancel); ASeen receives what the edit held before OK.
inline void AnswerInput(const QString& AKeys, bool AOk = true, QString* ASeen = nullptr) {
    WhenModalNamed(QStringLiteral("FrmInputQuery"), [AKeys, AOk, ASeen](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : AKeys) QTest::keyClicks(edit, QString(c));
        if (ASeen) *ASeen = edit->text();
        QTest::mouseClick(w->findChild<QPushButton*>(AOk ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2")),
                          Qt::LeftButton);
    });
}

// The next message box: its text into AText, then the button.
inline QPointer<QTimer> AnswerBox(QMessageBox::StandardButton AButton, QString* AText = nullptr) {
    return WhenModal<QMessageBox>([AButton, AText](QMessageBox* box) {
        if (AText) *AText = box->text();
        QTest::mouseClick(box->button(AButton), Qt::LeftButton);
    });
}

// The selector frame bound to the edit (a child of the edit's window).
inline TFrameSelector* SelectorOf(TSelectorEdit* AEdit) {
    for (TFrameSelector* s : AEdit->window()->findChildren<TFrameSelector*>())
        if (s->FEdit == AEdit) return s;
    return nullptr;
}

// Opens the edit's picker as the operator does: a click into the edit drops its list down, a
// click on the list's edit button opens the picker. False when the list did not drop down.
inline bool ClickEditButton(TSelectorEdit* AEdit) {
    TFrameSelector* sel = SelectorOf(AEdit);
    if (!sel) return false;
    QTest::mouseClick(AEdit, Qt::LeftButton);
    if (!sel->DroppedDown() || !sel->GridPanel1->isVisible()) return false;
    QTest::mouseClick(sel->btnEdit, Qt::LeftButton);
    return true;
}

// The edit's window after the picker opened from the edit's button has closed.
struct TPickedIntoEdit {
    bool Opened = false;  // the list dropped down and its edit button was clicked
    bool Stayed = false;  // the edit's window is still open
    QString Shown;        // the edit's text
};

// Opens the edit's picker with ClickEditButton (the picker is answered by a watcher set up
// before), then notes what the edit's window shows and renders it to the screenshot name.
inline TPickedIntoEdit PickIntoEdit(TSelectorEdit* AEdit, const QString& AShot) {
    TPickedIntoEdit picked;
    picked.Opened = ClickEditButton(AEdit);
    QApplication::processEvents();
    picked.Stayed = AEdit->window()->isVisible();
    picked.Shown = AEdit->text();
    if (!AShot.isEmpty()) tarvik::test::SaveWindowShot(AEdit->window(), AShot);
    return picked;
}

// The record of the list whose field holds the value (compared trimmed); -1 when none does.
inline int RowOf(tarvik::data::TDataSet& ADataSet, const QString& AField, const QString& AValue) {
    for (int r = 0; r < ADataSet.RecordCount(); ++r) {
        const tarvik::data::TDataSet::TRecordScope at(ADataSet, r);
        if (ADataSet.FieldByName(AField).AsString().trimmed() == AValue.trimmed()) return r;
    }
    return -1;
}

// The middle of the row's first column in a grid over a list.
inline QPoint RowPoint(TDBGridH* AGrid, int ARow) {
    return AGrid->visualRect(AGrid->model()->index(ARow, AGrid->Columns(0)->Logical())).center();
}

// The row clicked, then double-clicked, as an operator does.
inline void DoubleClickRow(TDBGridH* AGrid, int ARow) {
    QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, RowPoint(AGrid, ARow));
    QTest::mouseDClick(AGrid->viewport(), Qt::LeftButton, {}, RowPoint(AGrid, ARow));
}

// Clicks the row of the grid's list whose field holds the value; false when none does.
inline bool ClickRowOf(TDBGridH* AGrid, const QString& AField, const QString& AValue) {
    const int row = RowOf(*AGrid->DataSet(), AField, AValue);
    if (row < 0) return false;
    AGrid->scrollTo(AGrid->model()->index(row, AGrid->Columns(0)->Logical()));
    QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, RowPoint(AGrid, row));
    return true;
}

} // namespace mdtest
