#pragma once
// A Windows ini file read whole into memory.
//
// Lines are trimmed; empty lines and lines starting with ';' are comments; "[name]" starts a
// section; any other line is key=value, the key being the text before the first '=' and both
// sides trimmed (quotes stay). Sections and keys compare without regard to case, and the first
// occurrence of a section or key wins. Sections and keys keep their file order, comments and
// unknown lines survive a write. A write changes only the memory copy; UpdateFile() saves it,
// and only when a value really changed, so an unchanged file keeps its time stamp.
//
// Encoding: a UTF-8 byte-order mark (or a UTF-16 one) decides; a file without a mark is UTF-8
// when it decodes as valid UTF-8 and GB18030 otherwise. Files are always written as UTF-8: a
// new file, and a file that was read in another encoding, get the byte-order mark; a UTF-8 file
// keeps whether it had one.

#include <QString>
#include <QStringList>
#include <memory>

class TMemIniFile {
public:
    // Settings files are a few kilobytes. A file larger than this (damaged, or not a settings
    // file at all) is not read, so it can neither exhaust memory nor stall the program: it
    // reads as an unreadable file, that is as empty.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

    explicit TMemIniFile(const QString& fileName);
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const QString& FileName() const;
    // The file existed and could be read when this object was created.
    bool FileExisted() const;
    // The file exists but could not be read: no permission, or larger than MaxFileSize.
    bool Unreadable() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal text; an absent or unreadable value gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer, 0 meaning false and anything else true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // Decimal text with '.'; an absent or unreadable value gives the default.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // Section names in file order (first occurrence of each).
    QStringList ReadSections() const;
    // Key names of a section in file order.
    QStringList ReadSection(const QString& section) const;
    // The section's "key=value" lines in file order (first occurrence of each key).
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // A new key goes to the end of its section, a new section to the end of the file; writing
    // the value a key already holds changes nothing.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);

    // Something was written that differs from the file.
    bool Modified() const;
    // Gives the saved file owner-only permissions (files that hold enciphered passwords).
    void SetOwnerOnly(bool ownerOnly);
    // Saves the file when modified (atomically, through a temporary file). Returns false when
    // the file could not be written; true when saved or nothing had changed.
    bool UpdateFile();

    // The file parsed, shared by every reader while the file stays as it was parsed (its
    // inode, size and times, and no save through UpdateFile since); a file changed less than a
    // moment before is parsed anew each time. An object made from the file gets a copy of this
    // parse to change and save.
    static std::shared_ptr<const TMemIniFile> Parsed(const QString& fileName);
    // Parses every file again at its next reading (after a file was changed behind the times
    // its file system keeps, say).
    static void ForgetParsed();

private:
    struct ReadTag {};
    TMemIniFile(const QString& fileName, ReadTag);
    struct Data;
    std::unique_ptr<Data> d;
};
