#pragma once
// A titled group of radio buttons addressed by item index, its items one text each (the
// language files set them as a list). Replacing the items keeps the chosen index when it is
// still in range.

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items WRITE SetItems)
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& AItems);
    // -1 when none is chosen.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    // The button of an item (tests click it).
    QAbstractButton* Button(int AIndex) const;

signals:
    void Click(int AIndex);

private:
    QStringList FItems;
    QButtonGroup* FGroup;
    QVBoxLayout* FLayout;
};
