#pragma once
// An edit with its own label above it. The label is a sibling of the edit named
// "<edit>.EditLabel", so a renamed label is kept under "<edit>.EditLabel.Caption", the key
// the language files use for it.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>


class TLabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString editLabelCaption READ EditLabelCaption WRITE SetEditLabelCaption)
public:
    explicit TLabeledEdit(QWidget* parent = nullptr);
    ~TLabeledEdit() override;

    QLabel* EditLabel() const { return FEditLabel; }
    QString EditLabelCaption() const;
    void SetEditLabelCaption(const QString& ACaption);

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void PlaceLabel();

    QPointer<QLabel> FEditLabel;
};
