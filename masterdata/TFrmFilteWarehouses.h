#pragma once
// Narrowing the warehouses a list or report window offers ("选择库房"): the readable
// warehouses in a check list, with buttons that tick or untick them all.

#include "foundation/forms/TBaseModalInputForm.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class TFrmFilteWarehouses : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmFilteWarehouses(QWidget* parent = nullptr);

    QListWidget* chklstboxWarehouses;
    QPushButton* btnSelectALL;
    QPushButton* btnUnSelectALL;

    // The warehouse titles to offer, those in ATicked ticked.
    void SetWarehouses(const QStringList& AItems, const QStringList& ATicked);
    // The ticked titles in their order.
    QStringList Ticked() const;

    void btnSelectALLClick() { SetAll(true); }
    void btnUnSelectALLClick() { SetAll(false); }

private:
    void SetAll(bool AChecked);
};
