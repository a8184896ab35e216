#pragma once
// A temporary program folder for one test: its own stock.ini, Lang/ and ColWidth.ini,
// so that no test reads or writes the files next to the built executables.

#include <QString>
#include <QTemporaryDir>

namespace tarvik::test {

class TempProgramDir {
public:
    // Copies the shipped Lang/ (and dbSQL/, report/ when asked) into a fresh folder and
    // writes an empty ColWidth.ini and the given stock.ini text.
    explicit TempProgramDir(const QString& stockIni = QString(), bool withReports = false);

    // The folder, with a trailing '/', as the program's folder routine gives it.
    QString path() const;
    QString file(const QString& relative) const { return path() + relative; }

    void writeFile(const QString& relative, const QByteArray& content) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Copies a folder tree (used for shipped resources).
bool copyTree(const QString& from, const QString& to);

} // namespace tarvik::test
