/*
 * Lists what is to be measured and which speeds are compared. A Lister goes through the same
 * groups of work for each layout and adds workloads, peer yardsticks and targets to one catalogue,
 * which refer to each other by name. Nothing is measured here: a workload holds a function that
 * makes its pass later, for a given runtime. Coordinates are made at that point too and are shared
 * by the workloads that use the same pattern.
 */
#include "bench/workloads.h"

#include <algorithm>
#include <memory>

#include "bench/passes.h"
#include "bench/peer.h"

namespace half_rgba::bench {
namespace {

using host::Runtime;

/// Coordinates that are made when they are first asked for.
using Pattern = std::function<const Coordinates&()>;

// Under mode none and, for nearest filtering, clamp to edge, a span takes the generic loop.
constexpr SamplerIndex kNearestBorder = 1, kNearestEdge = 2, kLinearNone = 16, kLinearBorder = 17,
                       kLinearEdge = 18;

// Starts on a texel's centre and moves by whole texels, so that each sample falls on a centre.
constexpr Affine kCopy = {{2.5F, 2.5F}, {1, 0}, {0, 1}};
// The quarter offsets put samples between centres in both axes, so a bilinear read has to blend.
constexpr Affine kShift = {{2.75F, 2.25F}, {1, 0}, {0, 1}};
// A coordinate of 3 is the border between texels 2 and 3, so bilinear filtering averages blocks of
// 2 x 2. The last pixel reads (1025, 129), still inside 1032 x 136.
constexpr Affine kHalve = {{3, 3}, {2, 0}, {0, 2}};
constexpr Affine kDoubleStep = {{3, 3}, {2, 0}, {0, 1}};
constexpr Affine kZoom = {{2.3F, 2.3F}, {0.6F, 0}, {0, 0.6F}};
// A turn by about 7 degrees. The origin's x of 20 leaves room for the rows to drift left, by
// 0.1219 * 63 = 7.7 at the last one.
constexpr Affine kRotate = {{20, 2.3F}, {0.9925F, 0.1219F}, {-0.1219F, 0.9925F}};
// Runs from x = 600.75 down to 89.75.
constexpr Affine kMirror = {{600.75F, 2.25F}, {-1, 0}, {0, 1}};
constexpr Affine kStill = {{2.75F, 2.25F}, {0, 0}, {0, 1}};
// The rows lie at y = -100.5 to -37.5, all of them above the image.
constexpr Affine kOutside = {{2.5F, -100.5F}, {1, 0}, {0, 1}};
// The last pixel reads about (63.6, 33.8, 26.3), inside the volume of 72 x 40 x 32.
constexpr Affine kThroughVolume = {{2.3F, 2.3F, 2.3F}, {0.12F, 0, 0.01F}, {0, 0.5F, 0.3F}};

// Reaches x = 2.75 + 3 * 511 = 1535.75, which needs the roomy scene's width of 1544.
constexpr Affine kThird = {{2.75F, 2.25F}, {3, 0}, {0, 1}};
// Here y grows along the row to 513.25, which needs the roomy scene's height of 520.
constexpr Affine kDiagonal = {{2.75F, 2.25F}, {1, 1}, {1, 0}};

// Copies of the pattern share one set of coordinates through the pointer. The returned reference
// lasts as long as some copy does, so the catalogue that holds the copies has to outlive the
// passes.
Pattern lazily(const std::function<Coordinates()>& make) {
  return [make, made = std::make_shared<Coordinates>()]() -> const Coordinates& {
    if (made->x.empty()) *made = make();
    return *made;
  };
}

Pattern grid(const Affine& affine) {
  return lazily([=] { return gridOf(affine); });
}
Pattern scattered(Scene scene) {
  return lazily([=] { return scatteredIn(scene); });
}

/// Adds the workloads of one layout; those without a layout are added with the interleaved ones.
class Lister {
 public:
  Lister(Catalogue& catalogue, Layout layout) : all_(catalogue), layout_(layout) {}

  void writes() {
    const auto write = [&](const std::string& name, int width) {
      return add(
          {name, [=, layout = layout_](const Runtime& r) { return writePass(r, layout, width); }});
    };
    // This name has no layout, so the second Lister finds it taken and gets the same workload to
    // compare with.
    const std::string one = write("write/1", 1), four = write(named("write/4"), 4);
    write(named("write/8"), 8);
    all_.targets.push_back({four, one});
    all_.targets.push_back({write(named("write/run"), kTileWidth), four});
  }

  void reads2d() {
    run("nearest/row", kNearestEdge, kShift);
    reads("nearest/random", Scene::plain, kNearestEdge, scattered(Scene::plain));
    run("bilinear/centres", kLinearEdge, kCopy);
    againstPeer(run("bilinear/row", kLinearEdge, kShift), 3, 2.5);
    run("bilinear/double", kLinearEdge, kDoubleStep);
    againstPeer(reads("bilinear/random", Scene::plain, kLinearEdge, scattered(Scene::plain)), 2.5,
                2);
    reads("bilinear/random-border", Scene::plain, kLinearBorder, scattered(Scene::plain));
    reads("bilinear/subnormal", Scene::subnormal, kLinearEdge, grid(kShift));
    reads("bilinear/huge", Scene::huge, kLinearEdge, scattered(Scene::huge));
  }

  void reads3d() {
    reads("nearest3d/coherent", Scene::volume, kNearestEdge, grid(kThroughVolume));
    reads("nearest3d/random", Scene::volume, kNearestEdge, scattered(Scene::volume));
    reads("trilinear/coherent", Scene::volume, kLinearEdge, grid(kThroughVolume));
    reads("trilinear/random", Scene::volume, kLinearEdge, scattered(Scene::volume));
  }

  void nearestSpans() {
    againstBareLoop(fastSpan("nearest-copy", Scene::plain, kNearestBorder, kCopy));
    fastSpan("nearest-outside", Scene::plain, kNearestBorder, kOutside);
  }

  // Called for two samplers whose generic runs have the same names, so those are added once and
  // serve both as the thing to beat.
  void linearSpans(SamplerIndex sampler) {
    againstBareLoop(fastSpan("copy", Scene::plain, sampler, kCopy));
    againstPeer(fastSpan("shift", Scene::plain, sampler, kShift), 8, 6);
    againstPeer(fastSpan("halve", Scene::plain, sampler, kHalve), 8, 6);
    againstPeer(fastSpan("zoom", Scene::plain, sampler, kZoom), 3, 2.5);
    againstPeer(fastSpan("rotate", Scene::plain, sampler, kRotate), 2.5, 2);
    fastSpan("mirror", Scene::plain, sampler, kMirror);
    fastSpan("still", Scene::plain, sampler, kStill);
    fastSpan("third", Scene::roomy, sampler, kThird);
    fastSpan("diagonal", Scene::roomy, sampler, kDiagonal);
  }

  void spansUnderStrain() {
    span("span/shift-subnormal", Scene::subnormal, kLinearEdge, kTileWidth, kShift);
    span("span/shift-huge", Scene::huge, kLinearEdge, kTileWidth, kShift);
    for (const int threads : {1, 2, 4, 8}) {
      span("span/rotate-threads" + std::to_string(threads), Scene::plain, kLinearEdge, kTileWidth,
           kRotate);
      // Relies on span having just appended its workload. The name is new for each thread count
      // and layout; were it a duplicate, this would change some other workload.
      all_.workloads.back().threads = threads;
    }
  }

 private:
  [[nodiscard]] bool isInterleaved() const { return layout_ == Layout::interleaved; }
  [[nodiscard]] std::string named(const std::string& name) const {
    return name + (isInterleaved() ? "/interleaved" : "/transposed");
  }

  template <class Item>
  static std::string addOnce(std::vector<Item>& items, const Item& item) {
    // An item whose name is taken is dropped without comparing the rest, so a name has to tell
    // apart everything that differs.
    if (std::ranges::find(items, item.name, &Item::name) == items.end()) items.push_back(item);
    return item.name;
  }

  std::string add(const Workload& workload) { return addOnce(all_.workloads, workload); }

  /// Reads one, four and eight pixels at a time, and returns the name of the four-wide workload.
  std::string reads(const std::string& work, Scene scene, SamplerIndex sampler,
                    const Pattern& pattern) {
    std::string peer;
    if constexpr (kHasPeer) {
      // The peer's remap repeats the edge texels and works in two dimensions, so it gets a
      // yardstick just for this case. The yardstick's name has no layout, and both layouts share
      // it.
      if (sampler == kLinearEdge && scene != Scene::volume) {
        peer =
            addOnce(all_.yardsticks, {"peer/" + work, [=] { return peerRemap(scene, pattern()); }});
      }
    }
    const auto read = [&](const std::string& name, int width) {
      return add({name,
                  [=, layout = layout_](const Runtime& r) {
                    // The pattern is called while the pass is prepared, so making the coordinates
                    // does not count as reading time.
                    return readPass(r, scene, sampler, layout, width, pattern());
                  },
                  peer});
    };
    const std::string one = read(work + "/1", 1);
    std::string four = read(named(work + "/4"), 4);
    all_.targets.push_back({four, one});
    // Volumes have no eight-wide workload. Elsewhere eight-wide reads may be a little slower than
    // four-wide ones: the ratio is about 0.91, so 95 against 100 still meets the target.
    if (scene != Scene::volume)
      all_.targets.push_back({read(named(work + "/8"), 8), four, 1 / 1.1});
    return four;
  }

  /// Reads that take a run, and the gather of the same pixels with each quad's lanes reversed.
  std::string run(const std::string& work, SamplerIndex sampler, const Affine& affine) {
    const Pattern forward = grid(affine);
    std::string four = reads(work, Scene::plain, sampler, forward);
    // The quads hold the same pixels in falling order, so they do not look like a run. Comparing
    // the two shows what taking a run gains.
    const Pattern reversed = lazily([=] { return withQuadsReversed(forward()); });
    const std::string gather =
        add({named(work + "/4-gathered"), [=, layout = layout_](const Runtime& r) {
               return readPass(r, Scene::plain, sampler, layout, 4, reversed());
             }});
    all_.targets.push_back({four, gather});
    return four;
  }

  std::string span(const std::string& work, Scene scene, SamplerIndex sampler, int length,
                   const Affine& affine) {
    std::string peer;
    if constexpr (kHasPeer) {
      // Relies on the order of the indices: those above kLinearNone are the linear border and edge
      // samplers. The length keeps the spans of 8 from getting a peer of their own.
      if (sampler > kLinearNone && length == kTileWidth) {
        peer = addOnce(all_.yardsticks, {"peer/" + work, [=] {
                                           return peerWarpAffine(scene, affine,
                                                                 samplerAt(sampler).addressMode);
                                         }});
      }
    }
    return add({named(work),
                [=, layout = layout_](const Runtime& r) {
                  return spanPass(r, scene, sampler, layout, length, affine);
                },
                peer});
  }

  /// A path, the generic loop on the same pixels, and the path in spans of 8.
  std::string fastSpan(const std::string& work, Scene scene, SamplerIndex sampler,
                       const Affine& affine) {
    const std::string stem = "span/" + work, mode = sampler == kLinearEdge ? "/edge" : "/border";
    // The samplers chosen here are those that lead a span to the generic loop: edge for nearest
    // filtering, none for linear.
    const std::string generic =
        span(stem + "/generic", scene, sampler == kNearestBorder ? kNearestEdge : kLinearNone,
             kTileWidth, affine);
    std::string fast = span(stem + mode, scene, sampler, kTileWidth, affine);
    // Makes 64 calls per row, which shows the cost of starting a span. It is measured without a
    // target.
    span(stem + mode + "-by-8", scene, sampler, 8, affine);
    all_.targets.push_back({fast, generic});
    return fast;
  }

  void againstPeer(const std::string& name, double interleavedRatio, double transposedRatio) {
    // The workload must have been added already, since the result of the search is used unchecked.
    const std::string peer = std::ranges::find(all_.workloads, name, &Workload::name)->peer;
    all_.targets.push_back(
        {name, peer, isInterleaved() ? interleavedRatio : transposedRatio, true});
  }

  void againstBareLoop(const std::string& name) {
    // An interleaved copy has to exceed 0.8 of the bare loop's speed, a transposed one half of it.
    all_.targets.push_back({name, kBareLoop, isInterleaved() ? 1 / 1.25 : 1 / 2.0, true});
  }

  Catalogue& all_;
  Layout layout_;
};

}  // namespace

Catalogue catalogue() {
  Catalogue all;
  // The bare loop executes F16C instructions itself, so it is listed only where the processor has
  // them. Without it, the targets that name it are skipped.
  if (host::canRun(host::BuildVariant::F16C)) all.yardsticks.push_back({kBareLoop, barePass});
  for (const Layout layout : {Layout::interleaved, Layout::transposed}) {
    Lister lister(all, layout);
    lister.writes();
    lister.reads2d();
    lister.reads3d();
    lister.nearestSpans();
    lister.linearSpans(kLinearEdge);
    lister.linearSpans(kLinearBorder);
    lister.spansUnderStrain();
  }
  // Sorting has to wait until everything is added, because spansUnderStrain relies on the order of
  // insertion. Targets hold names, not positions, and so remain valid.
  std::ranges::sort(all.workloads, {}, &Workload::name);
  return all;
}

}  // namespace half_rgba::bench
