#include "foundation/lists/AttachmentItems.h"

#include "datamodule/DM.h"
#include "datamodule/files/ShellRoutines.h"
#include "datamodule/files/StoredFile.h"
#include "foundation/common/SqlText.h"

#include <QHeaderView>
#include <QTreeWidget>

void SetupAttachmentList(QTreeWidget* AList) {
    AList->setColumnCount(4);
    AList->setHeaderLabels({QStringLiteral("FileName"), QStringLiteral("ID"), QStringLiteral("FileMd5"),
                            QStringLiteral("FileURL")});
    AList->setColumnHidden(atcFileMd5, true);
    AList->setColumnHidden(atcFileURL, true);
    AList->setRootIsDecorated(false);
    AList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AList->setCursor(Qt::PointingHandCursor);
    AList->header()->setSectionResizeMode(atcFileName, QHeaderView::Stretch);
    AList->header()->setStretchLastSection(false);
}

int LoadAttachmentItems(QTreeWidget* AList, const QString& ATable, const QString& AKeyField, const QString& AKeyValue) {
    AList->clear();
    if (!DM) return 0;
    const auto rows = DM->DataFrom(QStringLiteral("select ID,FileName,FileMd5,FileURL from %1 where %2=\"%3\"")
                                       .arg(ATable, AKeyField, EscapeSQLStr(AKeyValue)));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto* item = new QTreeWidgetItem(AList);
        item->setText(atcID, rows->Fields(0).AsString());
        item->setText(atcFileName, rows->Fields(1).AsString());
        item->setText(atcFileMd5, rows->Fields(2).AsString());
        item->setText(atcFileURL, rows->Fields(3).AsString());
        item->setIcon(atcFileName, FileTypeIcon(item->text(atcFileName)));
    }
    return AList->topLevelItemCount();
}

const TStoredFileTable* AttachmentTableOf(const QString& ATable) {
    const QString t = ATable.toLower();
    if (t == QLatin1String("attachments")) return &GoodsAttachmentTable;
    if (t == QLatin1String("attachments_supplier")) return &SupplierAttachmentTable;
    if (t == QLatin1String("attachments_customer")) return &CustomerAttachmentTable;
    if (t == QLatin1String("attachments_person")) return &PersonAttachmentTable;
    if (t == QLatin1String("attachments_voucher")) return &VoucherAttachmentTable;
    return nullptr;
}

bool OpenAttachmentItem(QTreeWidgetItem* AItem, const QString& ATable) {
    const TStoredFileTable* table = AttachmentTableOf(ATable);
    if (!AItem || !table || AItem->text(atcID).isEmpty()) return false;
    QString md5 = AItem->text(atcFileMd5);
    QString url = AItem->text(atcFileURL);
    const QString local = LoadStoredFile(*table, AItem->text(atcID), md5, url, AItem->text(atcFileName));
    AItem->setText(atcFileMd5, md5);
    AItem->setText(atcFileURL, url);
    if (local.isEmpty()) return false;
    OpenStoredFile(local);
    return true;
}
