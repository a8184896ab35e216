#include "documents/framework/VoucherActions.h"

#include <QAction>

QAction* NewVoucherAction(QObject* AParent, const char* AName, const QString& ACaption, const QString& AHint) {
    auto* a = new QAction(ACaption, AParent);
    a->setObjectName(QLatin1String(AName));
    const QString hint = AHint.isEmpty() ? ACaption : AHint;
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}
