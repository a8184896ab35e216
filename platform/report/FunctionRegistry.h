#pragma once
// Functions that expressions may call, by category, each with the declaration text the
// designer's function list shows. The program registers its own functions here as well.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarvik::report {

struct ReportFunction {
    QString name;
    QString category;     // "ctString", "ctDate", "ctConv", "ctFormat", "ctMath", "ctOther", …
    QString declaration;  // for example "function Length(S: String): Integer"
    QString description;
    int minArguments = 0;
    int maxArguments = 0;  // -1: any number
    std::function<QVariant(const QVariantList&)> call;
};

class FunctionRegistry {
public:
    // A function of the same name (any letter case) is replaced.
    void Register(ReportFunction function);
    const ReportFunction* Find(const QString& name) const;
    QStringList Categories() const;  // in the order of first registration
    std::vector<const ReportFunction*> InCategory(const QString& category) const;

private:
    std::vector<ReportFunction> m_functions;
};

} // namespace tarvik::report
