#pragma once
// The operator's rights as the operators window shows and stores them: one description per
// right box (its column of table user, built-in caption, group and place), in the order of
// the window's groups. The same order builds the rights group, drives "select all", carries
// copied rights to another operator and lists the columns of the row's statements.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Where a box sits in its group: on a line of its own, or as the read (left) or write (right)
// box of a master-data pair that shares one line.
enum class TRightPlace { Line, PairRead, PairWrite };

struct TUserRightGroup {
    const char* Name;     // object name of the group's box
    const char* Caption;  // built-in heading; empty for a group without one
    int Column;           // column of the rights group it stands in
};

struct TUserRightBox {
    const char* Column;   // column of table user
    const char* Caption;  // built-in caption
    int Group;            // index into UserRightGroups()
    TRightPlace Place;
};

const std::vector<TUserRightGroup>& UserRightGroups();
// The 126 right boxes in group order.
const std::vector<TUserRightBox>& UserRightBoxes();
// The object name of a box: "chk" and its column ('-' as '_').
QString RightBoxName(const TUserRightBox& ABox);
// The columns that "select all" clears whatever its state (LogManage has no box).
const QStringList& SelectAllClearedColumns();

// An operator row as the window writes it. Rights hold one value per box of UserRightBoxes().
struct TUserRow {
    QString UserName;
    double POLimit = 0;
    int HideProhibited = 0;
    std::vector<int> Rights;
    bool ClearLogManage = false;           // "select all" was used
    std::optional<QString> PassWordHash;   // set when a new password goes with the row
};

// The operator list: every column the window needs but the password, which only shows as the
// flag HasPassWord; ordered by ID.
QString UserListSQL();
// The statements that store a row; every name back-quoted and every text escaped.
QString UserInsertSQL(const TUserRow& ARow);
QString UserUpdateSQL(int AID, const TUserRow& ARow);
// The columns that TDM::AssignRight reads, for the signed-in operator's row.
QString UserRightRowSQL(int AID);
