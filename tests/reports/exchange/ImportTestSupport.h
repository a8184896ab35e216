/*
 * Serves rows held in memory through the import reader's interface, once from first to last, so
 * the import loop can run without a file.
 */
#pragma once
// Sources for the import tests: a table held in memory.

#include "platform/import/ImportSource.h"

namespace tarvik::exchange::test {

class MemoryTable : public tarvik::importing::ImportTable {
public:
    MemoryTable(const QStringList& AFields, QList<tarvik::importing::SourceRow> ARows) : m_rows(std::move(ARows)) {
        m_fields = AFields;
        m_count = m_rows.size();
    }
    bool Next(tarvik::importing::SourceRow& ARow, tarvik::importing::ImportError&) override {
        if (m_next >= m_rows.size()) return false;
        ARow = m_rows[m_next++];
        // Fills a short row with absent cells and cuts a long one.
        ARow.resize(m_fields.size());
        return true;
    }

private:
    QList<tarvik::importing::SourceRow> m_rows;
    qsizetype m_next = 0;
};

} // namespace tarvik::exchange::test
