/*
 * Turns command-line arguments into a GeneratorOptions in two passes. The first replaces an
 * --args-file option with the lines of its file, at the same position; the second reads the
 * flattened list from left to right, so later values override earlier ones. Bad input ends in an
 * exception, not in partly filled options.
 */
#include "GeneratorOptions.h"

#include <fstream>
#include <stdexcept>

namespace baize::assetgen {

namespace {

// One argument per line, with no quoting or trimming: a line "my assets" stays a single argument.
// A trailing carriage return is dropped so that files with Windows line ends read the same.
std::vector<std::string> readArgsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::invalid_argument("cannot read args file " + file.string());
    std::vector<std::string> args;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) args.push_back(line);
    }
    return args;
}

std::pair<std::string, std::filesystem::path> splitKeyValue(const std::string& option,
                                                            const std::string& value) {
    // Splits at the first '=', so "script=/a=b.otf" gives the key "script" and the path
    // "/a=b.otf".
    const auto eq = value.find('=');
    if (eq == std::string::npos || eq == 0) {
        throw std::invalid_argument(option + " expects KEY=PATH, got '" + value + "'");
    }
    return {value.substr(0, eq), value.substr(eq + 1)};
}

}  // namespace

GeneratorOptions parseGeneratorOptions(const std::vector<std::string>& input) {
    std::vector<std::string> args;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == "--args-file") {
            if (i + 1 >= input.size()) throw std::invalid_argument("--args-file needs a file");
            // The lines are not expanded again, so an --args-file option inside the file reaches
            // the second pass and is refused there as unknown.
            for (std::string& a : readArgsFile(input[++i])) args.push_back(std::move(a));
        } else {
            args.push_back(input[i]);
        }
    }

    GeneratorOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value, so the loop does not read it as an option. a stays bound to the
        // option itself, which keeps the error message right.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--out") {
            options.outDir = value();
        } else if (a == "--font") {
            // A later --font for the same role wins, so a command line can override the
            // build's args file.
            auto [role, path] = splitKeyValue(a, value());
            options.fonts.insert_or_assign(role, path);
        } else if (a == "--licence") {
            auto [package, path] = splitKeyValue(a, value());
            options.licences.insert_or_assign(package, path);
        } else if (a == "--jobs") {
            options.jobs = std::stoi(value());
        } else if (a == "--no-contact-sheet") {
            options.contactSheet = false;
        } else if (a == "--unless-whole") {
            options.unlessWhole = true;
        } else {
            throw std::invalid_argument("unknown argument '" + a + "'");
        }
    }
    // Checked only after the loop, since --out may stand anywhere, even in an args file.
    if (options.outDir.empty()) throw std::invalid_argument("--out DIR is required");
    return options;
}

}  // namespace baize::assetgen
