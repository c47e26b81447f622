// Pictures as the rules see them: shared, immutable, knowing their pixel size and their source image.
#pragma once

#include <span>
#include <string_view>

namespace pirunamo {

struct PictureData {
  std::string_view source;  // the image the picture belongs to, e.g. "imgLFLurro(0)"
  int widthPx;
  int heightPx;
};

// A handle to one of the program's pictures; copying it shares the same picture.
class Picture {
 public:
  constexpr Picture() = default;
  explicit constexpr Picture(const PictureData* d) : d_(d) {}
  constexpr bool isNull() const { return d_ == nullptr; }
  constexpr std::string_view source() const { return d_ ? d_->source : std::string_view{}; }
  constexpr int widthPx() const { return d_ ? d_->widthPx : 0; }
  constexpr int heightPx() const { return d_ ? d_->heightPx : 0; }
  friend constexpr bool operator==(Picture, Picture) = default;

 private:
  const PictureData* d_ = nullptr;
};

// Every picture an image of the playfield holds: the swim frames and the armed picture.
std::span<const PictureData> imagePictures();
// The picture that belongs to the named image, or a null picture.
Picture pictureOf(std::string_view source);

}  // namespace pirunamo
