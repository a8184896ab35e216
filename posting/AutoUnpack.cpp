#include "posting/AutoUnpack.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatCompare.h"
#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/InboundPosting.h"
#include "posting/Posting.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

using tarvik::mysql::EMyException;
using tarvik::mysql::EMyTransactionError;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace auto_unpack {

// A line of the document whose goods have a parent package or are one.
struct TPackLine {
    QString PartNumber, ParentPartNumber;
    double PackageQty = 0, Quantity = 0;
    QString WarehouseCode, PositionCode;
};

// One package level reached from the line's goods: `Factor` units of the lower goods make one
// of the upper (along this path only).
struct TPackLevel {
    QString PartNumber;
    double Factor = 1;
};

// Whole packages needed for a quantity: a quotient that prints as a whole number at nine
// decimals is not rounded up by its binary residue.
double CeilQty(double x) { return std::ceil(x - 1e-9); }

// The one line of a generated document, at the position of the line it converts for.
template <class Line>
Line FirstLine(const QString& voucherNO, const QString& part, double quantity, const TPackLine& at) {
    Line l;
    l.VoucherNO = voucherNO;
    l.PartNumber = part;
    l.Quantity = quantity;
    l.WarehouseCode = at.WarehouseCode;
    l.PositionCode = at.PositionCode;
    return l;
}

// Savepoint names are unique in the program run: a generated posting may itself unpack.
QString NextSavepoint() {
    static std::atomic<int> sequence{0};
    return QStringLiteral("unpack%1").arg(++sequence);
}

class TUnpackRun {
public:
    TUnpackRun(TPostingContext& c, TDM& d, QString& err)
        : ctx(c), conn(c.Conn), dm(d), storage(d), ErrorMessage(err) {}

    bool Run(TVoucherType type, const QString& voucherNO);

private:
    std::vector<TPackLine> ReadLines(TVoucherType type, const QString& voucherNO);
    std::vector<TPackLevel> UpwardChain(const TPackLine& line);
    std::vector<TPackLevel> DownwardChain(const TPackLine& line);
    double Balance(const QString& part, const TPackLine& line);
    bool UnpackLine(const TPackLine& line);
    // Consumes `consumed` of `from` and produces `produced` of `to` at the line's position.
    bool Convert(const TPackLine& line, const QString& from, double consumed, const QString& to, double produced);
    bool ConvertInside(const TPackLine& line, const QString& from, double consumed, const QString& to,
                       double produced, QString& message);

    TPostingContext& ctx;
    TMyConnection& conn;
    TDM& dm;
    TDMStorage storage;
    QString& ErrorMessage;
    const int qp = ctx.Settings.FormatQtyFloat;
};

std::vector<TPackLine> TUnpackRun::ReadLines(TVoucherType type, const QString& voucherNO) {
    const QString t = GetVoucherTable(type);
    // A transfer unpacks at each line's source.
    const bool transfer = type == vtDHD;
    // From the document's lines to their goods by key; whether a goods is some goods' parent
    // is one probe of the parent index per line, not a pass over that index.
    TMyQuery q(conn);
    q.Open(QStringLiteral("select straight_join %1.partnumber,wz.ParentPartNumber,wz.PackageQty,%1.quantity,%1.%3 warehousecode,%1.%4 positioncode from %1 force index (PRIMARY) join wz force index (PRIMARY) on %1.partnumber=wz.partnumber where %1.voucherno=%2 and ((wz.ParentPartNumber is not null and wz.ParentPartNumber<>\"\") or (select 1 from wz c force index (ParentPartNumber) where c.ParentPartNumber=%1.partnumber limit 1) is not null) order by %1.NO")
               .arg(t, SqlStr(voucherNO), transfer ? QStringLiteral("sourcewarehouse") : QStringLiteral("warehousecode"),
                    transfer ? QStringLiteral("sourceposition") : QStringLiteral("positioncode")));
    std::vector<TPackLine> lines;
    for (int r = 0; r < q.RecordCount(); ++r)
        lines.push_back({q.Value(r, 0).AsString(), q.Value(r, 1).AsString(), q.Value(r, 2).AsFloat(),
                         q.Value(r, 3).AsFloat(), q.Value(r, 4).AsString(), q.Value(r, 5).AsString()});
    return lines;
}

// The parent, then the parent's parent; one package of a level holds the product of the
// factors below it.
std::vector<TPackLevel> TUnpackRun::UpwardChain(const TPackLine& line) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select ParentPartNumber,PackageQty from wz where partnumber=%1 union all select ParentPartNumber,PackageQty from wz where partnumber=%2 and PackageQty>0")
               .arg(SqlStr(line.PartNumber), SqlStr(line.ParentPartNumber)));
    std::vector<TPackLevel> chain;
    double q1 = 1;
    for (int r = 0; r < q.RecordCount(); ++r) {
        q1 *= q.Value(r, 1).AsFloat();
        chain.push_back({q.Value(r, 0).AsString(), q1});
    }
    return chain;
}

// The children of the line's goods, then the children of the last child. Each level's factor
// is the one of its own path: siblings hold their own number of units, and a grandchild's
// factor is its parent's times its own.
std::vector<TPackLevel> TUnpackRun::DownwardChain(const TPackLine& line) {
    std::vector<TPackLevel> chain;
    TMyQuery q(conn);
    q.Open(QStringLiteral("select PartNumber,PackageQty from wz where ParentPartNumber=%1 and PackageQty>0").arg(SqlStr(line.PartNumber)));
    for (int r = 0; r < q.RecordCount(); ++r) chain.push_back({q.Value(r, 0).AsString(), q.Value(r, 1).AsFloat()});
    if (chain.empty()) return chain;
    const TPackLevel last = chain.back();
    q.Open(QStringLiteral("select PartNumber,PackageQty from wz where ParentPartNumber=%1 and PackageQty>0").arg(SqlStr(last.PartNumber)));
    for (int r = 0; r < q.RecordCount(); ++r)
        chain.push_back({q.Value(r, 0).AsString(), last.Factor * q.Value(r, 1).AsFloat()});
    return chain;
}

// Read locked: the conversion counts decided from it hold until the posting ends.
double TUnpackRun::Balance(const QString& part, const TPackLine& line) {
    RecRemain remain;
    GetQOHOrRaise(conn, remain, part, line.WarehouseCode, line.PositionCode, QString(), true);
    return remain.RemainingQuantity;
}

bool TUnpackRun::Run(TVoucherType type, const QString& voucherNO) {
    for (const TPackLine& line : ReadLines(type, voucherNO))
        if (!UnpackLine(line)) return false;
    return true;
}

bool TUnpackRun::UnpackLine(const TPackLine& line) {
    if (!IsPositiveFloat(qp, line.Quantity)) return true;
    const double S = line.Quantity - Balance(line.PartNumber, line);
    if (!IsPositiveFloat(qp, S)) return true;
    double missing = S;  // what is still missing after the conversions so far

    if (!line.ParentPartNumber.isEmpty() && line.PackageQty > 0) {
        for (const TPackLevel& level : UpwardChain(line)) {
            const double B = Balance(level.PartNumber, line);
            if (IsPositiveFloat(qp, B)) {
                const double c = std::min(CeilQty(missing / level.Factor), B);
                if (!Convert(line, level.PartNumber, c, line.PartNumber, c * level.Factor)) return false;
                missing -= c * level.Factor;
            }
            if (!IsPositiveFloat(qp, missing)) return true;
        }
    }

    for (const TPackLevel& level : DownwardChain(line)) {
        const double B = Balance(level.PartNumber, line);
        // More than one package's worth: packing always leaves some loose units behind.
        if (IsGreaterFloat(qp, B, level.Factor)) {
            const double u = std::min(FloatDiv(B, level.Factor, qp) * level.Factor, CeilQty(level.Factor * missing));
            if (!Convert(line, level.PartNumber, u, line.PartNumber, u / level.Factor)) return false;
            missing -= u / level.Factor;
        }
        if (!IsPositiveFloat(qp, missing)) return true;
    }
    return true;
}

bool TUnpackRun::Convert(const TPackLine& line, const QString& from, double consumed, const QString& to,
                         double produced) {
    const QString savepoint = NextSavepoint();
    conn.ExecSQL(QStringLiteral("SAVEPOINT ") + savepoint);
    QString message;
    bool ok = false;
    try {
        ok = ConvertInside(line, from, consumed, to, produced, message);
    } catch (const EMyException& e) {
        if (conn.Aborted()) throw;  // a deadlock: the posting runs again from the start
        message = DbErrorText(e);
    }
    // After the server ended the transaction there is nothing to go back to: the posting fails.
    if (conn.Aborted()) throw EMyTransactionError(message);
    if (ok) {
        conn.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        return true;
    }
    conn.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
    WriteLog(QStringLiteral("conversion of %1 %2 into %3 at %4/%5 undone: %6")
                 .arg(SqlFloat(consumed, qp), from, to, line.WarehouseCode, line.PositionCode, message));
    ErrorMessage = message;
    return false;
}

bool TUnpackRun::ConvertInside(const TPackLine& line, const QString& from, double consumed, const QString& to,
                               double produced, QString& message) {
    const QString now = DateTimeToStr(QDateTime::currentDateTime(), FixedFormatSettings);
    TPosting posting(ctx);

    ACKD out;
    out.OldVoucherNO = out.CKDHZ.VoucherNO = dm.GetNewDJBH(vtCKD, -1);
    out.CKDHZ.WarehouseOutDate = out.CKDHZ.OperatDate = now;
    out.CKDHZ._Operator = ctx.User.UserName;
    out.CKDHZ.TotalQuantity = consumed;
    out.CKDS.push_back(FirstLine<RecCKD>(out.CKDHZ.VoucherNO, from, consumed, line));
    out.CKDS.front().No = 1;
    if (!storage.SaveCKD(out, true, message, true)) return false;
    if (!posting.KeepingAccount_CKD(out.CKDHZ.VoucherNO, message, false, true)) return false;
    // The cost the posting gave the consumed packages, read on the posting's connection.
    const double total =
        Scalar(conn, QStringLiteral("select TotalAmount from ckdhz where VoucherNO=%1").arg(SqlStr(out.CKDHZ.VoucherNO)))
            .value_or(QStringLiteral("0"))
            .toDouble();

    ARKD in;
    in.OldVoucherNO = in.RKDHZ.VoucherNO = dm.GetNewDJBH(vtRKD, -1);
    in.RKDHZ.WarehouseInDate = in.RKDHZ.OperatDate = now;
    in.RKDHZ._Operator = ctx.User.UserName;
    in.RKDHZ.TotalQuantity = produced;
    in.RKDHZ.TotalAmount = total;
    RecRKD inLine = FirstLine<RecRKD>(in.RKDHZ.VoucherNO, to, produced, line);
    inLine.NO = 1;
    // The average cost of what was consumed, whatever layers the stock-out drew on.
    inLine.UnitPrice = total / produced;
    inLine.Amount = total;
    in.RKDS.push_back(inLine);
    if (!storage.SaveRKD(in, true, message, true)) return false;
    return posting.KeepingAccount_RKD(in.RKDHZ.VoucherNO, message, false, true);
}

} // namespace auto_unpack

bool UnPack(TPostingContext& ctx, TDM& dm, TVoucherType AVoucherType, const QString& AVoucherNO,
            QString& ErrorMessage) {
    try {
        return auto_unpack::TUnpackRun(ctx, dm, ErrorMessage).Run(AVoucherType, AVoucherNO);
    } catch (const EMyException& e) {
        if (ctx.Conn.Aborted()) throw;
        ErrorMessage = DbErrorText(e);
        WriteLog(QStringLiteral("unpacking for %1 stopped: %2").arg(AVoucherNO, ErrorMessage));
        return false;
    }
}

}  // namespace posting
