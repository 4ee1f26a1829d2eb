// baize-assetgen: draws, synthesises and copies every asset of the game into one folder and
// writes its manifest. Run by the build; see GeneratorOptions.h for the command line.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetGenerator.h"
#include "GeneratorOptions.h"

int main(int argc, char** argv) {
    using namespace baize::assetgen;
    GeneratorOptions options;
    try {
        options = parseGeneratorOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "baize-assetgen: " << e.what()
                  << "\nusage: baize-assetgen --out DIR [--args-file FILE] [--font ROLE=PATH]..."
                     " [--licence PACKAGE=PATH]... [--jobs N] [--no-contact-sheet]"
                     " [--unless-whole]\n";
        return 2;
    }
    try {
        return AssetGenerator(std::move(options)).run();
    } catch (const std::exception& e) {
        std::cerr << "baize-assetgen: " << e.what() << "\n";
        return 1;
    }
}
