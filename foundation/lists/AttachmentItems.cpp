/*
 * Shows the rows of an attachment table as list items and gets from an item to a file on disk. The
 * item's four texts are the only record of the attachment here: loading fills them from the
 * database, and fetching reads ID, digest and address back from them and stores what the file
 * layer changed. The table name selects the stored-file description, so fetching needs the same
 * name that the list was loaded with.
 */
#include "foundation/lists/AttachmentItems.h"

#include "datamodule/DM.h"
#include "datamodule/files/ShellRoutines.h"
#include "datamodule/files/StoredFile.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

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
    // The file name takes the spare width; the last section must not stretch, as it would compete
    // for that space.
    AList->header()->setSectionResizeMode(atcFileName, QHeaderView::Stretch);
    AList->header()->setStretchLastSection(false);
}

int LoadAttachmentItems(QTreeWidget* AList, const QString& ATable, const QString& AKeyField, const QString& AKeyValue) {
    AList->clear();
    // Without a data module the list still ends up empty, not showing the previous record's files.
    if (!DM) return 0;
    // The three values are filled in by one arg() call, so a "%1" inside the key value is not
    // taken for a placeholder.
    const auto rows = DM->DataFrom(QStringLiteral("select ID,FileName,FileMd5,FileURL from %1 where %2=\"%3\"")
                                       .arg(ATable, AKeyField, EscapeSQLStr(AKeyValue)));
    // The select puts ID before FileName, while AddAttachmentItem takes the name first; hence
    // field 1 before field 0.
    for (rows->First(); !rows->Eof(); rows->Next())
        AddAttachmentItem(AList, rows->Fields(1).AsString(), rows->Fields(0).AsString(), rows->Fields(2).AsString(),
                          rows->Fields(3).AsString());
    return AList->topLevelItemCount();
}

QTreeWidgetItem* AddAttachmentItem(QTreeWidget* AList, const QString& AFileName, const QString& AID,
                                   const QString& AFileMd5, const QString& AFileURL) {
    auto* item = new QTreeWidgetItem(AList);
    item->setText(atcFileName, AFileName);
    item->setText(atcID, AID);
    item->setText(atcFileMd5, AFileMd5);
    item->setText(atcFileURL, AFileURL);
    item->setIcon(atcFileName, FileTypeIcon(AFileName));
    return item;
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

QString LocalFileOfItem(QTreeWidgetItem* AItem, const QString& ATable) {
    const TStoredFileTable* table = AttachmentTableOf(ATable);
    // An item without an ID has no stored row to fetch from.
    if (!AItem || !table || AItem->text(atcID).isEmpty()) return {};
    // LoadStoredFile gets these copies and may change them; both are written back so that the next
    // fetch starts from the current digest and address.
    QString md5 = AItem->text(atcFileMd5);
    QString url = AItem->text(atcFileURL);
    const QString local = LoadStoredFile(*table, AItem->text(atcID), md5, url, AItem->text(atcFileName));
    AItem->setText(atcFileMd5, md5);
    AItem->setText(atcFileURL, url);
    return local;
}

// True means that a local file was found and handed over, not that the desktop managed to open it.
bool OpenAttachmentItem(QTreeWidgetItem* AItem, const QString& ATable) {
    const QString local = LocalFileOfItem(AItem, ATable);
    if (local.isEmpty()) return false;
    OpenStoredFile(local);
    return true;
}

ConfirmLaunch AskBeforeRunningAttachment(QWidget* AParent) {
    // The pointer is captured, not the widget's lifetime: AParent must still exist whenever the
    // returned function is called.
    return [AParent](const QString& AFileName) {
        // Nothing but an explicit Yes lets the launch go on.
        return tarvik::ui::MessageBox(AParent,
                                      FormatLangText(GetLangString(QStringLiteral("AttachRunConfirm")), {QFileInfo(AFileName).fileName()}),
                                      tarvik::ui::TMsgCaption::Warning, tarvik::ui::TMsgIcon::Question,
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
}
