/*
 * Keeps variants in the bucket chains of TCustomHashMap and moves them to and from a text file.
 * Loading passes each line through Put, so it merges into the entries already present and sets
 * FDirty, which only a completed save clears.
 */
#include "foundation/common/THashMap.h"

#include <QFile>
#include <QSaveFile>

void THashMap::Put(const QString& Key, const QVariant& Value) {
    FDirty = true;
    if (THashItem* item = Find(Key))
        item->Value = Value;
    else
        Insert(Key, Value);
}

QVariant THashMap::Get(const QString& Key) const {
    const THashItem* item = Find(Key);
    return item ? item->Value : QVariant();
}

QVariantList THashMap::Values() const {
    QVariantList values;
    values.reserve(Size());
    ForEach([&values](const THashItem& item) { values << item.Value; });
    return values;
}

void THashMap::SaveToFile(const QString& FileName) {
    QString text;
    ForEach([&text](const THashItem& item) {
        text += item.Key + QLatin1Char('=') + item.Value.toString() + QLatin1Char('\n');
    });
    // QSaveFile replaces the target only at commit, so a failed save leaves the old file and
    // FDirty as they were.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    if (file.commit()) FDirty = false;
}

void THashMap::LoadFromFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) return;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The last entry's line feed would otherwise make split yield one more, empty line, stored
    // under the empty key.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.isEmpty()) return;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            Put(QString(), QString());
        else
            Put(line.left(eq), line.mid(eq + 1));
    }
}
