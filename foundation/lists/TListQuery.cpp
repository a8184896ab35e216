/*
 * Runs the list's statement in a temporary query and copies the result into this data set.
 */
#include "foundation/lists/TListQuery.h"

#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyQuery.h"

void TListQuery::Open(tarvik::mysql::TMyConnection& AConnection) {
    Close();
    tarvik::mysql::TMyQuery q(AConnection);
    q.Open(SQL);
    tarvik::mysql::LoadIntoDataSet(q, *this);
}
