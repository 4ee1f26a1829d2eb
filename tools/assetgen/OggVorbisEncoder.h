// Encodes mono 44.1 kHz samples to an Ogg Vorbis file with libvorbisenc. The stream serial
// number is fixed and no comment tags are written, so the same samples give the same bytes.
#pragma once

#include <filesystem>
#include <vector>

namespace baize::assetgen {

inline constexpr int kSampleRate = 44100;

void writeOggVorbis(const std::vector<float>& samples, const std::filesystem::path& file,
                    float quality, int serialNumber);

}  // namespace baize::assetgen
