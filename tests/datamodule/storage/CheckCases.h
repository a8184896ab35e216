#pragma once
// A check case: a sample document changed by one edit, saved as new, and the operator's words
// the save must fail with (empty: it must be stored). The fixture runs a table of them.

#include "tests/datamodule/storage/KindCases.h"
#include "tests/datamodule/storage/StorageTestSupport.h"

#include <functional>
#include <string>

namespace storagetest {

struct TCheckCase {
    const char* Name;
    std::function<bool(TDMStorage&, QString&)> Save;
    QString Expected;  // empty: the save passes
};

// A kind whose writer always owns its transaction.
template <class Doc>
std::function<bool(TDMStorage&, QString&)> SavedAfter(TSample<Doc> sample,
                                                     bool (TDMStorage::*save)(const Doc&, bool, QString&),
                                                     std::function<void(Doc&)> edit) {
    return [=](TDMStorage& st, QString& e) {
        Doc d = sample("K-1", "m", "");
        edit(d);
        return (st.*save)(d, true, e);
    };
}

// A kind whose writer can run inside the caller's transaction; here it owns its own.
template <class Doc>
std::function<bool(TDMStorage&, QString&)> SavedAfter(TSample<Doc> sample,
                                                     bool (TDMStorage::*save)(const Doc&, bool, QString&, bool),
                                                     std::function<void(Doc&)> edit) {
    return [=](TDMStorage& st, QString& e) {
        Doc d = sample("K-1", "m", "");
        edit(d);
        return (st.*save)(d, true, e, false);
    };
}

inline std::string CheckCaseName(const ::testing::TestParamInfo<TCheckCase>& info) { return info.param.Name; }

// Runs one case: the result, the words, no transaction left open, and a refused document
// leaves no header of any kind behind while a passing one is stored.
class CheckCaseTest : public StorageTest, public ::testing::WithParamInterface<TCheckCase> {
protected:
    QString StoredHeaders() const;
    void RunCase();
};

} // namespace storagetest
