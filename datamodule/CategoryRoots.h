#pragma once
// The root of each category tree (goods, customers, suppliers): the node every category an
// operator adds hangs below, id 1 with the path "/1/". The creation script makes the three;
// account sets made by earlier releases, or whose tree was emptied by hand, may lack them,
// and then the category windows had nothing to choose and nothing to add under.

#include "platform/mysql/MyConnection.h"

#include <QString>
#include <QStringList>

// "wz_catg", "cust_catg", "gfdw_catg".
const QStringList& CatgRootTables();
// The root's name in the interface language ("所有物品", "All goods", ...); empty for a table
// that is none of the three.
QString CatgRootName(const QString& ATable);
// Adds the root of ATable when the table holds no category at all; a table that holds
// categories is left as it is. True when this call added it (another workstation adding it
// at the same moment is not an error). Database errors propagate.
bool AddMissingCatgRoot(tarvik::mysql::TMyConnection& Connection, const QString& ATable);
// The three of them, as the program connects to an account set. Database errors propagate.
void AddMissingCatgRoots(tarvik::mysql::TMyConnection& Connection);
