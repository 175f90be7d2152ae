/*
 * Runs OpenCV's remap and warpAffine on the scenes and coordinates that the library gets.
 * Preparing a pass converts the image and the maps, so that a call does no more than the filtering
 * into the calling thread's tile. Coordinates are moved by half a texel on the way.
 */
#include "bench/peer.h"

#include <map>
#include <opencv2/imgproc.hpp>

namespace half_rgba::bench {
namespace {

/// OpenCV has texel centres at whole coordinates.
constexpr float kCentre = 0.5F;

cv::Mat floatCopyOf(Scene scene) {
  cv::setNumThreads(1);
  static std::map<Scene, cv::Mat> copies;
  cv::Mat& copy = copies[scene];
  // An empty entry marks a scene that is not converted yet; later calls share the pixels of the
  // first conversion.
  if (copy.empty()) {
    const ImageDescriptor& image = imageOf(scene);
    cv::Mat(image.maxIndex[1] + 1, image.maxIndex[0] + 1, CV_16FC4, image.texels)
        .convertTo(copy, CV_32F);
  }
  return copy;
}

// Size and type match what the peer functions produce, so they write into the tile instead of
// allocating.
cv::Mat tileAsMat() { return {kTileHeight, kTileWidth, CV_32FC4, tile()}; }

cv::Mat mapOf(const std::vector<float>& coords) {
  return cv::Mat(coords).reshape(1, static_cast<int>(coords.size() / kTileWidth)) - kCentre;
}

}  // namespace

std::string peerVersion() { return "OpenCV " + cv::getVersionString(); }

Pass peerRemap(Scene scene, const Coordinates& coords) {
  return [source = floatCopyOf(scene), x = mapOf(coords.x), y = mapOf(coords.y)](int pass) {
    // Each tile takes 64 rows of the maps: with 4096 rows, pass 65 starts at row 64.
    const int top = pass % (x.rows / kTileHeight) * kTileHeight;
    const cv::Range rows(top, top + kTileHeight);
    cv::remap(source, tileAsMat(), x.rowRange(rows), y.rowRange(rows), cv::INTER_LINEAR,
              cv::BORDER_REPLICATE);
  };
}

Pass peerWarpAffine(Scene scene, const Affine& affine, AddressMode mode) {
  const int border = mode == AddressMode::clamp ? cv::BORDER_CONSTANT : cv::BORDER_REPLICATE;
  return [=, source = floatCopyOf(scene)](int pass) {
    const Affine a = affine.inTile(pass % tileCount(scene));
    // Goes from tile to source, as WARP_INVERSE_MAP says: with origin 2.75 and step 1, pixel 10 of
    // the first row reads x = 12.25.
    const cv::Matx23d toSource(a.step[0], a.rowStep[0], a.origin[0] - kCentre, a.step[1],
                               a.rowStep[1], a.origin[1] - kCentre);
    cv::warpAffine(source, tileAsMat(), toSource, {kTileWidth, kTileHeight},
                   cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, border);
  };
}

}  // namespace half_rgba::bench
