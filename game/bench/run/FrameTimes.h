#pragma once
// Frame times of a long run in one fixed histogram of microseconds, so a
// run of years holds no more memory at its end than at its start; the
// drawing time is summed beside the frames' whole time.
#include <algorithm>
#include <cstdint>
#include <vector>

class FrameTimes {
 public:
  // Frames up to two seconds are placed to the microsecond; longer ones
  // count in the last bucket.
  static constexpr uint32_t kBuckets = 2'000'001;

  FrameTimes() : counts_(kBuckets, 0) {}

  void Add(double frameSeconds, double drawSeconds) {
    const double micros = std::max(0.0, frameSeconds * 1e6);
    const uint32_t bucket = micros >= kBuckets - 1 ? kBuckets - 1 : static_cast<uint32_t>(micros);
    ++counts_[bucket];
    ++frames_;
    total_ += frameSeconds;
    drawing_ += drawSeconds;
  }
  // The frame time (seconds) that a share `q` (0..1) of the frames do not
  // exceed; 0 with no frames.
  double Quantile(double q) const {
    if (frames_ == 0) return 0.0;
    const uint64_t rank = std::min<uint64_t>(frames_ - 1, static_cast<uint64_t>(q * static_cast<double>(frames_)));
    uint64_t seen = 0;
    for (uint32_t i = 0; i < kBuckets; ++i) {
      seen += counts_[i];
      if (seen > rank) return i * 1e-6;
    }
    return (kBuckets - 1) * 1e-6;
  }
  uint64_t Frames() const { return frames_; }
  double TotalSeconds() const { return total_; }
  // The share (0..1) of all frame time spent drawing.
  double DrawingShare() const { return total_ > 0.0 ? drawing_ / total_ : 0.0; }

 private:
  std::vector<uint32_t> counts_;
  uint64_t frames_ = 0;
  double total_ = 0.0;
  double drawing_ = 0.0;
};
