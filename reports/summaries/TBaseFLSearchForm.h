#pragma once
// The search dialog of every classified summary: the group fields in two columns, the sum
// fields beside them, and the operator's combinations from the history (every combination
// run) and from his named favourites, both kept in the dialog's section of the layout file.
// A field list is the captions of the ticked group items, then of the ticked sum items,
// joined by "+"; it is how a history entry and a favourite's fields are stored.

#include "foundation/forms/TBaseModalInputForm.h"

#include <QList>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;

class TBaseFLSearchForm : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TBaseFLSearchForm(QWidget* parent = nullptr);

    QWidget* PanelLeftTitle;
    QLabel* Label4;
    QToolButton* sbtnHis;
    QToolButton* sbtnFav;
    QListWidget* chklstGroupFields;
    QWidget* Panel1;
    QWidget* PanelRightTitle;
    QLabel* Label5;
    QListWidget* chklstSumFields;
    QMenu* PopupMenuHis;
    QMenu* PopupMenuFav;

    void FormShow() override;
    void sbtnHisClick();
    void sbtnFavClick();
    // The OK check and the history record: false (the dialog stays, nothing is stored) when a
    // list has nothing ticked. Member dialogs run their OK procedure after it.
    virtual bool BitBtn1Click();
    void LoadFavMenu();
    void LoadHistoryMenu();
    void FavMenuItemClick(QAction* Sender);
    void HistoryMenuItemClick(QAction* Sender);
    // Ticks every item of either list whose caption equals ACaption, letter case ignored.
    void CheckFieldByCaption(const QString& ACaption);

    // The ticked positions of a list, in list order.
    static QList<int> Ticked(const QListWidget* AList);
    // The current field list.
    QString FieldList() const;
    static QString LayoutFile();

protected:
    // Fills a list from a language comma list (unticked items); the group list keeps two
    // columns.
    void FillList(QListWidget* AList, const QString& AKey);
    // The check of an empty list: the message; false when the list has nothing ticked.
    bool CheckTicked(const QListWidget* AList, const QString& AMessageKey);

private:
    void UntickAll();
    void TickParts(const QString& AList);
    QAction* AddFavItem(const QString& AName, const QString& ACaption, const QString& AHint);
    void PopUp(QMenu* AMenu, QToolButton* AButton);
};

// A favourite as stored: "name - list", or the list alone (name and list both the value).
struct TStoredFavourite {
    QString Name;
    QString Fields;
};
TStoredFavourite ReadFavourite(const QString& AValue);
