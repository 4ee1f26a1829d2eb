// The list of what a run wrote into the asset folder: every file with its size and a 64-bit
// digest of its bytes, written last, after the manifest. The build checks the folder against
// it on every run and makes the folder again when a file is missing, cut short or changed, so
// that a damaged install is mended by the next build, not only by a changed generator.
//
// The digest tells accidental damage (a disk, a careless copy, an edit by hand) from the
// file written, with a chance of two different contents agreeing of about one in 2^64; it is
// no defence against someone who means to forge a file. It reads eight bytes per step, so the
// check of the whole folder costs a no-change build a few tens of milliseconds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace baize::assetgen {

// Where the list lies, under the asset folder.
inline constexpr const char* kDigestListPath = "manifest/digests.txt";

// Throws std::runtime_error when the file cannot be read.
std::uint64_t fileDigest(const std::filesystem::path& file);

// The list for every regular file under `folder` but the list itself, in path order.
std::string digestListText(const std::filesystem::path& folder);

// Why the folder is not what its list says (a file missing, of another size or another digest,
// the list itself missing, cut short or malformed), or nothing when every listed file is as
// written. Files the list does not name are not looked at.
std::optional<std::string> folderDamage(const std::filesystem::path& folder);

}  // namespace baize::assetgen
