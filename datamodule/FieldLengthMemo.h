#pragma once
// While one lives, TDM::GetFieldLength reads the width of each column from the server once and
// answers it from memory after: for a run of document numbers drawn inside one transaction,
// which keeps its tables from being altered by anyone until it ends. A memo made while another
// lives shares the outer one's memory.

class TFieldLengthMemo {
public:
    TFieldLengthMemo();
    ~TFieldLengthMemo();
    TFieldLengthMemo(const TFieldLengthMemo&) = delete;
    TFieldLengthMemo& operator=(const TFieldLengthMemo&) = delete;

private:
    bool FOuter;
};
