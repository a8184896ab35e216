#pragma once
// The pinyin-initial table behind GetPYCode (generated; see gen/make_pycode_table.py).

inline constexpr char16_t PYCodeFirst = 0x4E00;
inline constexpr char16_t PYCodeLast = 0x9FA5;
inline constexpr int PYCodeTableSize = PYCodeLast - PYCodeFirst + 1;

extern const char PYCodeTable[PYCodeTableSize + 1];
