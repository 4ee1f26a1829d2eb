/*
 * Builds the whole asset folder from the three tables of the catalog. One run checks the fonts and
 * the ids, clears the output folder, and then lets a pool of threads paint pictures and synthesize
 * sounds, taking jobs from a shared counter. Fonts, the optional contact sheet, the manifest and
 * the digest list follow on the calling thread, and only if no job failed. The result is 0 on
 * success or when the folder is already whole, 2 when the fonts or the output folder are refused,
 * and 1 when errors were collected later.
 */
#include "AssetGenerator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "AssetCatalog.h"
#include "ContactSheet.h"
#include "FolderDigests.h"
#include "FontInstaller.h"
#include "ImageFiles.h"
#include "ManifestWriter.h"
#include "OggVorbisEncoder.h"
#include "SeededRandom.h"

namespace baize::assetgen {

namespace {

namespace fs = std::filesystem;

// Removes what an earlier run left, so a picture dropped from the table does not linger
// unlisted. Only the generator's own folders and root files are touched, and a folder that
// holds anything else is refused: --out pointing at the wrong place must not delete it.
void clearOutput(const fs::path& out, const std::vector<PictureEntry>& pictures) {
    std::set<std::string> ours = {"manifest", "img", "share", "fonts", "sfx", "contact-sheet.png"};
    for (const PictureEntry& p : pictures) {
        // A path without a slash is a file directly in the output folder, for example
        // popupbg_new.png; the others are covered by their folder's name.
        if (p.path.find('/') == std::string::npos) ours.insert(p.path);
    }
    // The scan finishes before anything is removed, so a refused folder is left as it was. It
    // looks at top-level names; whatever lies inside the listed folders goes with them.
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (!ours.count(name)) {
            throw std::runtime_error("the output folder " + out.string() +
                                     " holds files the generator did not write (" + name +
                                     "); choose an empty or earlier asset folder");
        }
    }
    // remove_all() does not treat a missing path as an error, so an empty or half-made folder
    // passes too.
    for (const std::string& name : ours) fs::remove_all(out / name);
}

bool isJpeg(const std::string& path) {
    // The length test keeps size() - 4 from wrapping around on short paths. The match is
    // case-sensitive: "a.jpg" is JPEG, "a.JPG" would be written as PNG.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
}

void checkUnique(const std::vector<PictureEntry>& pictures, const std::vector<AliasEntry>& aliases,
                 const std::vector<SoundEntry>& sounds) {
    std::set<std::string> ids;
    // One set serves all three tables, so an alias or sound that repeats a picture's id is caught
    // as well as a repeat within one table.
    auto claim = [&](const std::string& id) {
        if (!ids.insert(id).second) throw std::logic_error("asset id listed twice: " + id);
    };
    for (const auto& p : pictures) claim(p.id);
    for (const auto& a : aliases) claim(a.id);
    for (const auto& s : sounds) claim(s.id);
}

}  // namespace

AssetGenerator::AssetGenerator(GeneratorOptions options) : options_(std::move(options)) {}

int AssetGenerator::run() {
    const auto started = std::chrono::steady_clock::now();
    // No damage means the folder is whole, and the run ends before it reads the fonts or touches a
    // file.
    if (options_.unlessWhole) {
        const std::optional<std::string> damage = folderDamage(options_.outDir);
        if (!damage) return 0;
        std::cout << "baize-assetgen: " << options_.outDir.string() << ": " << *damage
                  << "; making the asset folder again" << std::endl;
    }
    const FontInstaller fonts(options_.fonts, options_.licences);
    try {
        // Fonts and ids are checked before clearOutput(), so that bad input does not cost the user
        // the existing folder.
        fonts.validate();
    } catch (const std::exception& e) {
        std::cerr << "baize-assetgen: " << e.what();
        return 2;
    }

    const std::vector<PictureEntry> pictures = pictureTable();
    const std::vector<AliasEntry> aliases = aliasTable();
    const std::vector<SoundEntry> sounds = soundTable();
    checkUnique(pictures, aliases, sounds);

    const fs::path out = options_.outDir;
    try {
        // Must come first: the directory scan in clearOutput() throws if the folder does not
        // exist.
        fs::create_directories(out);
        clearOutput(out, pictures);
    } catch (const std::exception& e) {
        std::cerr << "baize-assetgen: " << e.what() << "\n";
        return 2;
    }

    // Work items: pictures first (the table and ball textures are the slowest), then sounds.
    const std::size_t jobCount = pictures.size() + sounds.size();
    // Largest pictures first, so the slowest jobs do not start last and hold up the end.
    std::vector<std::size_t> order(jobCount);
    // A value below pictures.size() is a picture's index; from there on, subtracting
    // pictures.size() gives the sound's index.
    for (std::size_t i = 0; i < jobCount; ++i) order[i] = i;
    // Sorts the picture part alone and leaves the sounds behind it. The 1024x768 title page
    // (786432 pixels) goes ahead of the 1024x512 table pictures (524288); equal areas keep their
    // table order.
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(pictures.size()),
                     [&](std::size_t a, std::size_t b) {
                         return pictures[a].width * pictures[a].height >
                                pictures[b].width * pictures[b].height;
                     });
    // Sized before the threads start and never resized, and each job fills just its own slot, so
    // the workers need no lock here. The error list is shared and does need one.
    std::vector<std::optional<Raster>> rasters(pictures.size());
    std::vector<std::string> errors;
    std::mutex errorMutex;
    std::atomic<std::size_t> nextJob{0};
    const std::vector<FaceFile> faces = fonts.faceFiles();

    auto worker = [&]() {
        // One text painter per thread, as ArtContext requires. If it cannot be made, this worker
        // stops, and the recorded error makes the run fail.
        std::optional<TextPainter> text;
        try {
            text.emplace(faces);
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(errorMutex);
            errors.push_back(std::string("fonts: ") + e.what());
            return;
        }
        const ArtContext context{*text};
        // The atomic increment gives each position to one worker. At the end each worker draws one
        // number past the last job, which ends its loop.
        for (std::size_t next = nextJob++; next < jobCount; next = nextJob++) {
            const std::size_t job = order[next];
            // Declared outside the try block so that the handler can name the job that failed.
            std::string id;
            try {
                if (job < pictures.size()) {
                    const PictureEntry& picture = pictures[job];
                    id = picture.id;
                    Raster raster = picture.paint(context, picture.width, picture.height);
                    // The table's size is the one the rest of the run relies on, so a painter that
                    // returns another size fails its job before a file is written.
                    if (raster.width() != picture.width || raster.height() != picture.height) {
                        throw std::logic_error("painter made " + std::to_string(raster.width()) +
                                               "x" + std::to_string(raster.height()));
                    }
                    const fs::path file = out / picture.path;
                    // Several workers may ask for the same folder at once; one that already exists
                    // is not an error.
                    fs::create_directories(file.parent_path());
                    if (isJpeg(picture.path)) {
                        writeJpeg(raster, file, 90);
                    } else {
                        writePng(raster, file);
                    }
                    // Kept for the contact sheet, and moved only after the file has been written
                    // from it.
                    rasters[job].emplace(std::move(raster));
                } else {
                    const SoundEntry& sound = sounds[job - pictures.size()];
                    id = sound.id;
                    const fs::path file = out / sound.id;
                    fs::create_directories(file.parent_path());
                    // The mask keeps the low 31 bits, so the int is never negative. Deriving the
                    // serial from the id makes it independent of thread timing.
                    const int serial =
                        static_cast<int>(SeededRandom::hashName(sound.id) & 0x7FFFFFFF);
                    writeOggVorbis(sound.synthesize(), file, 0.4f, serial);
                }
            } catch (const std::exception& e) {
                // The worker goes on with the next job, so one run reports all the failing assets
                // together.
                std::lock_guard<std::mutex> lock(errorMutex);
                errors.push_back(id + ": " + e.what());
            }
        }
    };

    // hardware_concurrency() may return 0 when the count is unknown, hence the minimum of one
    // thread.
    unsigned threads = options_.jobs > 0 ? static_cast<unsigned>(options_.jobs)
                                         : std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobCount));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
    // After the joins no worker is left, so the errors and rasters are read below without the
    // mutex.
    for (std::thread& t : pool) t.join();

    if (errors.empty()) {
        try {
            fonts.install(out);
            if (options_.contactSheet) {
                std::vector<SheetPicture> sheet;
                for (std::size_t i = 0; i < pictures.size(); ++i) {
                    // Every slot is filled here, since an empty error list means each picture job
                    // ran to its end. The sheet holds pointers into the rasters, which must
                    // outlive it.
                    sheet.push_back({pictures[i].id, &*rasters[i]});
                }
                const TextPainter text(faces);
                writePng(paintContactSheet(ArtContext{text}, sheet), out / "contact-sheet.png",
                         PngCompression::Fast);
            }
            const std::string manifest = manifestText(pictures, aliases, sounds,
                                                      fonts.manifestEntries(), fonts.deviceFonts());
            fs::create_directories(out / "manifest");
            {
                // The inner block closes the file before the digests of the folder are computed.
                std::ofstream file(out / "manifest" / "default.json", std::ios::binary);
                file << manifest;
                if (!file.flush()) throw std::runtime_error("cannot write the manifest");
            }
            // Last of all, and whole or not at all: the build checks the folder against it.
            const fs::path list = out / kDigestListPath;
            const fs::path partial = list.string() + ".partial";
            // Computed before the partial file is created, so that file cannot appear in the list.
            const std::string digests = digestListText(out);
            {
                std::ofstream file(partial, std::ios::binary);
                file << digests;
                if (!file.flush()) throw std::runtime_error("cannot write " + list.string());
            }
            // The rename puts the finished list in place in one step; a failure before it leaves
            // no half-written list under the final name.
            fs::rename(partial, list);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }

    if (!errors.empty()) {
        for (const std::string& e : errors) std::cerr << "baize-assetgen: " << e << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "baize-assetgen: " << pictures.size() << " pictures, " << sounds.size()
              << " sounds, fonts and manifest in " << out.string() << " (" << threads
              << " threads, " << static_cast<int>(seconds * 1000) << " ms)\n";
    return 0;
}

}  // namespace baize::assetgen
