#pragma once
// Small value types shared by the line grid, its columns and its cell editor.

#include <cstdint>

enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

enum class TImpColumnValue : std::uint16_t {
    cvColor = 1 << 0,
    cvWidth = 1 << 1,
    cvFont = 1 << 2,
    cvAlignment = 1 << 3,
    cvReadOnly = 1 << 4,
    cvTitleColor = 1 << 5,
    cvTitleCaption = 1 << 6,
    cvTitleAlignment = 1 << 7,
    cvTitleFont = 1 << 8,
};

// Which values of a column and of its title were assigned (the rest follow the grid).
class TImpColumnValues {
public:
    bool contains(TImpColumnValue v) const { return (m_bits & static_cast<std::uint16_t>(v)) != 0; }
    void include(TImpColumnValue v) { m_bits |= static_cast<std::uint16_t>(v); }
    void exclude(TImpColumnValue v) { m_bits &= static_cast<std::uint16_t>(~static_cast<std::uint16_t>(v)); }
    bool empty() const { return m_bits == 0; }
    void clear() { m_bits = 0; }

private:
    std::uint16_t m_bits = 0;
};

enum class TImpColumnButtonStyle { cbsPicklist, cbsEllipsis, cbsNone };
enum class TImpGridColumnsState { csDefault, csCustomized };
enum class TEditStyle { esSimple, esEllipsis, esPickList, esDateTime };
