#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

// What a content check found: one line per fault, each naming the file (as the game names
// it, relative to the asset folder) and the reason. A line reported twice is kept once.
class ContentReport {
public:
    // `file` is required content that is missing or malformed: the check fails.
    void problem(const std::string& file, const std::string& reason);
    // Allowed by the loaders but not what the content generator writes.
    void warning(const std::string& file, const std::string& reason);
    // A line that already names its subject (catalogue records, waves).
    void problemLine(const std::string& line);
    void warningLine(const std::string& line);

    const std::vector<std::string>& problems() const { return m_problems; }
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // Prints the warnings, then the problems, each section headed by its count, then one
    // closing line with both counts.
    void print(std::ostream& out) const;

private:
    std::vector<std::string> m_problems;
    std::vector<std::string> m_warnings;
    std::set<std::string> m_seen;
};
