/*
 * Writes a text list of a folder's files with their sizes and digests, and later reads that list
 * back to find the first file that no longer matches. digestListText and folderDamage both take
 * their digests from fileDigest and print them through hex, so the two sides can be compared as
 * strings. readList accepts only the layout that digestListText produces, so a change to the
 * layout has to be made in both. Nothing is kept between calls.
 */
#include "FolderDigests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace baize::assetgen {

namespace {

namespace fs = std::filesystem;

// Compared whole with the first line of a list, so changing this text makes folderDamage reject
// lists written before the change.
constexpr const char* kHeader = "baize-assetgen digests 1";

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t rotateLeft(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

// Both multipliers are odd, so for a given state two different words lead to different states, and
// for a given word two different states stay different. Files of equal length that differ in a
// single word therefore never share a digest.
std::uint64_t step(std::uint64_t state, std::uint64_t word) {
    state += word * kPrime2;
    return rotateLeft(state, 31) * kPrime1;
}

// Spreads every bit of the state over the whole result.
std::uint64_t finish(std::uint64_t v) {
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDull;
    v ^= v >> 33;
    v *= 0xC4CEB9FE1A85EC53ull;
    v ^= v >> 33;
    return v;
}

// Pads with zeros to sixteen digits; readList relies on this when it expects the first space at
// index 16.
std::string hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

struct Listed {
    std::string digest;
    std::uintmax_t size = 0;
    std::string path;
};

// The list's lines, or why it cannot be trusted.
std::optional<std::vector<Listed>> readList(const fs::path& file, std::string* why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *why = std::string(kDigestListPath) + " is missing";
        return std::nullopt;
    }
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        *why = std::string(kDigestListPath) + " is not a digest list";
        return std::nullopt;
    }
    std::vector<Listed> listed;
    while (std::getline(in, line)) {
        if (line.rfind("end ", 0) == 0) {
            // The count closes the list, so a list cut short at a line's end is told too.
            std::string rest;
            if (line.substr(4) != std::to_string(listed.size()) || std::getline(in, rest)) break;
            return listed;
        }
        // DIGEST SIZE PATH, the path to the end of the line (it may hold spaces).
        const std::size_t first = line.find(' ');
        const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        // For "00000000000000ff 42 a b.png" first is 16 and second is 19, which gives size 42 and
        // path "a b.png". A line without a space has first at npos and fails the same test.
        if (first != 16 || second == std::string::npos || second + 1 >= line.size()) break;
        Listed entry;
        entry.digest = line.substr(0, first);
        const std::string size = line.substr(first + 1, second - first - 1);
        // std::stoull would skip leading blanks, take a sign and stop quietly at the first other
        // character, so only plain digits may reach it.
        if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) break;
        entry.size = std::stoull(size);
        entry.path = line.substr(second + 1);
        listed.push_back(std::move(entry));
    }
    *why = std::string(kDigestListPath) + " is cut short or malformed";
    return std::nullopt;
}

}  // namespace

std::uint64_t fileDigest(const fs::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // A multiple of eight, so the words fall the same way whatever the reads return.
    std::vector<unsigned char> block(1u << 20);
    std::uint64_t state = kPrime1;
    std::uint64_t total = 0;
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
        total += got;
        std::size_t at = 0;
        for (; at + 8 <= got; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, block.data() + at, 8);
            state = step(state, word);
        }
        if (at < got) {
            // Only a file's last read ends inside a word: the rest of that word is zeros.
            std::uint64_t word = 0;
            std::memcpy(&word, block.data() + at, got - at);
            state = step(state, word);
        }
        if (got < block.size()) break;
    }
    if (std::ferror(in.get())) throw std::runtime_error("cannot read " + file.string());
    // The zeros that fill the last word give a 9-byte file the same state as a 16-byte file with
    // those zeros written out; mixing in the byte count tells the two apart.
    return finish(state ^ (total * kPrime2));
}

std::string digestListText(const fs::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().lexically_relative(folder).generic_string();
        // The list cannot hold its own digest, since writing the digest would change it.
        if (path != kDigestListPath) paths.push_back(path);
    }
    // Directory iteration has no set order; sorting makes the same folder give the same text.
    std::sort(paths.begin(), paths.end());
    std::string text = std::string(kHeader) + "\n";
    for (const std::string& path : paths) {
        if (path.find('\n') != std::string::npos) throw std::runtime_error("a file name holds a line break: " + path);
        text += hex(fileDigest(folder / path)) + " " + std::to_string(fs::file_size(folder / path)) + " " + path + "\n";
    }
    text += "end " + std::to_string(paths.size()) + "\n";
    return text;
}

std::optional<std::string> folderDamage(const fs::path& folder) {
    std::string why;
    const auto listed = readList(folder / kDigestListPath, &why);
    if (!listed) return why;
    for (const Listed& entry : *listed) {
        const fs::path file = folder / entry.path;
        std::error_code ec;
        // The error_code overloads turn a failed lookup into a returned reason instead of an
        // exception.
        if (!fs::is_regular_file(file, ec)) return entry.path + " is missing";
        // The size first: it tells a cut file without reading it.
        const std::uintmax_t size = fs::file_size(file, ec);
        if (ec || size != entry.size) return entry.path + " is cut short or has grown";
        try {
            if (hex(fileDigest(file)) != entry.digest) return entry.path + " has changed";
        } catch (const std::exception&) {
            return entry.path + " cannot be read";
        }
    }
    return std::nullopt;
}

}  // namespace baize::assetgen
