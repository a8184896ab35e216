#include "platform/ini/TMemIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace mem_ini_file {

// Saves through UpdateFile per file (by its absolute path), for readers keeping parsed copies.
std::mutex gGenerationLock;
QHash<QString, quint64> gWriteGenerations;

QString GenerationKey(const QString& fileName) {
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// What tells one state of a file from another: the file itself (a save through QSaveFile puts a
// new one in its place), its size, its times to the nanosecond and the saves through this
// program. Only a regular file has one.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    quint64 generation = 0;
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec &&
               generation == o.generation;
    }
};

// A file changed a moment before it was stamped may change again within the same tick of the
// file system's clock, keeping its times (and, written in place, its size): its parse is not
// kept. Later changes of a file parsed after this margin show in its times.
bool SettledBefore(const FileStamp& stamp, const timespec& now) {
    const auto ms = [](const timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    constexpr qint64 kMarginMs = 100;
    return ms(now) - qMax(ms(stamp.modified), ms(stamp.changed)) > kMarginMs;
}

// The stamp of the file at <key> (its absolute path); false for anything but a regular file.
bool StampOf(const QString& key, FileStamp& stamp) {
    struct stat st {};
    if (::stat(QFile::encodeName(key).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    const std::lock_guard<std::mutex> guard(gGenerationLock);
    stamp.generation = gWriteGenerations.value(key);
    return true;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

struct Line {
    QString text;   // as it stands in the file (untrimmed)
    QString key;    // trimmed key; empty for comments, blank and unknown lines
    QString value;  // trimmed value
};

struct Section {
    QString name;              // trimmed name; empty for the lines before the first section
    QString header;            // the header line as it stands in the file
    std::vector<Line> lines;   // the lines after the header
    QHash<QString, int> keys;  // lower-cased key -> index of its first line

    void Reindex() {
        keys.clear();
        // From the back, so that the first occurrence of a key wins.
        for (int i = int(lines.size()) - 1; i >= 0; --i)
            if (!lines[i].key.isEmpty()) keys.insert(lines[i].key.toLower(), i);
    }
    const Line* Find(const QString& key) const {
        const auto it = keys.constFind(key.trimmed().toLower());
        return it == keys.constEnd() ? nullptr : &lines[*it];
    }
};

Line ParseLine(const QString& text) {
    Line line{text, {}, {}};
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return line;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return line;
    line.key = t.left(eq).trimmed();
    line.value = t.mid(eq + 1).trimmed();
    return line;
}

bool IsSectionHeader(const QString& t) {
    return t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

bool ParseInt(const QString& text, int& out) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (ok) out = v;
    return ok;
}

} // namespace mem_ini_file

struct TMemIniFile::Data {
    QString fileName;
    bool existed = false;
    bool unreadable = false;
    bool writeBom = true;
    bool modified = false;
    bool ownerOnly = false;
    QString eol = QStringLiteral("\r\n");
    std::vector<mem_ini_file::Section> sections;      // sections[0] holds the lines before the first header
    QHash<QString, int> sectionIndex;   // lower-cased name -> first section of that name

    void Load(const QByteArray& bytes);
    QString Decode(const QByteArray& bytes);
    const mem_ini_file::Section* FindSection(const QString& name) const {
        const auto it = sectionIndex.constFind(name.trimmed().toLower());
        return it == sectionIndex.constEnd() ? nullptr : &sections[*it];
    }
    // The lines of a section's keys in file order, the first of each key only.
    std::vector<const mem_ini_file::Line*> KeyLines(const QString& section) const {
        std::vector<const mem_ini_file::Line*> lines;
        if (const mem_ini_file::Section* s = FindSection(section))
            for (int i = 0; i < int(s->lines.size()); ++i)
                if (!s->lines[i].key.isEmpty() && s->keys.value(s->lines[i].key.toLower()) == i)
                    lines.push_back(&s->lines[i]);
        return lines;
    }
    const mem_ini_file::Line* Find(const QString& section, const QString& key) const {
        const mem_ini_file::Section* s = FindSection(section);
        return s ? s->Find(key) : nullptr;
    }
};

QString TMemIniFile::Data::Decode(const QByteArray& bytes) {
    if (bytes.startsWith(mem_ini_file::kUtf8Bom)) {
        writeBom = true;
        return QString::fromUtf8(bytes.mid(mem_ini_file::kUtf8Bom.size()));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
        writeBom = true;
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        writeBom = false;
        return text;
    }
    // Files written by Chinese Windows without a mark are in the ANSI code page; they are
    // written back as UTF-8 with the mark, so the next read is unambiguous.
    writeBom = true;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) return gb(bytes);
    return QString::fromLatin1(bytes);
}

void TMemIniFile::Data::Load(const QByteArray& bytes) {
    const QString text = Decode(bytes);
    eol = text.contains(QLatin1String("\r\n")) || text.isEmpty() ? QStringLiteral("\r\n")
                                                                   : QStringLiteral("\n");
    QStringList rawLines = text.split(QLatin1Char('\n'));
    if (!rawLines.isEmpty() && rawLines.last().isEmpty()) rawLines.removeLast();
    for (QString& raw : rawLines) {
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        const QString t = raw.trimmed();
        if (mem_ini_file::IsSectionHeader(t)) {
            mem_ini_file::Section s;
            s.name = t.mid(1, t.size() - 2).trimmed();
            s.header = raw;
            sections.push_back(std::move(s));
            continue;
        }
        sections.back().lines.push_back(mem_ini_file::ParseLine(raw));
    }
    // From the back, so that the first section of a name wins.
    for (int i = int(sections.size()) - 1; i >= 1; --i) sectionIndex.insert(sections[i].name.toLower(), i);
    for (mem_ini_file::Section& s : sections) s.Reindex();
}

namespace mem_ini_file {

// The files parsed last, by their absolute path: the windows read the same layout and settings
// files each time one opens, shows or closes, and the language files for every caption; parsing
// a file that grows with every window's layout cost more than the window itself. A parse serves
// again while its file keeps its stamp.
struct ParsedCopy {
    FileStamp stamp;
    std::shared_ptr<const TMemIniFile> ini;
};
std::mutex gParsedLock;
QHash<QString, ParsedCopy> gParsed;
constexpr int kParsedFiles = 32;

} // namespace mem_ini_file

TMemIniFile::TMemIniFile(const QString& fileName) : d(std::make_unique<Data>(*Parsed(fileName)->d)) {}

TMemIniFile::TMemIniFile(const QString& fileName, ReadTag) : d(std::make_unique<Data>()) {
    d->fileName = fileName;
    d->sections.emplace_back();  // lines before the first section
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        // Read at most one byte past the limit: the size a device or pipe reports says nothing.
        // The text grows by what was read: asking QIODevice for the whole limit at once sets
        // aside a buffer of that size for every file opened, however short the file.
        QByteArray bytes;
        char chunk[16384];
        while (bytes.size() <= MaxFileSize) {
            const qint64 n = file.read(chunk, qMin<qint64>(qint64(sizeof chunk), MaxFileSize + 1 - bytes.size()));
            if (n <= 0) break;
            bytes.append(chunk, qsizetype(n));
        }
        if (bytes.size() > MaxFileSize) {
            d->unreadable = true;
            return;
        }
        d->existed = true;
        d->Load(bytes);
    } else {
        d->unreadable = file.exists();
    }
}

std::shared_ptr<const TMemIniFile> TMemIniFile::Parsed(const QString& fileName) {
    // The stamp is taken before the text is read: a change while reading gives a later stamp.
    const QString key = mem_ini_file::GenerationKey(fileName);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    mem_ini_file::FileStamp stamp;
    const bool stamped = mem_ini_file::StampOf(key, stamp);
    if (stamped) {
        const std::lock_guard<std::mutex> guard(mem_ini_file::gParsedLock);
        const auto it = mem_ini_file::gParsed.constFind(key);
        if (it != mem_ini_file::gParsed.constEnd() && it->stamp == stamp && it->ini->d->fileName == fileName)
            return it->ini;
    }
    std::shared_ptr<const TMemIniFile> ini(new TMemIniFile(fileName, ReadTag{}));
    if (stamped && ini->d->existed && mem_ini_file::SettledBefore(stamp, now)) {
        const std::lock_guard<std::mutex> guard(mem_ini_file::gParsedLock);
        if (mem_ini_file::gParsed.size() >= mem_ini_file::kParsedFiles && !mem_ini_file::gParsed.contains(key))
            mem_ini_file::gParsed.clear();
        mem_ini_file::gParsed.insert(key, mem_ini_file::ParsedCopy{stamp, ini});
    }
    return ini;
}

void TMemIniFile::ForgetParsed() {
    const std::lock_guard<std::mutex> guard(mem_ini_file::gParsedLock);
    mem_ini_file::gParsed.clear();
}

TMemIniFile::~TMemIniFile() = default;

const QString& TMemIniFile::FileName() const { return d->fileName; }
bool TMemIniFile::FileExisted() const { return d->existed; }
bool TMemIniFile::Unreadable() const { return d->unreadable; }

QString TMemIniFile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const mem_ini_file::Line* line = d->Find(section, key);
    return line ? line->value : defaultValue;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const mem_ini_file::Line* line = d->Find(section, key);
    int value = defaultValue;
    if (line) mem_ini_file::ParseInt(line->value, value);
    return value;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    const mem_ini_file::Line* line = d->Find(section, key);
    if (!line) return defaultValue;
    bool ok = false;
    const double v = line->value.toDouble(&ok);
    return ok ? v : defaultValue;
}

QStringList TMemIniFile::ReadSections() const {
    QStringList names;
    for (std::size_t i = 1; i < d->sections.size(); ++i)
        if (d->sectionIndex.value(d->sections[i].name.toLower()) == int(i)) names << d->sections[i].name;
    return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    for (const mem_ini_file::Line* line : d->KeyLines(section)) keys << line->key;
    return keys;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const {
    QStringList values;
    for (const mem_ini_file::Line* line : d->KeyLines(section)) values << line->key + QLatin1Char('=') + line->value;
    return values;
}

bool TMemIniFile::SectionExists(const QString& section) const { return d->FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const {
    return d->Find(section, key) != nullptr;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString k = key.trimmed();
    const QString v = value.trimmed();
    if (k.isEmpty()) return;
    auto it = d->sectionIndex.constFind(section.trimmed().toLower());
    int si = 0;
    if (it == d->sectionIndex.constEnd()) {
        mem_ini_file::Section s;
        s.name = section.trimmed();
        s.header = QLatin1Char('[') + s.name + QLatin1Char(']');
        // A blank line between sections, as the files are usually laid out.
        std::vector<mem_ini_file::Line>& last = d->sections.back().lines;
        if (d->sections.size() > 1 && !last.empty() && !last.back().text.trimmed().isEmpty())
            last.push_back(mem_ini_file::Line{});
        si = int(d->sections.size());
        d->sectionIndex.insert(s.name.toLower(), si);
        d->sections.push_back(std::move(s));
    } else {
        si = *it;
    }
    mem_ini_file::Section& s = d->sections[si];
    const QString text = k + QLatin1Char('=') + v;
    if (const auto kit = s.keys.constFind(k.toLower()); kit != s.keys.constEnd()) {
        mem_ini_file::Line& line = s.lines[*kit];
        if (line.value == v) return;
        line = mem_ini_file::ParseLine(line.key + QLatin1Char('=') + v);
        d->modified = true;
        return;
    }
    // After the section's last key, so that the blank line before the next section stays.
    int at = int(s.lines.size());
    while (at > 0 && s.lines[at - 1].text.trimmed().isEmpty()) --at;
    s.lines.insert(s.lines.begin() + at, mem_ini_file::ParseLine(text));
    // Only blank lines follow the new one, so no key's index moved: a layout of a few thousand
    // keys written into a new section would otherwise index the section again per key.
    // The key is the one the line parses to (a key holding '=' parses shorter), and an earlier
    // line of that key still wins.
    if (const QString added = s.lines[at].key.toLower(); !added.isEmpty() && !s.keys.contains(added))
        s.keys.insert(added, at);
    d->modified = true;
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteInteger(section, key, value ? 1 : 0);
}

void TMemIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, QString::number(value, 'g', 15));
}

bool TMemIniFile::Modified() const { return d->modified; }

void TMemIniFile::SetOwnerOnly(bool ownerOnly) { d->ownerOnly = ownerOnly; }

bool TMemIniFile::UpdateFile() {
    if (!d->modified) return true;
    QString text;
    for (std::size_t i = 0; i < d->sections.size(); ++i) {
        const mem_ini_file::Section& s = d->sections[i];
        if (i > 0) text += s.header + d->eol;
        for (const mem_ini_file::Line& line : s.lines) text += line.text + d->eol;
    }
    QSaveFile file(d->fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (d->ownerOnly) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes = d->writeBom ? mem_ini_file::kUtf8Bom : QByteArray();
    bytes += text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) return false;
    if (d->ownerOnly) QFile::setPermissions(d->fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    d->modified = false;
    d->existed = true;
    {
        const std::lock_guard<std::mutex> guard(mem_ini_file::gGenerationLock);
        ++mem_ini_file::gWriteGenerations[mem_ini_file::GenerationKey(d->fileName)];
    }
    return true;
}
