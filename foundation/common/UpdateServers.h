#pragma once
// The update servers of the program's makers and the places of a release on them. Both the main
// program's update check and the update program read them from here.

#include <QString>

// Host names of the two update servers.
inline const QString kDomesticUpdateHost = QStringLiteral("update-cn.tarvik.example");
inline const QString kOverseasUpdateHost = QStringLiteral("update.tarvik.example");

// Folders on a server: the program release and the report-template package.
inline const QString kProgramUpdateFolder = QStringLiteral("update_demo_utf8");
inline const QString kReportUpdateFolder = QStringLiteral("report");

// The version list in each folder, and its detached signature beside it.
inline const QString kVersionListFile = QStringLiteral("version.xml");
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// A file under a server's base address ("http://<address>"): "<base>/<folder>/<file>", or
// "<base>/<file>" without a folder.
QString UpdateFileUrl(const QString& BaseAddress, const QString& Folder, const QString& File);

// The path of the program's version list under a server's base address.
QString VersionListUrl(const QString& BaseAddress);
