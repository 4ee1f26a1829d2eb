// Runs the asset table: paints pictures and synthesises sounds on worker threads, copies the
// fonts, draws the contact sheet and writes the manifest last, so the manifest's presence
// means a complete folder (the build uses it as its stamp).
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
