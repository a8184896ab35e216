/*
 * Turns a finished list form into a modal picker by changing its window flags, adding a Select
 * button and a popup action, and rerouting double click and keys. The ways of choosing all end in
 * a click of BtnSelect, whose handler accepts the dialog, while Escape rejects it. The object is a
 * child of the form and lives no longer than it; the form's button panel, popup and grid must
 * exist before it is constructed.
 */
#include "masterdata/PickerChoice.h"

#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/lists/TBaseDataForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

TPickerChoice::TPickerChoice(TBaseDataForm& AList, const char* AButtonName, const char* ASeparatorName)
    : QObject(&AList), FList(AList) {
    AList.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint);
    // The form has to survive its closing, because the chosen row is read from it after exec()
    // returns.
    AList.setAttribute(Qt::WA_DeleteOnClose, false);
    S1 = NamedAction(&AList, "S1", QStringLiteral("选择(&S)"));
    BtnSelect = new QPushButton(S1->text(), AList.EditBtnsPanel);
    BtnSelect->setObjectName(QLatin1String(AButtonName));
    BtnSelect->setFocusPolicy(Qt::NoFocus);
    static_cast<QBoxLayout*>(AList.EditBtnsPanel->layout())->insertWidget(0, BtnSelect);
    connect(BtnSelect, &QPushButton::clicked, &AList, [&AList] { AList.accept(); });
    connect(S1, &QAction::triggered, BtnSelect, &QPushButton::click);
    // For an empty popup this is nullptr, and both inserts below then append.
    QAction* first = AList.PopupMenuEdit->actions().value(0);
    AList.PopupMenuEdit->insertAction(first, S1);
    AList.PopupMenuEdit->insertSeparator(first)->setObjectName(QLatin1String(ASeparatorName));
    AList.PopupMenuEdit->setDefaultAction(S1);
    // A double click chooses rather than edits.
    disconnect(AList.DBGrid1, &QAbstractItemView::doubleClicked, &AList, nullptr);
    // click() does nothing on a disabled button, so disabling BtnSelect blocks double click, Enter
    // and the popup item alike.
    connect(AList.DBGrid1, &QAbstractItemView::doubleClicked, BtnSelect, &QPushButton::click);
    AList.DBGrid1->installEventFilter(this);
    AList.installEventFilter(this);
}

void TPickerChoice::ApplyTexts() {
    // metaObject() is virtual and names the class whose constructor is running, so the picker's
    // own section is found only from its own constructor or later.
    if (!FTexts) FTexts = new TMultilanguage(&FList, QString::fromLatin1(FList.metaObject()->className()));
    FTexts->UpdateLanguage();
}

bool TPickerChoice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == FList.DBGrid1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        BtnSelect->click();
        // Returning true ends the event here, so the grid does not handle Enter a second time in
        // its own way.
        return true;
    }
    if (watched == &FList && key == Qt::Key_Escape) {
        FList.reject();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
