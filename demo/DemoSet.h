#pragma once
// The demo account set: master data and opening stock from the language's master-data script
// (demo/<LANGUAGE>/masterdata.sql next to the program), then the books opened in the month of
// the business date and a few documents of every kind saved by the data module's storage and
// posted by the posting dispatcher, all signed in as the Administrator. Figures therefore are
// those the program itself computes.

#include <QDateTime>
#include <QString>

class TDM;

namespace demo {

// The documents the demo enters per kind (each one posted).
constexpr int kDocumentsPerKind = 2;

// Fills the account set of ADM's open connection, which must be new (no goods yet): runs the
// master-data script AMasterDataFile, signs the Administrator in, opens the books in the month
// of ABusinessDate and saves and posts the documents dated on that day. False with the reason
// in ErrorMessage; a refusal before the master data leaves the set untouched.
bool FillDemoSet(TDM& ADM, const QString& AMasterDataFile, const QDateTime& ABusinessDate, QString& ErrorMessage);

} // namespace demo
