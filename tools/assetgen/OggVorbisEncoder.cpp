/*
 * Feeds samples to libvorbis in chunks and writes the result as Ogg pages. Data passes from the
 * analysis buffer to blocks, from blocks to packets through the bitrate stage, and from packets to
 * pages through the Ogg stream. Each stage is drained before more samples go in. Failure to open
 * the file, set up the encoder or write a page throws std::runtime_error.
 */
#include "OggVorbisEncoder.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace baize::assetgen {

namespace {

struct OggFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// An Ogg page keeps its header and body in separate buffers, which must be written back to back in
// this order.
void writePage(std::FILE* out, const ogg_page& page) {
    if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) !=
            static_cast<std::size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) !=
            static_cast<std::size_t>(page.body_len)) {
        throw std::runtime_error("short write of an Ogg page");
    }
}

}  // namespace

void writeOggVorbis(const std::vector<float>& samples, const std::filesystem::path& file,
                    float quality, int serialNumber) {
    std::unique_ptr<std::FILE, OggFileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) throw std::runtime_error("cannot write " + file.string());

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serialNumber);

    // Decoders need these three packets first and in this order: identification, comments, then
    // codebooks.
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Headers get pages of their own so audio starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) writePage(out.get(), page);

    constexpr int kChunk = 1024;
    std::size_t position = 0;
    bool ended = false;
    // 2500 samples take four passes: 1024, 1024, 452 and a final 0 that marks the end. Empty input
    // goes straight to that last pass.
    while (!ended) {
        const std::size_t n = std::min<std::size_t>(kChunk, samples.size() - position);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[position + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            position += n;
        }
        // The encoder holds samples back until it can form a block, so a pass may yield none or
        // several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // pageout releases a page only once enough data has built up, so packets may wait
                // here for later passes; the flush after the last chunk forces out the rest.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(out.get(), page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage(out.get(), page);
            ended = true;
        }
    }

    // The block and the analysis state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

}  // namespace baize::assetgen
