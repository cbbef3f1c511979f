/*
 * Finds message texts by matching patterns over C++ source text, without compiling it.
 * MessagesInSources first has Sources load the .cpp and .h files and index their text constants
 * and text-building functions, and only then looks for message box calls, since a call may use
 * names from a file read later. Each call's arguments are cut out by bracket matching and passed
 * to Collect, which follows literals, constants, called functions and local variables, calling
 * itself for the last two. The texts found are split into trimmed lines, which gather in the
 * message's parts.
 */
#include "SourceMessages.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace kalvio::test {

namespace fs = std::filesystem;

namespace {

struct SourceFile {
    fs::path path;
    std::string text;
};

// A file that cannot be opened reads as empty text, so it adds no names and no messages.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Unescape(const std::string& literal) {
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const char next = literal[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return text;
}

// The fixed parts of a text: its lines, trimmed.
void AddParts(const std::string& text, std::vector<std::string>& parts) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Colons go with the blanks, so a part such as "Файл: " that is followed by a file name is
        // looked for as "Файл". A line of nothing but these characters is dropped.
        const auto first = line.find_first_not_of(" \t:");
        const auto last = line.find_last_not_of(" \t:");
        if (first == std::string::npos) continue;
        line = line.substr(first, last - first + 1);
        // Texts without a Cyrillic letter are paths, formats and commands, not words shown.
        if (std::any_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; })) parts.push_back(line);
    }
}

// Adjacent literals joined, as the compiler joins them.
const std::regex kLiteralRun(R"re(((?:"(?:[^"\\\n]|\\.)*"\s*)+))re");
// Captures what stands between the quotes. A backslash takes the next character with it, so an
// escaped quote does not end the literal.
const std::regex kLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");

std::string JoinLiterals(const std::string& run) {
    std::string text;
    for (std::sregex_iterator it(run.begin(), run.end(), kLiteral), end; it != end; ++it) text += Unescape((*it)[1]);
    return text;
}

// From `open` (just after an opening bracket) to the matching closing one.
std::string Bracketed(const std::string& text, std::size_t open, char opening, char closing) {
    // The opening bracket is already behind `open`, so the count starts at one: in `a(b)c)` it
    // goes to 2, back to 1, and reaches 0 at the last bracket, giving `a(b)c`.
    int depth = 1;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string literal are text and must not change the depth; the character
        // after a backslash is skipped so that an escaped quote does not end the literal early.
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            return text.substr(open, i - open);
        }
    }
    // Without a matching bracket the rest of the text is returned.
    return text.substr(open);
}

// The loaded sources with two indexes by name, built once in the constructor and only read
// afterwards. It turns an expression into the texts it can show.
class Sources {
public:
    explicit Sources(const fs::path& root) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files_.push_back({entry.path(), ReadAll(entry.path())});
        }
        static const std::regex constant(R"re(\b(k[A-Z]\w*)(?:\[\])?\s*=\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+))re");
        // The body's brace must follow the parameter list, which keeps declarations ending in a
        // semicolon out. The match ends just after that brace, where Bracketed expects to start.
        static const std::regex function(R"re(std::string\s+(?:\w+::)*([A-Z]\w*)\s*\([^;{]*\)\s*\{)re");
        for (const SourceFile& file : files_) {
            for (std::sregex_iterator it(file.text.begin(), file.text.end(), constant), end; it != end; ++it)
                constants_[(*it)[1]].push_back({file.path, JoinLiterals((*it)[2])});
            for (std::sregex_iterator it(file.text.begin(), file.text.end(), function), end; it != end; ++it) {
                const std::size_t body = static_cast<std::size_t>(it->position() + it->length());
                // Bodies under one name are joined, whatever their class or file, so a call to an
                // overloaded function yields the texts of all its overloads.
                functions_[(*it)[1]] += Bracketed(file.text, body, '{', '}');
            }
        }
    }

    const std::vector<SourceFile>& Files() const { return files_; }

    // The texts an expression of `file` stands for.
    void Collect(const std::string& expression, const SourceFile& file, std::vector<std::string>& parts,
                 int depth = 0) const {
        // Expressions are followed three steps beyond the call itself. This also ends the
        // recursion when a function calls itself or a local is found in its own initializer.
        if (depth > 3) return;
        for (std::sregex_iterator it(expression.begin(), expression.end(), kLiteralRun), end; it != end; ++it)
            AddParts(JoinLiterals((*it)[1]), parts);
        static const std::regex name(R"re(\b([A-Za-z_]\w*)\b(\s*\()?)re");
        // Literals are blanked out before names are looked for, or words inside a text would be
        // taken for variables and functions.
        const std::string code = std::regex_replace(expression, kLiteralRun, " ");
        for (std::sregex_iterator it(code.begin(), code.end(), name), end; it != end; ++it) {
            const std::string word = (*it)[1];
            const bool called = (*it)[2].matched;
            if (called) {
                // Calls to functions not in the index, such as std::to_string, add nothing: their
                // results are placeholders between the fixed parts.
                if (const auto f = functions_.find(word); f != functions_.end())
                    Collect(f->second, file, parts, depth + 1);
            } else if (word.size() > 1 && word[0] == 'k' && std::isupper(static_cast<unsigned char>(word[1]))) {
                AddConstant(word, file, parts);
            } else if (std::islower(static_cast<unsigned char>(word[0]))) {
                // A local text picked from constants: `const char* refusal = a ? kX : kY;`.
                const std::regex local("(?:const char\\*|std::string|auto)\\s+" + word + "\\s*=([^;]*);");
                std::smatch match;
                if (std::regex_search(file.text, match, local)) Collect(match[1], file, parts, depth + 1);
            }
        }
    }

private:
    struct Constant {
        fs::path file;
        std::string text;
    };

    // A name means its own file's constant, or its header's; failing both, any of that name.
    void AddConstant(const std::string& name, const SourceFile& file, std::vector<std::string>& parts) const {
        // Several files may define a constant of the same name, so the index holds a list with the
        // path of each. For a call in ui/A.cpp, those in ui/A.cpp and ui/A.h are near. If there
        // are none, the texts of all its namesakes are added rather than one picked by guess.
        const auto found = constants_.find(name);
        if (found == constants_.end()) return;
        std::vector<const Constant*> near;
        for (const Constant& c : found->second)
            if (c.file.parent_path() == file.path.parent_path() && c.file.stem() == file.path.stem())
                near.push_back(&c);
        if (near.empty())
            for (const Constant& c : found->second) near.push_back(&c);
        for (const Constant* c : near) AddParts(c->text, parts);
    }

    std::vector<SourceFile> files_;
    std::map<std::string, std::vector<Constant>> constants_;
    std::map<std::string, std::string> functions_;
};

int LineOf(const std::string& text, std::size_t position) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

}  // namespace

std::vector<SourceMessage> MessagesInSources(const fs::path& root) {
    const Sources sources(root);
    std::vector<SourceMessage> messages;
    static const std::regex call(R"re(\b(ShowMessage|ShowInformation)\s*\()re");
    for (const SourceFile& file : sources.Files()) {
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), call), end; it != end; ++it) {
            const std::size_t open = static_cast<std::size_t>(it->position() + it->length());
            const std::string argument = Bracketed(file.text, open, '(', ')');
            // The declaration and definition of the box itself are not messages.
            if (argument.find("const std::string&") != std::string::npos) continue;
            // The line is that of the call's name, even when its arguments run over several lines.
            SourceMessage message{{},
                                  fs::relative(file.path, root).string() + ":" +
                                      std::to_string(LineOf(file.text, static_cast<std::size_t>(it->position())))};
            // A call whose arguments yield no fixed part still becomes a message, with empty
            // parts.
            sources.Collect(argument, file, message.parts);
            messages.push_back(std::move(message));
        }
        if (file.path.filename() == "LinkMessages.h") {
            // The whole header is collected as if it were one expression, so its texts form a
            // single message, and `where` holds just the path, as there is no call to point to.
            SourceMessage message{{}, fs::relative(file.path, root).string()};
            sources.Collect(file.text, file, message.parts);
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

}  // namespace kalvio::test
