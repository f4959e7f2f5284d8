#include <array>
#include <string_view>
#include <system_error>

#include "QuillmereDevices/DeviceDetector.h"
#include "QuillmereDevices/ImageMetadata.h"
#include "QuillmereDevices/VideoMetadata.h"

namespace Quillmere {
namespace {

// Photos are sampled by extension in this order, then videos; a card's first few files of a
// kind are enough to tell its camera, and the bound keeps a full card from being read.
constexpr std::array<std::string_view, 9> sampledImageExtensions{"jpg", "jpeg", "dng", "cr2", "cr3",
                                                                 "arw", "heic", "tif", "tiff"};
constexpr std::array<std::string_view, 2> sampledVideoExtensions{"mp4", "mov"};
constexpr std::size_t samplesPerKind = 6;

// The text after the last "." of the last component, ASCII lower-cased: every extension
// compared against is ASCII, and no other letter lower-cases into one.
std::string lowercasedExtension(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

bool isSingleFile(const std::filesystem::path& source) {
  std::error_code error;
  return std::filesystem::symlink_status(source, error).type() == std::filesystem::file_type::regular;
}

class Sampler {
 public:
  Sampler(const std::filesystem::path& source, const std::vector<std::string>& paths, std::stop_token stop)
      : source_(source), sourceIsFile_(isSingleFile(source)), paths_(paths), stop_(stop) {
    extensions_.reserve(paths.size());
    for (const auto& path : paths) extensions_.push_back(lowercasedExtension(path));
  }

  std::vector<DeviceDetector::Metadata> run() {
    for (const auto extension : sampledImageExtensions) {
      const bool finished = forFirstCandidates(std::array{extension}, [&](const std::filesystem::path& file) {
        if (auto image = readImageMetadata(file)) {
          samples_.push_back({std::move(image->make), std::move(image->model)});
        }
      });
      if (!finished) return std::move(samples_);
    }
    forFirstCandidates(sampledVideoExtensions, [&](const std::filesystem::path& file) {
      auto video = readVideoMetadata(file, stop_);
      if (video && (!video->make.empty() || !video->model.empty())) {
        samples_.push_back({std::move(video->make), std::move(video->model)});
      }
    });
    return std::move(samples_);
  }

 private:
  // Calls `read` for the first few paths with one of `extensions`, in path order. False when a
  // stop request ended it, which ends all sampling.
  template <typename Extensions, typename Read>
  bool forFirstCandidates(const Extensions& extensions, Read read) {
    std::size_t taken = 0;
    for (std::size_t i = 0; i < paths_.size() && taken < samplesPerKind; ++i) {
      bool wanted = false;
      for (const auto extension : extensions) wanted = wanted || extensions_[i] == extension;
      if (!wanted) continue;
      ++taken;
      if (stop_.stop_requested()) return false;
      read(fileOf(paths_[i]));
    }
    return true;
  }

  // A single-file source is its only sample, whatever name the path list gives it.
  std::filesystem::path fileOf(const std::string& relativePath) const {
    if (sourceIsFile_) return source_;
    // relative_path() so that a stray leading "/" cannot point outside the source.
    return source_ / std::filesystem::path(relativePath).relative_path();
  }

  const std::filesystem::path& source_;
  const bool sourceIsFile_;
  const std::vector<std::string>& paths_;
  std::stop_token stop_;
  std::vector<std::string> extensions_;  // lower-cased, one per path
  std::vector<DeviceDetector::Metadata> samples_;
};

}  // namespace

DeviceRecognition DeviceDetector::detect(const std::filesystem::path& source, const std::vector<std::string>& paths,
                                         std::stop_token stop) {
  return classify(paths, Sampler(source, paths, std::move(stop)).run());
}

}  // namespace Quillmere
