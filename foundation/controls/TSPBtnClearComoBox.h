#pragma once
// A small "x" button that clears the selection of a combo box.

#include <QPointer>
#include <QToolButton>

class QComboBox;

class TSPBtnClearComoBox : public QToolButton {
    Q_OBJECT
public:
    explicit TSPBtnClearComoBox(QWidget* parent = nullptr);

    QPointer<QComboBox> ComoboxObject;

private:
    void Clicked();
};
