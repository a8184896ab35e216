/*
 * Keeps the callable report functions in a flat list searched from front to back. Names match in
 * any letter case and so occur once, while categories are compared exactly, so "ctMath" and
 * "ctmath" would be two.
 */
#include "platform/report/FunctionRegistry.h"

namespace tarvik::report {

void FunctionRegistry::Register(ReportFunction function)
{
    for (ReportFunction& existing : m_functions)
        if (existing.name.compare(function.name, Qt::CaseInsensitive) == 0) {
            existing = std::move(function);
            return;
        }
    // Growing the vector may move its elements, so pointers handed out earlier by Find or
    // InCategory must not be kept across this.
    m_functions.push_back(std::move(function));
}

const ReportFunction* FunctionRegistry::Find(const QString& name) const
{
    for (const ReportFunction& f : m_functions)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList FunctionRegistry::Categories() const
{
    QStringList out;
    for (const ReportFunction& f : m_functions)
        if (!out.contains(f.category))
            out << f.category;
    return out;
}

std::vector<const ReportFunction*> FunctionRegistry::InCategory(const QString& category) const
{
    std::vector<const ReportFunction*> out;
    for (const ReportFunction& f : m_functions)
        if (f.category == category)
            out.push_back(&f);
    return out;
}

} // namespace tarvik::report
