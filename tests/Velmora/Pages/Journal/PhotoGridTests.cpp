/*
 * Checks how journal photos become thumbnails, from the file on disk to the cell on screen. The
 * first tests call the decoder, the file check and the column layout directly, without widgets.
 * The fixture then puts a grid over a temporary store and gives it a decoder that counts its runs
 * and records their threads. Decoding waits until a cell is shown and runs on a worker, so a test
 * that wants a finished image shows the widget and runs events until loading is over. Hiding a
 * cell requests a stop through the token its decoder was given.
 */
#include "Velmora/Pages/Journal/PhotoFiles.h"
#include "Velmora/Pages/Journal/PhotoGrid.h"
#include "Velmora/Pages/Journal/PhotoThumb.h"
#include "Velmora/Pages/Journal/ThumbnailDecoder.h"
#include "Velmora/Support/ImageBombs.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/TestImages.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Runs Qt's events until `done` holds; false when it still doesn't after ten seconds.
template <class Condition> bool eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock, so one that already holds returns true without
    // running an event. The deadline counts only between passes: a `done` that blocks is not cut
    // short.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Painting and events posted to widgets are handled on this thread, so merely sleeping
        // here could leave `done` false until the deadline.
        test::drainEvents();
        std::this_thread::yield();
    }
    return true;
}

// Each call draws a random id, so a test that hands over or compares the same photo twice has to
// keep the returned value.
JournalPhoto photoNamed(const std::string& fileName) {
    return JournalPhoto{Uuid::random(), fileName, "", Date(750000000)};
}

TEST(ThumbnailDecoder, ShrinksToTheLongerSideTurnsUprightAndRefusesWhatIsNoImage) {
    testing::TemporaryFolder folder;
    const QImage wide =
        ThumbnailDecoder::decode(test::writeJPEG(folder.path() / "wide.jpg", 4000, 3000));
    // 4000 × 3000 shrinks by 360 / 4000 = 0.09 on both sides.
    EXPECT_EQ(wide.size(), QSize(360, 270));

    const QImage small =
        ThumbnailDecoder::decode(test::writeJPEG(folder.path() / "small.jpg", 200, 100));
    // Both sides are already below the limit, and a small image is not enlarged.
    EXPECT_EQ(small.size(), QSize(200, 100));

    // Stored 400 × 300 with its left half red, tagged as turned a quarter clockwise: upright it
    // stands 270 wide, red on top.
    const QImage turned = ThumbnailDecoder::decode(test::writeJPEG(
        folder.path() / "turned.jpg", 480, 360, QImageIOHandler::TransformationRotate90));
    // Turned upright, 480 × 360 becomes 360 × 480, which shrinks by 0.75 to 270 × 360. The samples
    // below rely on this size, so a mismatch ends the test.
    ASSERT_EQ(turned.size(), QSize(270, 360));
    // Both samples lie on the middle column, 40 pixels from the top and from the bottom edge, far
    // from the seam at 180. JPEG is lossy, so the channel only has to exceed 200.
    EXPECT_GT(turned.pixelColor(135, 40).red(), 200);
    EXPECT_GT(turned.pixelColor(135, 320).blue(), 200);

    // The content decides, not the extension: text named .jpg gives a null image, just as a
    // missing file and a directory do.
    EXPECT_TRUE(ThumbnailDecoder::decode(test::writeText(folder.path() / "notes.jpg")).isNull());
    EXPECT_TRUE(ThumbnailDecoder::decode(folder.path() / "gone.jpg").isNull());
    EXPECT_TRUE(ThumbnailDecoder::decode(folder.path()).isNull());
}

TEST(ThumbnailDecoder, AThumbnailIsAtMost360OnItsLongerSideAndAtLeastOnePixelOnEach) {
    // Very thin images show why a lower bound is needed: 65535 × 44 scales to a height of 44 × 360
    // / 65535, about 0.24, which is raised to 1 so that the thumbnail isn't empty.
    const struct {
        QSize stored;
        QSize thumbnail;
    } cases[] = {{{4000, 3000}, {360, 270}}, {{300, 400}, {270, 360}}, {{360, 360}, {360, 360}},
                 {{65535, 44}, {360, 1}},    {{44, 65535}, {1, 360}},  {{721, 1}, {360, 1}},
                 {{200, 100}, {200, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.width());
        EXPECT_EQ(ThumbnailDecoder::thumbnailSize(c.stored), c.thumbnail);
    }
}

// Headers that name huge images: refused from the header, or shrunk as they decode, never
// decoded whole into a huge thumbnail.
TEST(ThumbnailDecoder, HugeImagesAreRefusedOrShrunkFromTheirHeader) {
    testing::TemporaryFolder folder;
    const auto png = test::writePNGBomb(folder.path() / "bomb.png", 30000, 30000);
    // The file stays under 4 MiB though it declares 900 million pixels, about 3.6 GB at four bytes
    // each, so file size says nothing about the cost of decoding.
    EXPECT_LT(fs::file_size(png), 4u << 20);
    EXPECT_TRUE(ThumbnailDecoder::decode(png).isNull());

    const auto gif = test::writeGIFBomb(folder.path() / "bomb.gif");
    EXPECT_LE(fs::file_size(gif), 64u);
    const QImage thumbnail = ThumbnailDecoder::decode(gif);
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), ThumbnailDecoder::maxPixelSize);
    // This is the size of a strip one pixel thick at four bytes per pixel. Checking the sides
    // alone would let a full square of the same length pass.
    EXPECT_LE(thumbnail.sizeInBytes(), 4 * ThumbnailDecoder::maxPixelSize);
}

TEST(ThumbnailDecoder, ADecodeNoLongerWantedGivesNothing) {
    testing::TemporaryFolder folder;
    const auto photo = test::writeJPEG(folder.path() / "a.jpg", 640, 480);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(ThumbnailDecoder::decode(photo, stop.get_token()).isNull());
    // A token whose source was never asked to stop must not hold the decode back. This also proves
    // that the null image above came from the stop request and not from the file.
    EXPECT_FALSE(ThumbnailDecoder::decode(photo, std::stop_source().get_token()).isNull());
}

TEST(PhotoFiles, OnlyRegularFilesWhoseContentIsAnImageAreHandedOn) {
    testing::TemporaryFolder folder;
    const auto picture = test::writeJPEG(folder.path() / "a.jpeg", 8, 8);
    // The link leads to a real picture and is still refused, so the check has to look at the link
    // itself. A test that followed links would see a regular image file.
    fs::create_symlink(picture, folder.path() / "link.jpeg");
    const struct {
        fs::path file;
        bool openable;
    } cases[] = {{picture, true},
                 {test::writeText(folder.path() / "b.jpeg"), false},
                 {folder.path() / "link.jpeg", false},
                 {folder.path() / "gone.jpeg", false},
                 {folder.path(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(PhotoFiles::isOpenable(c.file), c.openable);
    }
}

TEST(PhotoGrid, ColumnsOfAtLeast120ShareTheWidth) {
    // Gaps are 10 wide, so a width fits (width + 10) / 130 columns, rounded down but at least one.
    // At 509 that is 3, each (509 - 20) / 3 = 163 wide; one pixel more makes it 4, each (510 - 30)
    // / 4 = 120. At 100 the single column takes the whole width, below the usual minimum.
    const struct {
        int width;
        int count;
        int columnWidth;
    } cases[] = {{500, 3, 160}, {509, 3, 163}, {510, 4, 120}, {250, 2, 120}, {100, 1, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto columns = PhotoGrid::columns(c.width);
        EXPECT_EQ(columns.count, c.count);
        EXPECT_EQ(columns.width, c.columnWidth);
    }
}

// Holds a store in a temporary folder and a grid that reports removals into `removed`. The grid is
// declared last, so it is built after the members its callbacks use and destroyed before them.
class PhotoGridTest : public ::testing::Test {
protected:
    PhotoGridTest() { fs::create_directories(store.photosDirectory()); }

    // A decoder that notes the threads it runs on and how often it ran.
    PhotoThumb::Decoder recordingDecoder() {
        return [this](const fs::path& file, std::stop_token stop) {
            {
                // Several workers may decode at once, and a set can't take concurrent inserts; the
                // counter is atomic and needs no lock.
                const std::lock_guard lock(mutex);
                decodeThreads.insert(std::this_thread::get_id());
            }
            // Counted before decoding, so a run that fails or is called off counts too.
            ++decodes;
            return ThumbnailDecoder::decode(file, stop);
        };
    }

    PhotoGrid& shownGrid(const std::vector<JournalPhoto>& photos) {
        grid.setPhotos(photos);
        // At 500 wide the grid has three columns of 160.
        grid.resize(500, 400);
        grid.show();
        test::drainEvents();
        return grid;
    }

    // Cells without a URL hold refused names and never load, so they don't keep a test waiting. An
    // empty grid counts as loaded.
    bool allLoaded() const {
        for (PhotoThumb* thumb : grid.thumbs()) {
            if (thumb->url() && thumb->isLoading()) {
                return false;
            }
        }
        return true;
    }

    testing::TemporaryFolder folder;
    JournalStore store{folder.path()};
    std::vector<JournalPhoto> removed;
    std::mutex mutex;
    std::set<std::thread::id> decodeThreads;
    std::atomic<int> decodes{0};
    PhotoGrid grid{store, [this](const JournalPhoto& photo) { removed.push_back(photo); },
                   recordingDecoder()};
};

TEST_F(PhotoGridTest, WithoutPhotosOnlyTheTextShows) {
    shownGrid({});
    const auto* text = grid.findChild<QLabel*>(QStringLiteral("noPhotos"));
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), "No photos.");
    EXPECT_TRUE(grid.thumbs().empty());
}

TEST_F(PhotoGridTest, ThumbnailsDecodeOnWorkersOnceTheyAreShown) {
    const auto first = photoNamed("first.jpeg");
    const auto second = photoNamed("second.jpeg");
    test::writeJPEG(store.photosDirectory() / first.fileName, 4000, 3000);
    test::writeJPEG(store.photosDirectory() / second.fileName, 300, 400);
    grid.setPhotos({first, second});
    // Nothing decodes before the cells are on screen.
    test::drainEvents();
    EXPECT_EQ(decodes.load(), 0);

    shownGrid({first, second});
    ASSERT_TRUE(eventually([this] { return allLoaded(); }));
    const auto thumbs = grid.thumbs();
    EXPECT_EQ(thumbs[0]->image().size(), QSize(360, 270));
    EXPECT_EQ(thumbs[1]->image().size(), QSize(270, 360));
    // The second cell starts at 170: the first column's 160 plus the gap of 10.
    EXPECT_EQ(thumbs[0]->geometry(), QRect(0, 0, 160, 100));
    EXPECT_EQ(thumbs[1]->geometry(), QRect(170, 0, 160, 100));
    // The GUI thread must not be among the recorded ones, or large photos would freeze the window
    // while they decode.
    EXPECT_EQ(decodeThreads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(decodes.load(), 2);

    // Drawing again, or the same photos handed over again, decodes nothing.
    grid.setPhotos({first, second});
    grid.repaint();
    test::drainEvents();
    EXPECT_EQ(decodes.load(), 2);
    // Rows are 100 high with a gap of 10. Two photos fit one row at 500 and at 250, but a width of
    // 120 leaves one column and two rows: 100 + 10 + 100 = 210.
    EXPECT_EQ(grid.heightForWidth(500), 100);
    EXPECT_EQ(grid.heightForWidth(250), 100);
    EXPECT_EQ(grid.heightForWidth(120), 210);
}

TEST_F(PhotoGridTest, MenusOfRefusedMissingAndBrokenPhotos) {
    const auto hidden = photoNamed(".hidden.jpeg");
    const auto outside = photoNamed("../outside.jpeg");
    const auto gone = photoNamed("gone.jpeg");
    const auto broken = photoNamed("broken.jpeg");
    test::writeText(store.photosDirectory() / broken.fileName);
    shownGrid({hidden, outside, gone, broken});
    ASSERT_TRUE(eventually([this] { return allLoaded(); }));

    const std::vector<QString> onlyRemove{"Remove Photo"};
    const std::vector<QString> all{"Open in Image Viewer", "Show in Files", "Remove Photo"};
    // The menu depends on whether the name is accepted, not on whether the file can be read: a
    // missing or broken photo keeps all three entries.
    EXPECT_EQ(grid.menuItems(hidden), onlyRemove);
    EXPECT_EQ(grid.menuItems(outside), onlyRemove);
    EXPECT_EQ(grid.menuItems(gone), all);
    EXPECT_EQ(grid.menuItems(broken), all);
    // Refused names start no decode; every cell shows the placeholder.
    EXPECT_EQ(decodes.load(), 2);
    for (PhotoThumb* thumb : grid.thumbs()) {
        EXPECT_TRUE(thumb->image().isNull());
        EXPECT_EQ(thumb->accessibleName(), "Storm photo");
    }
    EXPECT_FALSE(grid.thumbs()[0]->url().has_value());
}

TEST_F(PhotoGridTest, TheRemoveButtonAndMenuItemEachRemoveOnce) {
    const auto first = photoNamed("a.jpeg");
    // A refused name is used here on purpose: such a photo shows no picture but must still be
    // removable.
    const auto second = photoNamed(".refused");
    shownGrid({first, second});

    auto* button = grid.thumbs()[1]->findChild<QToolButton*>(QStringLiteral("removePhoto"));
    EXPECT_EQ(button->accessibleName(), "Remove photo");
    button->click();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], second);

    grid.triggerMenuItem(first, QStringLiteral("Remove Photo"));
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1], first);
    // The grid itself changes nothing.
    EXPECT_EQ(grid.photos(), (std::vector{first, second}));
}

TEST_F(PhotoGridTest, AChangedFileOrAHiddenCellCallsOffItsDecode) {
    const auto photo = photoNamed("a.jpeg");
    test::writeJPEG(store.photosDirectory() / photo.fileName, 640, 480);
    // This cell stands alone, outside the grid, so the test can change its URL and visibility
    // directly.
    PhotoThumb thumb(store.url(photo), &ThumbnailDecoder::decode);
    thumb.resize(160, 100);
    thumb.show();
    test::drainEvents();
    ASSERT_TRUE(eventually([&thumb] { return !thumb.isLoading(); }));
    EXPECT_EQ(thumb.image().size(), QSize(360, 270));

    // A new file keeps the old picture until its own arrives.
    const auto other = store.photosDirectory() / "other.jpeg";
    test::writeJPEG(other, 100, 200);
    thumb.setUrl(other);
    EXPECT_EQ(thumb.image().size(), QSize(360, 270));
    // repaint() paints at once instead of waiting for the event loop, so the new load has begun by
    // the next line.
    thumb.repaint();
    EXPECT_TRUE(thumb.isLoading());
    thumb.hide();
    EXPECT_FALSE(thumb.isLoading());
    // The called-off load isn't lost: showing the cell again starts one for the URL it still
    // holds. At 100 × 200 that picture keeps its size.
    thumb.show();
    test::drainEvents();
    ASSERT_TRUE(eventually([&thumb] { return !thumb.isLoading(); }));
    EXPECT_EQ(thumb.image().size(), QSize(100, 200));
}

// A decode under way hears that its cell left the view, so it can stop where it is.
TEST_F(PhotoGridTest, AHiddenCellStopsTheDecodeUnderWay) {
    const auto photo = photoNamed("a.jpeg");
    test::writeJPEG(store.photosDirectory() / photo.fileName, 64, 48);
    // The decoder below captures these by reference, so they are declared before the cell and
    // destroyed after it.
    std::mutex stopMutex;
    std::condition_variable_any stopped;
    std::atomic<bool> started{false};
    std::atomic<bool> heardStop{false};
    PhotoThumb thumb(store.url(photo), [&](const fs::path&, std::stop_token stop) {
        started = true;
        std::unique_lock lock(stopMutex);
        // The predicate is always false and nobody notifies, so only a stop request ends this
        // wait. The wait then returns the predicate's false, which is why the token is asked as
        // well.
        heardStop = stopped.wait(lock, stop, [] { return false; }) || stop.stop_requested();
        return QImage();
    });
    thumb.resize(160, 100);
    thumb.show();
    test::drainEvents();
    // Hiding before the decoder has started could call the work off while it is still queued, and
    // a running decode would never be tested.
    ASSERT_TRUE(eventually([&started] { return started.load(); }));
    thumb.hide();
    ASSERT_TRUE(eventually([&heardStop] { return heardStop.load(); }));
}

} // namespace
} // namespace velmora
