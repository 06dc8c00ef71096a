/*
 * Turns a Replay into line-based text and back, each line starting with a word that says what it
 * holds. writeReplay builds the text in memory from eventLine and checkLine, then puts the
 * finished file in place with a rename. readReplay splits the text into lines and hands each to a
 * Words reader, whose first failure becomes the message after the path and line number. The two
 * directions share word tables and field order, so a change to what is written needs the matching
 * change in the parser.
 */
#include "host/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Format.h"

namespace host {

namespace {

// Must stay free of spaces, because the reader takes it as a single word.
constexpr const char* kMagic = "zephyrix-replay";
// The position in each of these tables is the number stored in an event: phase 2 is written as
// "ended", and choice() turns "ended" back into 2. Reordering a table changes what existing files
// mean.
constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};
constexpr const char* kKeys[] = {"back", "menu"};
constexpr const char* kDirections[] = {"left", "right", "up", "down"};

using Kind = Replay::Event::Kind;

// These words must match kTypes in readReplay, whose order must in turn follow the enum, since the
// reader casts the position found there to a Type.
const char* typeName(Replay::SavedValue::Type type) {
    switch (type) {
        case Replay::SavedValue::Type::Int:
            return "int";
        case Replay::SavedValue::Type::Bool:
            return "bool";
        default:
            return "text";
    }
}

// Text values may hold anything; a line may not hold a line break.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The backslash needs its own escape: a text holding a backslash and then the letter n
        // would otherwise read back as a line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes escaped(). It returns false for an escape the writer does not produce, and `out` then
// holds just the part decoded so far.
bool unescaped(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps on to the character after the backslash; a backslash that ends the text has
        // nothing to escape.
        if (++i == text.size()) return false;
        if (text[i] == '\\') {
            out += '\\';
        } else if (text[i] == 'n') {
            out += '\n';
        } else if (text[i] == 'r') {
            out += '\r';
        } else {
            return false;
        }
    }
    return true;
}

// Floats with nine significant digits read back to the very same value.
std::string exact(float v) {
    // For example 0.1f is written as 0.100000001, which strtof turns back into the same float.
    return engine::format("%.9g", static_cast<double>(v));
}

// The frame comes right after the word for each kind, which lets parseEvent read it before it
// looks at the kind. A finger 0 moved to 270, 480 before frame 12 gives "touch 12 moved 0 270
// 480". The phase, key and direction must lie inside their tables, as they are used as indexes.
std::string eventLine(const Replay::Event& e) {
    const long f = e.frame;
    switch (e.kind) {
        case Kind::Touch:
            return engine::format("touch %ld %s %d %s %s", f, kPhases[e.phase], e.id,
                                  exact(e.x).c_str(), exact(e.y).c_str());
        case Kind::Key:
            return engine::format("key %ld %s", f, kKeys[e.value]);
        case Kind::Bomb:
            return engine::format("bomb %ld", f);
        case Kind::Pause:
            return engine::format("pause %ld", f);
        case Kind::MenuMove:
            return engine::format("menu-move %ld %s", f, kDirections[e.value]);
        case Kind::MenuConfirm:
            return engine::format("menu-confirm %ld", f);
        case Kind::Focus:
            return engine::format("focus %ld %d", f, e.value);
        case Kind::Visible:
            return engine::format("visible %ld %d", f, e.value);
    }
    return "";
}

// Fields go out in the fixed order parseCheck expects. The units come last because their number
// varies; with none, the line ends at the word "units".
std::string checkLine(const Replay::Check& c) {
    const BattleState& s = c.state;
    std::string line = engine::format("check %ld %016" PRIx64
                                      " score=%d coins=%d bombs=%d shields=%d kills=%d revives=%d "
                                      "draws=%" PRIu64 " lrand48=%012" PRIx64 " units",
                                      c.frame, c.hash, s.score, s.coins, s.bombs, s.shields,
                                      s.kills, s.revives, s.randomDraws, s.lrand48State);
    for (const BattleState::Unit& u : s.units) {
        // Unit positions and life are rounded to two decimals, so 100.126 is written as 100.13 and
        // a replay read back holds the rounded value. The hash above keeps all its digits.
        line += engine::format(" %d,%d,%.2f,%.2f,%.2f", u.group, u.id, static_cast<double>(u.x),
                               static_cast<double>(u.y), static_cast<double>(u.life));
    }
    return line;
}

// Reads one line's words in turn; the first failure is kept for the message.
class Words {
public:
    explicit Words(const std::string& line) : m_in(line) {}

    bool word(std::string& out) {
        // Extraction skips blanks before the word, so this fails only when nothing but blanks is
        // left on the line.
        if (m_in >> out) return true;
        return fail("a word is missing");
    }
    bool integer(long& out, long low, long high) {
        std::string w;
        if (!word(w)) return false;
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(w.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "12x" leaves `end` on the x and is
        // refused; errno catches a number too large for a long. `out` keeps its old value on
        // failure.
        if (errno || *end || w.empty() || v < low || v > high) {
            return fail("\"" + w + "\" is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        }
        out = v;
        return true;
    }
    bool integer(int& out, long low, long high) {
        long v = 0;
        if (!integer(v, low, high)) return false;
        // The cast loses nothing as long as the caller's range fits an int, so keep `low` and
        // `high` within it.
        out = static_cast<int>(v);
        return true;
    }
    bool hex(std::uint64_t& out) {
        std::string w;
        if (!word(w)) return false;
        errno = 0;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(w.c_str(), &end, 16);
        // strtoull accepts a minus sign and wraps the value round, so the sign is refused here.
        // Sixteen digits fill 64 bits; longer words are refused even when the extra digits are
        // zeros.
        if (errno || *end || w.empty() || w.size() > 16 || w[0] == '-') {
            return fail("\"" + w + "\" is not a hexadecimal number");
        }
        out = v;
        return true;
    }
    bool number(float& out) {
        std::string w;
        if (!word(w)) return false;
        return parseFloat(w, out);
    }
    bool parseFloat(const std::string& w, float& out) {
        errno = 0;
        char* end = nullptr;
        const float v = std::strtof(w.c_str(), &end);
        // strtof also reads "inf" and "nan", which isfinite turns away. The empty test matters for
        // parseUnit, which passes pieces that may be empty, as in "1,2,,4,5".
        if (errno || *end || w.empty() || !std::isfinite(v)) {
            return fail("\"" + w + "\" is not a number");
        }
        out = v;
        return true;
    }
    template <std::size_t N>
    bool choice(int& out, const char* const (&names)[N]) {
        std::string w;
        if (!word(w)) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (w == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
        }
        return fail("\"" + w + "\" is not one of the expected words");
    }
    // key=value with the key `name`.
    bool field(const char* name, std::string& value) {
        std::string w;
        if (!word(w)) return false;
        const std::string prefix = std::string(name) + "=";
        // The "=" is part of the comparison, so "scores=5" does not pass for "score". With
        // "score=1200" the value is "1200".
        if (w.compare(0, prefix.size(), prefix) != 0) {
            return fail("\"" + w + "\" where " + prefix + "... belongs");
        }
        value = w.substr(prefix.size());
        return true;
    }
    bool field(const char* name, int& out) {
        std::string v;
        if (!field(name, v)) return false;
        // The value gets a reader of its own, and its error is copied here with the field's name
        // in front.
        Words inner(v);
        if (inner.integer(out, -2147483647L - 1, 2147483647L)) return true;
        return fail(std::string(name) + ": " + inner.error());
    }
    bool done() {
        std::string extra;
        // Trailing blanks pass, but another word makes the line invalid.
        if (m_in >> extra) return fail("unexpected \"" + extra + "\" at the end");
        return true;
    }
    // What is left of the line after one space.
    std::string rest() {
        std::string text;
        std::getline(m_in, text);
        // Only the separating space goes, so a saved text that itself begins with spaces keeps
        // them.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        return text;
    }
    bool fail(const std::string& why) {
        // Later failures are often consequences of the first, so the first message stays.
        // Returning false lets callers write "return fail(...)".
        if (m_error.empty()) m_error = why;
        return false;
    }
    const std::string& error() const { return m_error; }

private:
    std::istringstream m_in;
    std::string m_error;
};

// Takes one group of five values joined by commas. Errors go to `words`, the reader of the whole
// line, because that is the one readReplay asks for its message.
bool parseUnit(const std::string& text, BattleState::Unit& u, Words& words) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    if (parts.size() != 5) return words.fail("unit \"" + text + "\" is not group,id,x,y,life");
    Words group(parts[0]), id(parts[1]);
    if (!group.integer(u.group, 0, 2) || !id.integer(u.id, -2147483647L - 1, 2147483647L)) {
        // The id is not tried once the group has failed, so one of the two errors is empty and the
        // joined text is a single message.
        return words.fail("unit \"" + text + "\": " + group.error() + id.error());
    }
    return words.parseFloat(parts[2], u.x) && words.parseFloat(parts[3], u.y) &&
           words.parseFloat(parts[4], u.life);
}

bool parseCheck(Words& w, Replay::Check& c) {
    BattleState& s = c.state;
    std::string draws, lrand, units;
    // Reads in the order checkLine writes and stops at the first field that fails. Draws and
    // lrand48 are taken as text first because they do not fit the int version of field().
    if (!w.integer(c.frame, 1, 1L << 40) || !w.hex(c.hash) || !w.field("score", s.score) ||
        !w.field("coins", s.coins) || !w.field("bombs", s.bombs) ||
        !w.field("shields", s.shields) || !w.field("kills", s.kills) ||
        !w.field("revives", s.revives) || !w.field("draws", draws) || !w.field("lrand48", lrand) ||
        !w.word(units)) {
        return false;
    }
    Words d(draws), l(lrand);
    long drawCount = 0;
    if (!d.integer(drawCount, 0, 1L << 62) || !l.hex(s.lrand48State)) {
        return w.fail("draws or lrand48: " + d.error() + l.error());
    }
    // The value was read as signed with a lower limit of 0, so the change to unsigned keeps it.
    s.randomDraws = static_cast<std::uint64_t>(drawCount);
    if (units != "units") return w.fail("\"" + units + "\" where \"units\" belongs");
    for (std::string unit; w.word(unit);) {
        BattleState::Unit u;
        if (!parseUnit(unit, u, w)) return false;
        s.units.push_back(u);
    }
    return true;
}

bool parseEvent(const std::string& word, Words& w, Replay::Event& e) {
    // The same upper limit applies to check lines and to the end line.
    const long kLastFrame = 1L << 40;
    if (!w.integer(e.frame, 1, kLastFrame)) return false;
    if (word == "touch") {
        e.kind = Kind::Touch;
        return w.choice(e.phase, kPhases) && w.integer(e.id, -2147483647L - 1, 2147483647L) &&
               w.number(e.x) && w.number(e.y);
    }
    if (word == "key") {
        e.kind = Kind::Key;
        return w.choice(e.value, kKeys);
    }
    if (word == "menu-move") {
        e.kind = Kind::MenuMove;
        return w.choice(e.value, kDirections);
    }
    if (word == "focus" || word == "visible") {
        e.kind = word == "focus" ? Kind::Focus : Kind::Visible;
        return w.integer(e.value, 0, 1);
    }
    // Reached by the three events that carry nothing but a frame. Any word not handled above
    // becomes MenuConfirm, so the caller must have passed it through isEvent first.
    e.kind = word == "bomb" ? Kind::Bomb : word == "pause" ? Kind::Pause : Kind::MenuConfirm;
    return true;
}

// A new kind of event needs its word here as well as in eventLine and parseEvent, or readReplay
// reports it as an unknown entry.
bool isEvent(const std::string& word) {
    return word == "touch" || word == "key" || word == "bomb" || word == "pause" ||
           word == "menu-move" || word == "menu-confirm" || word == "focus" || word == "visible";
}

}  // namespace

bool writeReplay(const std::string& path, const Replay& r, std::string& error) {
    std::ostringstream out;
    out << kMagic << ' ' << Replay::kVersion << '\n';
    out << engine::format("content %016" PRIx64 "\n", r.contentHash);
    for (const Replay::ContentFile& f : r.content) {
        // The path comes last because it may contain spaces; the reader takes the whole rest of
        // the line.
        out << engine::format("file %016" PRIx64 " ", f.hash) << f.path << '\n';
    }
    out << "seed " << (r.seed ? std::to_string(*r.seed) : std::string("none")) << '\n';
    out << "battle " << r.gate << ' ' << (r.mode == 1 ? "boss" : "mission") << ' ' << r.difficulty
        << ' ' << r.plane << ' ' << (r.autoClose ? 1 : 0) << '\n';
    for (const Replay::SavedValue& v : r.save) {
        out << "save " << typeName(v.type) << ' ' << v.name << ' ' << escaped(v.value) << '\n';
    }
    // Events and checks in frame order, a frame's events before its check.
    std::size_t next = 0;
    for (const Replay::Check& c : r.checks) {
        // With checks at 60 and 120 and events at 59, 60 and 61, the order is 59, 60, check 60,
        // 61, check 120. Both lists must already be sorted by frame, since readReplay refuses
        // frames that go backwards.
        for (; next < r.events.size() && r.events[next].frame <= c.frame; ++next) {
            out << eventLine(r.events[next]) << '\n';
        }
        out << checkLine(c) << '\n';
    }
    // Inputs later than the last check, or all of them when there are no checks.
    for (; next < r.events.size(); ++next) out << eventLine(r.events[next]) << '\n';
    out << "end " << r.frames << (r.endedByItself ? " ended" : " stopped") << '\n';

    // The temporary file sits beside the target, so the rename stays within one folder.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        // Closing before the test flushes the buffer, so a write that fails only at that point, as
        // on a full disk, is noticed too.
        file.close();
        if (!file) {
            error = "cannot write \"" + temporary + "\"";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the removal, which reuses `ec` and would overwrite the
        // reason.
        error = "cannot write \"" + path + "\": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool readReplay(const std::string& path, Replay& r, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open \"" + path + "\"";
        return false;
    }
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    // Clears whatever the caller's object held, since the lists below are only appended to.
    r = Replay{};
    std::string line;
    long number = 0;
    // Every line the writer writes ends in a line break: a file without one at its end
    // was cut off in the middle of a line.
    if (!text.empty() && text.back() != '\n') {
        number = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
        error = path + ":" + std::to_string(number) +
                ": the file is cut short: its last line is incomplete";
        return false;
    }
    std::istringstream lines(text);
    // Captures `number` by reference, so the message names the line being read when it is called.
    auto failAt = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    if (!std::getline(lines, line)) {
        number = 1;
        return failAt("empty file, not a replay");
    }
    number = 1;
    {
        Words w(line);
        std::string magic;
        long version = 0;
        if (!w.word(magic) || magic != kMagic)
            return failAt("not a replay (no \"" + std::string(kMagic) + "\" header)");
        if (!w.integer(version, 0, 1L << 30)) return failAt("no format version: " + w.error());
        // Tested before the other lines are parsed, so a file of another version gets this message
        // rather than a complaint about some line.
        if (version != Replay::kVersion) {
            return failAt("replay format version " + std::to_string(version) +
                          "; this program reads version " + std::to_string(Replay::kVersion) +
                          " (record it again)");
        }
    }
    // The defaults in Replay look like real values, so these flags record whether the header lines
    // were there; they are tested after the loop.
    bool ended = false, sawContent = false, sawSeed = false, sawBattle = false;
    long lastFrame = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (ended) return failAt("text after the end line");
        Words w(line);
        std::string word;
        if (!w.word(word)) return failAt("empty line");
        bool ok = true;
        if (word == "content") {
            sawContent = true;
            ok = w.hex(r.contentHash) && w.done();
        } else if (word == "file") {
            Replay::ContentFile f;
            ok = w.hex(f.hash);
            f.path = w.rest();
            if (ok && f.path.empty()) ok = w.fail("no file name");
            r.content.push_back(f);
        } else if (word == "seed") {
            sawSeed = true;
            std::string v;
            ok = w.word(v) && w.done();
            // For "none" the seed stays empty, which keeps it distinct from a seed of 0.
            if (ok && v != "none") {
                Words n(v);
                long seed = 0;
                ok = n.integer(seed, -(1L << 62), 1L << 62) || w.fail(n.error());
                r.seed = seed;
            }
        } else if (word == "battle") {
            sawBattle = true;
            int mode = 0;
            // Position 1 must be "boss", because writeReplay writes that word for mode 1.
            constexpr const char* kModes[] = {"mission", "boss"};
            ok = w.integer(r.gate, 0, 6) && w.choice(mode, kModes) &&
                 w.integer(r.difficulty, 0, 99) && w.integer(r.plane, -1, 3);
            int autoClose = 0;
            ok = ok && w.integer(autoClose, 0, 1) && w.done();
            r.mode = mode;
            r.autoClose = autoClose == 1;
        } else if (word == "save") {
            Replay::SavedValue v;
            constexpr const char* kTypes[] = {"int", "bool", "text"};
            int type = 0;
            ok = w.choice(type, kTypes) && w.word(v.name);
            v.type = static_cast<Replay::SavedValue::Type>(type);
            // The value is taken raw and unescaped afterwards; it may be empty or contain spaces.
            const std::string value = w.rest();
            if (ok && !unescaped(value, v.value)) ok = w.fail("a broken \\ escape");
            if (ok && v.type != Replay::SavedValue::Type::Text) {
                // Int and Bool values stay stored as text, but must read as one number in range,
                // so a Bool of "2" or an Int of "1 2" is refused.
                Words n(v.value);
                long parsed = 0;
                ok = n.integer(parsed,
                               v.type == Replay::SavedValue::Type::Bool ? 0 : -2147483647L - 1,
                               v.type == Replay::SavedValue::Type::Bool ? 1 : 2147483647L) &&
                     n.done();
                if (!ok) w.fail(v.name + ": " + n.error());
            }
            r.save.push_back(v);
        } else if (isEvent(word)) {
            Replay::Event e;
            ok = parseEvent(word, w, e) && w.done();
            // Several events may share a frame, so an equal frame passes; frame 60 after frame 61
            // does not.
            if (ok && e.frame < lastFrame) {
                ok = w.fail("frame " + std::to_string(e.frame) + " after frame " +
                            std::to_string(lastFrame));
            }
            lastFrame = e.frame;
            r.events.push_back(e);
        } else if (word == "check") {
            Replay::Check c;
            ok = parseCheck(w, c);
            if (ok &&
                (c.frame < lastFrame || (!r.checks.empty() && c.frame <= r.checks.back().frame))) {
                ok = w.fail("check of frame " + std::to_string(c.frame) + " out of order");
            }
            // Later events are measured against the check too: after a check at frame 120, an
            // event at 119 is refused.
            lastFrame = c.frame;
            r.checks.push_back(c);
        } else if (word == "end") {
            int how = 0;
            // The position doubles as the flag: 1, "ended", sets endedByItself.
            constexpr const char* kEndings[] = {"stopped", "ended"};
            ok = w.integer(r.frames, 0, 1L << 40) && w.choice(how, kEndings) && w.done();
            r.endedByItself = how == 1;
            // The run must reach at least its last event or check; a last entry at exactly
            // `frames` is accepted.
            if (ok && r.frames < lastFrame) {
                ok = w.fail("ends at frame " + std::to_string(r.frames) +
                            " before its last entry (frame " + std::to_string(lastFrame) + ")");
            }
            ended = true;
        } else {
            ok = w.fail("unknown entry \"" + word + "\"");
        }
        // Entries are appended before this test, so on failure the replay can already hold the
        // line that was refused.
        if (!ok) return failAt(w.error());
    }
    // Catches a file cut exactly between two lines, which the test for a final line break lets
    // through.
    if (!ended) {
        return failAt("the file is cut short: no end line (the recording did not finish)");
    }
    if (!sawContent || !sawSeed || !sawBattle) {
        return failAt("the header lacks its content, seed or battle line");
    }
    return true;
}

}  // namespace host
