#pragma once
// The base of the small frames that narrow a list or report window by one kind of master
// data. A frame belongs to its owning window; after every change it runs the owner's search
// (a new query) or filter (the loaded rows), and nothing when the change came from code
// without a sender or the owner is not a list window. Its texts come from the language
// section named after its class; its selector frames are created the first time it shows.

#include "masterdata/SelectorMembers.h"

#include <QFrame>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QToolButton;

class TFrameListFilter : public QFrame {
    Q_OBJECT
public:
    // AOwner: the window whose rows the frame narrows (the selectors' lists cover it).
    TFrameListFilter(const QString& AClassName, QWidget* AOwner, QWidget* parent = nullptr);

    QWidget* Owner() const { return FOwner; }
    // Reads the frame's texts again; the owning form's language component calls it on every
    // change of language.
    Q_INVOKABLE virtual void RestLanguage();

protected:
    // Creates the selector frames; called once, when the frame is first shown.
    virtual void FirstShow() {}
    void showEvent(QShowEvent* e) override;

    // The owner's search (ASearch) or client filter, for a change with a sender.
    void RunOwner(QObject* Sender, bool ASearch);
    QString Text(const QString& AKey) const;
    QLabel* AddLabel(const QString& AName);
    TSelectorEdit* AddEdit(const QString& AName);
    QToolButton* AddButton(const QString& AName);
    // The selector frame of the edit, parented to the owning window.
    TFrameSelector* BindSelector(TSelectorMember AMember, TSelectorEdit* AEdit);

    QHBoxLayout* FLayout;
    QString FSection;

private:
    QPointer<QWidget> FOwner;
    bool FShown = false;
};

// A code in double quotes for a condition, escaped as every value in the system's SQL.
QString QuotedCode(const QString& ACode);

// Narrows a selector's search list by a second field: the typed text on "_name" (match
// AFirstType) and AValue on AField (match ASecondType), both to hold.
void NarrowSelectorSearch(QString& AKeyFields, QVariant& AKeyValues, std::vector<quint8>& AMatchTypes,
                          std::vector<quint8>& ALogic, const QString& AText, quint8 AFirstType, const QString& AField,
                          const QString& AValue, quint8 ASecondType);
