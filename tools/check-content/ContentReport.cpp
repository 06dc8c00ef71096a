/*
 * Gathers report lines in the order they are first seen, with the two file-and-reason methods
 * feeding the line methods that drop duplicates.
 */
#include "tools/check-content/ContentReport.h"

void ContentReport::problem(const std::string& file, const std::string& reason) {
    problemLine(file + ": " + reason);
}

void ContentReport::warning(const std::string& file, const std::string& reason) {
    warningLine(file + ": " + reason);
}

void ContentReport::problemLine(const std::string& line) {
    // The prefix keeps both kinds apart in the one set, so the same text can stand once as a
    // problem and once as a warning.
    if (m_seen.insert("p" + line).second) m_problems.push_back(line);
}

void ContentReport::warningLine(const std::string& line) {
    if (m_seen.insert("w" + line).second) m_warnings.push_back(line);
}

void ContentReport::print(std::ostream& out) const {
    out << "warnings: " << m_warnings.size() << "\n";
    for (const auto& line : m_warnings) out << "  warning: " << line << "\n";
    out << "problems: " << m_problems.size() << "\n";
    for (const auto& line : m_problems) out << "  problem: " << line << "\n";
    out << (m_problems.empty() ? "ok" : "FAILED") << ": " << m_problems.size() << " problems, "
        << m_warnings.size() << " warnings\n";
}
