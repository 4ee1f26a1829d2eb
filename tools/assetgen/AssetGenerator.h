// Runs the asset table: paints pictures and synthesises sounds on worker threads, copies the
// fonts, draws the contact sheet and writes the manifest, then the list of every file's digest
// last, so the list's presence means a complete folder (the build uses it as its stamp, and
// checks the folder against it on every build: see FolderDigests.h).
#pragma once

#include "GeneratorOptions.h"

namespace baize::assetgen {

class AssetGenerator {
public:
    explicit AssetGenerator(GeneratorOptions options);

    // Returns the process exit code; reports problems on stderr.
    int run();

private:
    GeneratorOptions options_;
};

}  // namespace baize::assetgen
