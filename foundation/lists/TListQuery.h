#pragma once
// The query of a list window: the rows of one statement on the data module's connection,
// held in a data set that the grid shows and the client-side filter and sort work on.

#include "platform/data/DataSet.h"

#include <QString>

namespace tarvik::mysql {
class TMyConnection;
}

class TListQuery : public tarvik::data::TDataSet {
public:
    QString SQL;
    // Runs SQL and replaces fields and rows by the result's; errors propagate (the data set
    // then stays closed).
    void Open(tarvik::mysql::TMyConnection& AConnection);
};
