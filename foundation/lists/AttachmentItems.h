#pragma once
// The attachment lists of master-data windows and of the attachments frame: the rows of an
// attachment table as list items (caption the file name; columns ID, digest and address; the
// desktop's icon of the file type) and the opening of one item through the file layer, which
// fetches it from the cache, the file service or the database and moves a file still held in
// the database to the service.

#include "platform/os/DesktopOpen.h"

#include <QString>

class QTreeWidget;
class QWidget;
class QTreeWidgetItem;
struct TStoredFileTable;

// The columns of an attachment item.
enum TAttachmentColumn { atcFileName = 0, atcID = 1, atcFileMd5 = 2, atcFileURL = 3 };

// Sets up the list's four columns (file name and ID shown, digest and address hidden).
void SetupAttachmentList(QTreeWidget* AList);
// Replaces the items by the attachments of Table where AKeyField = AKeyValue; the number of
// items. Database errors propagate.
int LoadAttachmentItems(QTreeWidget* AList, const QString& ATable, const QString& AKeyField, const QString& AKeyValue);
// Appends an item: caption the file name with the desktop's icon of its type.
QTreeWidgetItem* AddAttachmentItem(QTreeWidget* AList, const QString& AFileName, const QString& AID,
                                   const QString& AFileMd5, const QString& AFileURL);
// The stored-file description of an attachment table ("attachments", "attachments_supplier",
// "attachments_customer", "attachments_person", "attachments_voucher"); nullptr for others.
const TStoredFileTable* AttachmentTableOf(const QString& ATable);
// The cached copy of a stored item, fetched from the cache, the file service or the database
// (a file still held in the database moves to the service when one is configured); the item
// then names the file as stored. Empty when the item has no ID, the table is unknown or no
// file was found.
QString LocalFileOfItem(QTreeWidgetItem* AItem, const QString& ATable);
// Fetches the item's file and opens it with the desktop; the item then names the file as
// stored (a file moved to the service has an address and no digest). False when the item has
// no ID, the table is unknown or no file was found.
bool OpenAttachmentItem(QTreeWidgetItem* AItem, const QString& ATable);

// The question before an attachment that would run is handed to the desktop ("AttachRunConfirm",
// No preselected), asked over AParent.
ConfirmLaunch AskBeforeRunningAttachment(QWidget* AParent);
