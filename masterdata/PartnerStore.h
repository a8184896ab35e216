#pragma once
// What the supplier and customer windows write besides the row itself: the further contacts,
// the usage checks that keep a partner named elsewhere, and the deletion of a partner or of
// every partner of a region together with its contacts and attachment rows. A partner's
// files on the file service go only after its rows are committed.

#include "masterdata/PartnerFamily.h"

#include <QList>
#include <QString>
#include <QStringList>

// The language key of the first table of the family's usage list that names the partner;
// empty when none does. Database errors propagate.
QString PartnerUsageKey(TDM& ADM, const TPartnerFamily& AFamily, const QString& ANumber);
// The refusal "DeleteTigerError" naming the table's text.
QString PartnerInUseText(const QString& AUsageKey);

// The stored addresses of the partner's attachments on the file service. Errors propagate.
QStringList PartnerFileURLs(TDM& ADM, const TPartnerFamily& AFamily, const QString& ANumber);
// The statements deleting the partner's further contacts and attachment rows.
QString PartnerCompanionsDeleteSQL(const TPartnerFamily& AFamily, const QString& ANumber);
// The statements moving the partner's further contacts and attachment rows to a new number.
QString PartnerRenumberSQL(const TPartnerFamily& AFamily, const QString& AOld, const QString& ANew);
// Asks the file service to delete each stored file; a failure is logged, not shown, and the
// rest are still asked for. Answers how many the service left.
int DeleteServiceFiles(const QStringList& AFileURLs);

// The statements of a contact list saved under the number: the delete of every further
// contact, then (unless every row is empty) one insert of the non-empty rows, each row the
// twelve contact columns in order.
QString ContactListSQL(const TPartnerFamily& AFamily, const QString& ANumber, const QList<QStringList>& ARows);
// The contact columns of the grid and of the contact tables, in order.
const QStringList& ContactColumns();

// Adds to an account set made by an older creation script the indexes that the usage checks
// probe: every usage table gets an index leading with its partner column. Database errors
// propagate.
void AddPartnerUsageIndexes(TDM& ADM);

// Deletes every partner of the region (not of its sub-regions) with its contacts and
// attachment rows in one transaction, after checking that no table names any of them:
// false with "'number'" and the refusal in AError for the first partner in use, or with the
// translated database error. AFileURLs receives the addresses of their stored files.
bool DeleteRegionPartners(TDM& ADM, const TPartnerFamily& AFamily, const QString& ACatgId, QStringList& AFileURLs,
                          QString& AError);
