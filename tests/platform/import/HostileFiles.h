#pragma once
// Damaged, truncated, disguised, encrypted and oversized files of every format the import
// reads, each with the error its reader must give.

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tarvik::test::importing {

struct HostileCase {
    std::string name;
    QString fileName;
    std::function<void(const QString& path)> write;
    QString key;  // the error expected
};

std::vector<HostileCase> HostileCases();

} // namespace tarvik::test::importing
