#pragma once
// Where the account set's file service is: the columns "uploadurl" and "downloadurl" of the
// own-company record in the data module's lookup cache. An installation adds them to table
// ourcompany when it has a file service; a missing column and an empty value both mean
// "no file service", and the columns are looked up by name on every call.

#include <QString>

// The value of the own-company record's column, trimmed; empty when the column, the record
// or the data module is missing.
QString OurCompanyAddress(const QString& FieldName);

inline QString UploadUrl() { return OurCompanyAddress(QStringLiteral("uploadurl")); }
inline QString DownloadUrl() { return OurCompanyAddress(QStringLiteral("downloadurl")); }

// Files can be moved to the service only when they can also be fetched back from it.
inline bool FileServiceConfigured() { return !UploadUrl().isEmpty() && !DownloadUrl().isEmpty(); }

// The size in megabytes from which a file is refused by the file service: 10 until the data
// module has opened its connection, 100 afterwards, unless the program set another limit.
int UploadLimitMB();
// A limit of the program's choice; 0 returns to the one above.
void SetUploadLimitMB(int AMegabytes);
