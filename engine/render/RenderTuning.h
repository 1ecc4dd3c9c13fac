#pragma once
// Every number the renderer is tuned by, in one place, each with the reason for its value. The
// figures they were set against are those of bench/ (frame times in a window at three sizes, the
// picture cache's memory over several matches); change one here and measure there.
#include <cstddef>
#include <cstdint>

namespace engine {

struct RenderTuning {
    // ---- Picture sizes ----
    // The largest texture along either side: what every renderer the game runs on accepts.
    static constexpr int kMaxTextureSize = 4096;
    // A picture whose raster is larger than this along a side is kept in tiles of kTileSize pixels:
    // a whole raster that large (the ground close up) would hold most of the budget by itself.
    static constexpr int kTiledAbove = 2048;
    static constexpr int kTileSize = 256;
    // A picture held more than this many times smaller than it is shown (just over one density
    // bucket, sqrt(2)) no longer looks sharp while the right size is made: a larger one is asked for.
    static constexpr float kTooSmallHeld = 1.42f;
    // A held raster this much larger than needed is wasteful to keep drawing: the right one is asked
    // for (a little over two, so that the next bucket up serves without asking).
    static constexpr float kTooLargeHeld = 2.01f;
    // Sizes compared as floats fit when within this ratio (rounding of the densities they come from).
    static constexpr float kFitsRatio = 0.999f;
    // A raster within this percentage of the exact size shown serves as the exact one (the end of a
    // zoom creeps by a pixel now and then, which is not worth a raster of its own).
    static constexpr int kNearExactPercent = 3;

    // ---- Steady sizes ----
    // A picture shown at one size for this long (game seconds) is made at that size; until then (a
    // zoom, a pop-up growing) the sizes it has serve, resized, rather than a raster every frame.
    static constexpr double kSteadySeconds = 0.1;
    // As long for the tiles of a large picture: a whole screen of them is made at once.
    static constexpr double kSteadyTileSeconds = 0.3;
    // A picture or label whose drawn size changed this recently is resized to the nearest texel (or
    // text size step) as it is drawn: smooth resizing every frame of a pulse costs more than it shows.
    static constexpr double kResizingSeconds = 0.25;

    // ---- Picture cache memory ----
    // The cache's least budget (bytes of pixels): what a match shows again within a few balls fits.
    static constexpr size_t kPictureBudget = size_t(96) << 20;
    // The least for a window that keeps each raster once (its own pixels, no second copy in the
    // renderer) with workers making what is missing: it keeps what a match shows again in less.
    static constexpr size_t kOwnPixelsBudget = size_t(64) << 20;
    // Otherwise the budget is this many screens' worth of pixels at the output's size: a high-density
    // screen needs larger rasters of the same pictures.
    static constexpr size_t kBudgetScreens = 8;
    // A picture unseen for longer than this (seconds) and shown again has "come back": each return
    // makes it count as seen more recently, up to kMostReturnsWeighed returns.
    static constexpr double kReturnGap = 1.0;
    static constexpr int kMostReturnsWeighed = 4;
    // A size of a picture that has another size held counts as this many times longer unseen: the
    // other stands in while it is made again.
    static constexpr double kOtherSizeHeldWeight = 3;
    // Tiles keep to this share of the budget when whole pictures want room: a camera panning over a
    // large picture makes new tiles all the time, which must not push out what keeps coming back.
    static constexpr double kTileShare = 0.5;
    // Pictures that stalled a frame each time they came back are not dropped at all while they fit
    // this share of the budget and were shown within kStallingKeptSeconds.
    static constexpr double kStallingShare = 1.0 / 16;
    static constexpr double kStallingKeptSeconds = 30;
    // How many dropped pictures' return counts are remembered (a picture made again is known as such).
    static constexpr size_t kGoneRemembered = 4096;
    // Once this many bytes of pixels were freed, the allocator gives memory back to the system when
    // the next scene loads (not in play: it can take milliseconds).
    static constexpr size_t kTrimAfterBytes = size_t(32) << 20;

    // ---- Rasterising in play ----
    // A frame in play waits this long at most (milliseconds) for pictures it shows for the first time.
    static constexpr double kStallWaitMilliseconds = 2;
    // A frame waits for at most this many bytes of such rasters: about what the workers make in a wait.
    static constexpr size_t kWaitedBytes = size_t(256) << 10;
    // An urgent raster this small is drawn by the frame itself rather than waited for.
    static constexpr size_t kSmallRaster = size_t(64) << 10;
    // A picture first made in play is made no larger than this share of the output's pixels (larger
    // sizes come from the workers while a smaller one serves): a frame must not wait for a big one.
    static constexpr size_t kFirstRasterScreenDivisor = 2;
    // How long each frame may spend after presenting (milliseconds) on pictures made for another size.
    static constexpr double kPumpMilliseconds = 1.5;
    // How many frames of a playing flip-book are asked for ahead of the one shown: enough for the
    // workers to keep up at the flip-books' frame rates.
    static constexpr int kFramesAhead = 4;
    // The raster workers: one fewer than the cores (the drawing thread has one), at most this many,
    // so that on a large machine cores are left for the band threads.
    static constexpr int kMostRasterWorkers = 4;

    // ---- Resized texels (software window) ----
    // Resized texels kept at most, and the share of the budget they keep beyond those drawn in the
    // last frame; those not drawn for kKeepFrames frames or kKeepSeconds are freed.
    static constexpr size_t kMaxResized = 96;
    static constexpr double kResizedShare = 1.0 / 16;
    static constexpr uint64_t kKeepFrames = 600;
    static constexpr double kKeepSeconds = 0.5;
    // Resizes given to the workers hold this share of the budget at once (one alone may be more).
    static constexpr double kResizingShare = 1.0 / 16;

    // ---- Text ----
    // Rendered labels kept, and the least budget of their pixels (else a screen's worth).
    static constexpr size_t kTextsKept = 256;
    static constexpr size_t kTextLeastBudget = size_t(4) << 20;
    // Fonts kept open at a size and outline.
    static constexpr size_t kSizedFonts = 32;
    static constexpr int kMaxTextPixelSize = 512;
    // Labels up to this many pixels are rendered at every size they are shown at; larger ones that
    // are changing size step by kTextSizeStep (8%), so that a pulse renders a few sizes, not dozens.
    static constexpr int kTextStepsFrom = 16;
    static constexpr float kTextSizeStep = 1.08f;

    // ---- Software window ----
    // Changed areas kept apart at most (more are joined): each costs a pass over the frame's copies.
    static constexpr size_t kMaxDirtyAreas = 8;
    // Two changed areas are joined when the box round both is at most this much larger than the two.
    static constexpr int kJoinAreasNumerator = 5, kJoinAreasDenominator = 4;
    // A frame whose changed areas cover more than this share of the canvas is drawn whole.
    static constexpr int kWholeFrameTenths = 7;
    // Changes covering more than 1/kBandedAbove of the canvas are drawn in bands on the band threads;
    // smaller ones on the drawing thread alone (waking threads costs more than it saves).
    static constexpr int kBandedAbove = 8;
    // Bands per drawing thread: more than one each, so that a thread slowed by the system does not
    // hold up the frame.
    static constexpr int kBandsPerThread = 4;
    // Band threads: at least kLeastBandThreads, more (up to kMostBandThreads) where the cores the
    // raster workers leave allow (a whole 1440 x 2560 window drawn again as the camera moves took
    // 5-8 ms on four threads).
    static constexpr int kLeastBandThreads = 3;
    static constexpr int kMostBandThreads = 7;
    // Band threads that stay awake (frames drawn back to back) yield for this long (milliseconds)
    // after a band, and after being woken ahead of a frame, before sleeping: waking a sleeping thread
    // can take a millisecond.
    static constexpr int kAwakeAfterBandMs = 1;
    static constexpr int kAwakeAfterWakeMs = 2;
};

}  // namespace engine
