/*
 * Muxes small MOV and WAV files from zero-filled packets, without encoding anything. Each public
 * writer fills in codec parameters by hand and passes them to one shared routine, which creates
 * the folder, opens the output, and writes header, packets and trailer in the order libavformat
 * requires. A negative library result becomes an exception, so a fixture that could not be written
 * stops the test instead of giving it a bad file.
 */
#include "MediaFixtures.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace PlatformTesting {
namespace {

void check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("libavformat: ") + what);
}

// Writes one stream's packets: `count` packets of `bytes` bytes, each `step` units of `base` long.
void mux(const std::filesystem::path& file, const char* format, AVCodecParameters& parameters, AVRational base,
         int count, int bytes, int step) {
  std::filesystem::create_directories(file.parent_path());
  AVFormatContext* output = nullptr;
  check(avformat_alloc_output_context2(&output, nullptr, format, file.c_str()), "output");
  AVStream* stream = avformat_new_stream(output, nullptr);
  if (!stream) throw std::runtime_error("libavformat: stream");
  // The parameters are copied into the stream, so the caller still owns its own and frees them
  // after this returns.
  check(avcodec_parameters_copy(stream->codecpar, &parameters), "parameters");
  stream->time_base = base;
  check(avio_open(&output->pb, file.c_str(), AVIO_FLAG_WRITE), "open");
  check(avformat_write_header(output, nullptr), "header");
  for (int i = 0; i < count; ++i) {
    AVPacket* packet = av_packet_alloc();
    check(av_new_packet(packet, bytes), "packet");
    std::memset(packet->data, 0, static_cast<std::size_t>(bytes));
    packet->pts = packet->dts = static_cast<std::int64_t>(i) * step;
    packet->duration = step;
    packet->stream_index = 0;
    packet->flags |= AV_PKT_FLAG_KEY;
    // Writing the header may replace the stream's time base with one the format prefers, so
    // timestamps counted in `base` are converted here, after the header.
    av_packet_rescale_ts(packet, base, stream->time_base);
    check(av_interleaved_write_frame(output, packet), "write");
    av_packet_free(&packet);
  }
  check(av_write_trailer(output), "trailer");
  avio_closep(&output->pb);
  avformat_free_context(output);
}

}  // namespace

void writeMovClip(const std::filesystem::path& file, int width, int height, int rateNumerator, int rateDenominator,
                  int frames) {
  AVCodecParameters* parameters = avcodec_parameters_alloc();
  parameters->codec_type = AVMEDIA_TYPE_VIDEO;
  parameters->codec_id = AV_CODEC_ID_MJPEG;
  parameters->width = width;
  parameters->height = height;
  // The time base is the inverse of the rate: 25/1 gives units of 1/25 s, and one unit per frame
  // makes 10 frames last 0.4 s.
  mux(file, "mov", *parameters, AVRational{rateDenominator, rateNumerator}, frames, 64, 1);
  avcodec_parameters_free(&parameters);
}

void writeWav(const std::filesystem::path& file, double seconds) {
  AVCodecParameters* parameters = avcodec_parameters_alloc();
  parameters->codec_type = AVMEDIA_TYPE_AUDIO;
  parameters->codec_id = AV_CODEC_ID_PCM_S16LE;
  parameters->sample_rate = 8000;
  av_channel_layout_default(&parameters->ch_layout, 1);
  parameters->bits_per_coded_sample = 16;
  parameters->block_align = 2;
  parameters->bit_rate = 8000 * 16;
  // One packet holds a tenth of a second, 800 samples of 2 bytes. 1.5 s gives 15 packets, 12000
  // samples in all; other lengths round to the nearest tenth.
  int tenths = static_cast<int>(std::lround(seconds * 10));
  mux(file, "wav", *parameters, AVRational{1, 8000}, tenths, 800 * 2, 800);
  avcodec_parameters_free(&parameters);
}

}  // namespace PlatformTesting
