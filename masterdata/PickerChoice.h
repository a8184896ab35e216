#pragma once
// The choice of a master-data list opened as a picker: the Select button ("选择(&S)", first of
// the button panel, closing the dialog with OK) and the grid popup's default item S1 before a
// separator; a double click or Enter in the grid clicks Select (also while the button is
// hidden), Escape cancels.

#include <QObject>

class QAction;
class QPushButton;
class TBaseDataForm;

class TPickerChoice : public QObject {
    Q_OBJECT
public:
    TPickerChoice(TBaseDataForm& AList, const char* AButtonName, const char* ASeparatorName);

    QPushButton* BtnSelect;
    QAction* S1;

    // Applies the picker's own language texts (its section, not the list's, whose
    // constructor already applied the list's).
    void ApplyTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TBaseDataForm& FList;
    class TMultilanguage* FTexts = nullptr;
};
